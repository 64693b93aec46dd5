/*
 * Gives the inherited painting code a dark blue palette with light text and flat element
 * backgrounds. Border, caption, splitter and separators share RGB(41, 57, 85), so they read as one
 * frame; changing one of them alone breaks that. Stripe text ignores the element state, leaving
 * the background to show it.
 */
#include "styles/PelmoraTabCtrlCustom4.h"

COLORREF PelmoraTabCtrlCustom4::GetWindowsAreaColor() {
    return RGB(255, 255, 255);
}
COLORREF PelmoraTabCtrlCustom4::GetBorderColor() {
    return RGB(41, 57, 85);
}
COLORREF PelmoraTabCtrlCustom4::GetCaptionColor() {
    return RGB(41, 57, 85);
}
COLORREF PelmoraTabCtrlCustom4::GetCaptionTextColor() {
    return RGB(250, 250, 250);
}
COLORREF PelmoraTabCtrlCustom4::GetSplitterColor() {
    return RGB(41, 57, 85);
}
COLORREF PelmoraTabCtrlCustom4::GetSplitterDotsColor() {
    return RGB(230, 230, 230);
}
COLORREF PelmoraTabCtrlCustom4::GetSeparatorColor() {
    return RGB(41, 57, 85);
}
COLORREF PelmoraTabCtrlCustom4::GetStripeTextColor(const ElementState*) {
    return RGB(255, 255, 255);
}
COLORREF PelmoraTabCtrlCustom4::GetStripeDisabledTextColor(const ElementState*) {
    return RGB(160, 160, 160);
}
COLORREF PelmoraTabCtrlCustom4::GetMenuButtonGlyphColor() {
    return RGB(235, 235, 235);
}

void PelmoraTabCtrlCustom4::DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                                           const RECT* rect) {
    // Indexed by Look: normal, highlight, strong highlight.
    static constexpr COLORREF colors[] = {RGB(54, 78, 111), RGB(91, 113, 153), RGB(77, 96, 130)};
    // Indexing relies on the order of Look. Here the strong highlight, RGB(77, 96, 130), lies
    // between normal and highlight in brightness, so the entries must not be sorted by lightness.
    dc->FillSolidRect(rect, colors[static_cast<int>(LookOf(ctrl, state))]);
}
