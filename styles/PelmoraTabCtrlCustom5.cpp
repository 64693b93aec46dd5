#include "styles/PelmoraTabCtrlCustom5.h"

#include "platform/gfx/ThemePalette.h"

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
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF selectedText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const double least = ThemePalette::CurrentAppearance().scheme == ColorScheme::HighContrast ? 7.0 : 4.5;
    const COLORREF selected = Readable(::GetSysColor(COLOR_HIGHLIGHT), selectedText, least);
    switch (background) {
    case Background::Hot: return Readable(MixColors(face, selected, 18), text, least);
    case Background::Held: return Readable(MixColors(face, selected, 35), text, least);
    case Background::Selected: return selected;
    case Background::SelectedHot: return MixColors(selected, AwayFrom(selectedText), 20);
    case Background::Face: break;
    }
    return face;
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
