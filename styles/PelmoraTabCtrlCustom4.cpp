/*
 * Recolours style 1 through a palette alone: border, caption, splitter and separators share one
 * dark blue, and the highlighted background is lighter than the strongly highlighted one, though
 * both are lighter than the normal one.
 */
#include "styles/PelmoraTabCtrlCustom4.h"

namespace {

constinit const PelmoraTabCtrlPalette Palette{
    .windowsArea = RGB(255, 255, 255),
    .border = RGB(41, 57, 85),
    .caption = RGB(41, 57, 85),
    .captionText = RGB(250, 250, 250),
    .splitter = RGB(41, 57, 85),
    .splitterDots = RGB(230, 230, 230),
    .separator = RGB(41, 57, 85),
    .stripeText = RGB(255, 255, 255),
    .stripeDisabledText = RGB(160, 160, 160),
    .menuButtonGlyph = RGB(235, 235, 235),
    .backgrounds = std::array{RGB(54, 78, 111), RGB(91, 113, 153), RGB(77, 96, 130)},
};

} // namespace

PelmoraTabCtrlCustom4::PelmoraTabCtrlCustom4() : PelmoraTabCtrlCustom1(Palette) {}
