#include "platform/widgets/ToolTipPainter.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/widgets/WidgetTheme.h"

namespace {

// A tip is a single line, in step with Measure, and an ampersand in the text is drawn as it
// stands.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_VCENTER;

}  // namespace

SIZE ToolTipPainter::Measure(CDC& dc, std::string_view text, CFont* font, Shadow shadow) {
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    // An empty text is measured as a space so that the box keeps the height of a line.
    CSize extent = dc.GetTextExtent(text.empty() ? std::string_view(" ") : text);
    if (oldFont) dc.SelectObject(oldFont);
    int extra = shadow == Shadow::With ? kShadow : 0;
    // The 2 is the one-pixel frame on both sides. A text of 40 by 13 needs 54 by 21, or 57 by 24
    // with the shadow.
    return SIZE{extent.cx + 2 * kPaddingX + 2 + extra, extent.cy + 2 * kPaddingY + 2 + extra};
}

void ToolTipPainter::Paint(CDC& dc, const RECT& client, std::string_view text, CFont* font, Shadow shadow) {
    RECT body = client;
    if (shadow == Shadow::With) {
        // The light comes from the screen's top left whichever way the tip reads: in a
        // mirrored DC the shadow is drawn at the start so that it shows at the right.
        const bool mirrored = (dc.GetLayout() & LAYOUT_RTL) != 0;
        auto x = [&](int left, int width) { return mirrored ? client.left + client.right - left - width : left; };
        body.right -= kShadow;
        body.bottom -= kShadow;
        // What lies under the shadow is not ours to show: a soft grey, darker near the tip.
        for (int i = 0; i < kShadow; ++i) {
            BYTE level = static_cast<BYTE>(0x80 + i * 0x28);
            COLORREF c = RGB(level, level, level);
            dc.FillSolidRect(x(body.right + i, 1), client.top + kShadow + i, 1, RectHeight(body) - i, c);
            dc.FillSolidRect(x(client.left + kShadow + i, RectWidth(body) - i), body.bottom + i, RectWidth(body) - i, 1, c);
        }
        if (mirrored) OffsetRect(&body, kShadow, 0);
    }
    dc.FillSolidRect(&body, WidgetTheme::ToolTipFace());
    WidgetTheme::FrameRect(dc, body, WidgetTheme::ToolTipFrame());
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(WidgetTheme::ToolTipText());
    RECT t{body.left + 1 + kPaddingX, body.top + 1, body.right - 1 - kPaddingX, body.bottom - 1};
    dc.DrawText(text, &t, kTextFormat);
    if (oldFont) dc.SelectObject(oldFont);
}
