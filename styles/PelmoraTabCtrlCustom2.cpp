/*
 * Supplies only colours to style 1, whose constructor copies the palette; `hoverStripeText` is
 * left out, so stripe text does not change under the mouse. Constant initialization makes the
 * palette ready before any dynamic initializer runs.
 */
#include "styles/PelmoraTabCtrlCustom2.h"

namespace {

constinit const PelmoraTabCtrlPalette Palette{
    .windowsArea = RGB(255, 255, 255),
    .border = RGB(83, 83, 83),
    .caption = RGB(160, 160, 160),
    .captionText = RGB(255, 255, 255),
    .splitter = RGB(180, 180, 180),
    .splitterDots = RGB(35, 35, 35),
    .separator = RGB(160, 160, 160),
    .stripeText = RGB(0, 0, 0),
    .stripeDisabledText = RGB(109, 109, 109),
    .menuButtonGlyph = RGB(0, 0, 0),
    .backgrounds = std::array{RGB(240, 240, 240), RGB(255, 226, 155), RGB(255, 207, 123)},
};

} // namespace

PelmoraTabCtrlCustom2::PelmoraTabCtrlCustom2() : PelmoraTabCtrlCustom1(Palette) {}
