/*
 * Replaces style 1's flat element backgrounds and splitter with vertical gradients and leaves the
 * remaining painting to the base class. Inherited painting reaches the gradients through the
 * virtual DrawBackground, which picks a colour pair by look and hands it to FillGradient. The
 * splitter uses the same fill, and its height and its dots both depend on GetActiveSplitter.
 */
#include "styles/PelmoraTabCtrlCustom3.h"

namespace {

struct Gradient {
    COLORREF top;
    COLORREF bottom;
};

// The splitter paints its own gradient, so the splitter colours stay style 1's.
constinit const PelmoraTabCtrlPalette Palette{
    .windowsArea = RGB(255, 255, 255),
    .border = RGB(77, 115, 61),
    .caption = RGB(160, 160, 160),
    .captionText = RGB(255, 255, 255),
    .separator = RGB(77, 115, 61),
    .stripeText = RGB(60, 60, 60),
    // The element under the mouse darkens its text.
    .hoverStripeText = RGB(0, 0, 0),
    .stripeDisabledText = RGB(128, 128, 128),
    .menuButtonGlyph = RGB(77, 115, 61),
};

} // namespace

PelmoraTabCtrlCustom3::PelmoraTabCtrlCustom3() : PelmoraTabCtrlCustom1(Palette) {}

void PelmoraTabCtrlCustom3::DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                                           const RECT* rect) {
    // Indexed by Look: normal, highlight, strong highlight.
    static constexpr Gradient gradients[] = {
        {RGB(255, 255, 255), RGB(213, 209, 201)},
        {RGB(248, 230, 182), RGB(241, 189, 111)},
        {RGB(247, 227, 171), RGB(225, 142, 24)},
    };
    // The cast relies on the table keeping the order of Look; a new look needs a row here too.
    const Gradient& g = gradients[static_cast<int>(LookOf(ctrl, state))];
    FillGradient(dc, rect, g.top, g.bottom);
}

void PelmoraTabCtrlCustom3::FillGradient(CDC* dc, const RECT* rect, COLORREF top, COLORREF bottom) {
    // GradientFill takes 16-bit channels, so the byte goes into the high half: 213 becomes 54528.
    const auto channel = [](BYTE value) { return static_cast<COLOR16>(value << 8); };
    TRIVERTEX vertices[2];
    vertices[0].x = rect->left;
    vertices[0].y = rect->top;
    vertices[0].Red = channel(GetRValue(top));
    vertices[0].Green = channel(GetGValue(top));
    vertices[0].Blue = channel(GetBValue(top));
    vertices[1].x = rect->right;
    vertices[1].y = rect->bottom;
    vertices[1].Red = channel(GetRValue(bottom));
    vertices[1].Green = channel(GetGValue(bottom));
    vertices[1].Blue = channel(GetBValue(bottom));
    // The two numbers index `vertices`: the upper-left corner, then the lower-right.
    GRADIENT_RECT mesh{0, 1};
    ::GradientFill(dc->GetSafeHdc(), vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void PelmoraTabCtrlCustom3::DrawEmbossedGripDots(CDC* dc, const RECT* rect) {
    const int cx = (rect->left + rect->right) / 2;
    const int cy = (rect->top + rect->bottom) / 2;
    // Dots start 4 pixels apart, from cx - 13 to cx + 11, so with the light edges the row spans cx
    // - 13 to cx + 13. The light square goes first; the dark one covers all but its lower and
    // right edge.
    for (int k = 0; k < 7; ++k) {
        const int x = cx - 13 + 4 * k;
        dc->FillSolidRect(x + 1, cy, 2, 2, RGB(230, 230, 230));
        dc->FillSolidRect(x, cy - 1, 2, 2, RGB(10, 10, 10));
    }
}

void PelmoraTabCtrlCustom3::DrawSplitter(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    FillGradient(dc, rect, RGB(127, 127, 127), RGB(71, 71, 71));
    if (ctrl->GetActiveSplitter())
        DrawEmbossedGripDots(dc, rect);
}

int PelmoraTabCtrlCustom3::GetSplitterHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc*) {
    // The dots take three rows: in a height of 7 they fill rows 2 to 4, leaving two rows of
    // gradient on either side.
    return ctrl->GetActiveSplitter() ? 7 : 5;
}
