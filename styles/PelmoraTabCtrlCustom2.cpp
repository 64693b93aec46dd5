/*
 * Supplies the palette that the inherited painting code asks for through virtual calls, plus one
 * flat fill per element background. The text colours here ignore the element state, so only the
 * background reacts to selection, hover or a press. Button text colours are not overridden and
 * come from the base class.
 */
#include "styles/PelmoraTabCtrlCustom2.h"

COLORREF PelmoraTabCtrlCustom2::GetWindowsAreaColor() {
    return RGB(255, 255, 255);
}
COLORREF PelmoraTabCtrlCustom2::GetBorderColor() {
    return RGB(83, 83, 83);
}
COLORREF PelmoraTabCtrlCustom2::GetCaptionColor() {
    return RGB(160, 160, 160);
}
COLORREF PelmoraTabCtrlCustom2::GetCaptionTextColor() {
    return RGB(255, 255, 255);
}
COLORREF PelmoraTabCtrlCustom2::GetSplitterColor() {
    return RGB(180, 180, 180);
}
COLORREF PelmoraTabCtrlCustom2::GetSplitterDotsColor() {
    return RGB(35, 35, 35);
}
COLORREF PelmoraTabCtrlCustom2::GetSeparatorColor() {
    return RGB(160, 160, 160);
}
COLORREF PelmoraTabCtrlCustom2::GetStripeTextColor(const ElementState*) {
    return RGB(0, 0, 0);
}
COLORREF PelmoraTabCtrlCustom2::GetStripeDisabledTextColor(const ElementState*) {
    return RGB(109, 109, 109);
}
COLORREF PelmoraTabCtrlCustom2::GetMenuButtonGlyphColor() {
    return RGB(0, 0, 0);
}

void PelmoraTabCtrlCustom2::DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                                           const RECT* rect) {
    // Indexed by Look: normal, highlight, strong highlight.
    static constexpr COLORREF colors[] = {RGB(240, 240, 240), RGB(255, 226, 155),
                                          RGB(255, 207, 123)};
    // The look's numeric value is the index, so the table must keep the order of Look and grow
    // with it: Highlight is 1 and gives RGB(255, 226, 155).
    dc->FillSolidRect(rect, colors[static_cast<int>(LookOf(ctrl, state))]);
}
