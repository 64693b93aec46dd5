#include "styles/PelmoraTabCtrlCustom5.h"

#include "platform/gfx/ThemePalette.h"

#include <array>

COLORREF PelmoraTabCtrlCustom5::GetWindowsAreaColor() { return ::GetSysColor(COLOR_WINDOW); }
COLORREF PelmoraTabCtrlCustom5::GetBorderColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
COLORREF PelmoraTabCtrlCustom5::GetCaptionColor() { return ::GetSysColor(COLOR_ACTIVECAPTION); }
COLORREF PelmoraTabCtrlCustom5::GetCaptionTextColor() { return ::GetSysColor(COLOR_CAPTIONTEXT); }
COLORREF PelmoraTabCtrlCustom5::GetSplitterColor() { return ::GetSysColor(COLOR_BTNFACE); }
COLORREF PelmoraTabCtrlCustom5::GetSplitterDotsColor() { return ::GetSysColor(COLOR_BTNTEXT); }
COLORREF PelmoraTabCtrlCustom5::GetSeparatorColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
COLORREF PelmoraTabCtrlCustom5::GetMenuButtonGlyphColor() { return ::GetSysColor(COLOR_BTNTEXT); }

COLORREF PelmoraTabCtrlCustom5::GetStripeTextColor(const ElementState* state) {
    return ::GetSysColor(state && state->selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

COLORREF PelmoraTabCtrlCustom5::GetStripeDisabledTextColor(const ElementState*) {
    return ::GetSysColor(COLOR_GRAYTEXT);
}

PelmoraTabCtrlCustom5::Background PelmoraTabCtrlCustom5::BackgroundOf(PelmoraTabCtrl* ctrl,
                                                                       const ElementState* state) {
    const PelmoraTabCtrl::HitResult pushed = ctrl->GetPushed();
    // While an element is held down only it reacts to the mouse; the splitter does not count.
    const bool pressing = pushed != PelmoraTabCtrl::HitResult() && pushed != PelmoraTabCtrl::HitSplitter;
    const bool held = pressing && state->hover && state->pushed;
    const bool hot = !pressing && state->hover;
    if (state->selected) return held || hot ? Background::SelectedHot : Background::Selected;
    if (held) return Background::Held;
    return hot ? Background::Hot : Background::Face;
}

namespace {

// Black for light text, white for dark: the way a background goes to make `text` stand out.
COLORREF AwayFrom(COLORREF text) {
    return ThemePalette::Contrast(text, RGB(0, 0, 0)) > ThemePalette::Contrast(text, RGB(0xFF, 0xFF, 0xFF))
               ? RGB(0, 0, 0)
               : RGB(0xFF, 0xFF, 0xFF);
}

// `background` moved away from `text` in small steps until the text reads at `least`:
// desktops' accents come in every lightness.
COLORREF Readable(COLORREF background, COLORREF text, double least) {
    for (int step = 0; step < 20 && ThemePalette::Contrast(text, background) < least; ++step)
        background = PelmoraTabCtrlCustom1::MixColors(background, AwayFrom(text), 5);
    return background;
}

}  // namespace

COLORREF PelmoraTabCtrlCustom5::ColorOf(Background background) {
    // Worked out once per set of system colours: the contrast steps are paint-time work
    // otherwise, for every element of every paint.
    struct Made {
        COLORREF face = CLR_INVALID, text = 0, accent = 0, selectedText = 0;
        ColorScheme scheme = ColorScheme::Light;
        std::array<COLORREF, 5> colors{};
    };
    static Made made;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF selectedText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const ColorScheme scheme = ThemePalette::CurrentAppearance().scheme;
    if (face != made.face || text != made.text || accent != made.accent || selectedText != made.selectedText ||
        scheme != made.scheme) {
        const double least = scheme == ColorScheme::HighContrast ? 7.0 : 4.5;
        const COLORREF selected = Readable(accent, selectedText, least);
        made = Made{face, text, accent, selectedText, scheme, {}};
        made.colors[static_cast<std::size_t>(Background::Face)] = face;
        made.colors[static_cast<std::size_t>(Background::Hot)] = Readable(MixColors(face, selected, 18), text, least);
        made.colors[static_cast<std::size_t>(Background::Held)] = Readable(MixColors(face, selected, 35), text, least);
        made.colors[static_cast<std::size_t>(Background::Selected)] = selected;
        made.colors[static_cast<std::size_t>(Background::SelectedHot)] =
            MixColors(selected, AwayFrom(selectedText), 20);
    }
    return made.colors[static_cast<std::size_t>(background)];
}

void PelmoraTabCtrlCustom5::DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                                           const RECT* rect) {
    const Background background = BackgroundOf(ctrl, state);
    dc->FillSolidRect(rect, ColorOf(background));
    // A tint alone is faint on black: high contrast frames what the pointer is on.
    const bool marked = background == Background::Hot || background == Background::Held ||
                        background == Background::SelectedHot;
    if (marked && ThemePalette::CurrentAppearance().scheme == ColorScheme::HighContrast) {
        const COLORREF frame = ::GetSysColor(COLOR_HOTLIGHT);
        dc->Draw3dRect(rect, frame, frame);
    }
}
