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

COLORREF PelmoraTabCtrlCustom5::ColorOf(Background background) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    switch (background) {
    case Background::Hot: return MixColors(face, accent, 18);
    case Background::Held: return MixColors(face, accent, 35);
    case Background::Selected: return accent;
    case Background::SelectedHot: {
        // Away from the text on it, so the text reads at least as well as on the plain accent.
        const bool whiteText = ::GetSysColor(COLOR_HIGHLIGHTTEXT) == RGB(0xFF, 0xFF, 0xFF);
        return MixColors(accent, whiteText ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF), 20);
    }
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
