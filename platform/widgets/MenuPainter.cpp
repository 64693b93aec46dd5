#include "platform/widgets/MenuPainter.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/widgets/WidgetTheme.h"

void MenuPainter::Paint(CDC& dc, const MenuLayout& layout, std::span<const Entry> entries, int highlighted,
                        CFont* font) {
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    SIZE size = layout.Size();
    RECT all{0, 0, size.cx, size.cy};
    dc.FillSolidRect(&all, WidgetTheme::MenuFace());
    WidgetTheme::FrameRect(dc, all, WidgetTheme::Frame(WidgetTheme::Look::Disabled));
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const Entry& e = entries[i];
        RECT r = layout.EntryRect(i);
        if (e.kind == MenuLayout::Kind::Separator) {
            int y = (r.top + r.bottom) / 2;
            dc.FillSolidRect(r.left + MenuLayout::kGutter - 4, y, RectWidth(r) - MenuLayout::kGutter + 4, 1,
                             WidgetTheme::GridLine());
            continue;
        }
        if (i == highlighted) {
            dc.FillSolidRect(&r, e.grayed ? WidgetTheme::GridLine() : WidgetTheme::MenuHighlight());
        }
        COLORREF text = e.grayed ? WidgetTheme::DisabledText()
                        : i == highlighted ? WidgetTheme::MenuHighlightText()
                                           : WidgetTheme::Text();
        dc.SetTextColor(text);
        RECT t{r.left + MenuLayout::kGutter, r.top, r.right - MenuLayout::kArrowRoom, r.bottom};
        const auto [label, shortcut] = Split(e.text);
        if (!shortcut.empty()) dc.DrawText(shortcut, &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        dc.DrawText(label, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
        if (e.checked) {
            RECT mark{r.left + 8, r.top + (RectHeight(r) - WidgetTheme::kCheckSize) / 2, 0, 0};
            WidgetTheme::CheckBox(dc, mark, e.grayed ? WidgetTheme::Look::Disabled : WidgetTheme::Look::Normal,
                                  WidgetTheme::Mark::On);
        }
        if (e.kind == MenuLayout::Kind::Popup) {
            RECT arrow{r.right - MenuLayout::kArrowRoom, r.top, r.right - 4, r.bottom};
            WidgetTheme::ArrowGlyph(dc, arrow, WidgetTheme::Arrow::Right, text);
        }
    }
    if (oldFont) dc.SelectObject(oldFont);
}

std::pair<std::string_view, std::string_view> MenuPainter::Split(std::string_view text) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}
