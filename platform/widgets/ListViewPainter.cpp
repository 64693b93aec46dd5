#include "platform/widgets/ListViewPainter.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/ThemePalette.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/WidgetTheme.h"

#include <algorithm>
#include <vector>

namespace {

// DT_NOPREFIX keeps an '&' in the data as a plain character instead of underlining the next one.
// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kCellText = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// A format that is not exactly right or centre is drawn left-aligned.
UINT AlignOf(int format) {
    if (format == LVCFMT_RIGHT) return DT_RIGHT;
    if (format == LVCFMT_CENTER) return DT_CENTER;
    return DT_LEFT;
}

// Right edge of each column, in client coordinates, written into `edges`.
void ColumnEdges(const ListViewModel& model, int left, std::vector<int>& edges) {
    // The caller reuses its vector, so the edges of the last paint have to go first.
    edges.clear();
    int x = left;
    for (int c = 0; c < model.GetColumnCount(); ++c) {
        // A negative width counts as zero, so edges never run backwards: widths 50, -1 and 30 from
        // left 0 give 50, 50 and 80.
        x += std::max(0, model.GetColumn(c)->width);
        edges.push_back(x);
    }
}

}  // namespace

void ListViewPainter::Paint(CDC& dc, const RECT& client, const ListViewModel& model, const ListViewLayout& layout,
                            const Visual& v, CFont* font) {
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(&client, WidgetTheme::Window());
    const RECT rows = layout.RowsRect();
    // Kept from one paint to the next, so a paint allocates nothing for it.
    static std::vector<int> edges;
    ColumnEdges(model, rows.left - layout.ScrollX(), edges);
    const bool grid = (v.exStyle & LVS_EX_GRIDLINES) != 0;
    const bool checks = (v.exStyle & LVS_EX_CHECKBOXES) != 0;
    const bool fullRow = (v.exStyle & LVS_EX_FULLROWSELECT) != 0;
    const bool focused = v.focus == Focus::With;
    const bool showSelection = focused || (v.style & LVS_SHOWSELALWAYS);
    const WidgetTheme::Look look = v.enabled ? WidgetTheme::Look::Normal : WidgetTheme::Look::Disabled;

    // Header.
    RECT header = layout.HeaderRect();
    if (!IsRectEmpty(&header)) {
        dc.FillSolidRect(&header, WidgetTheme::Window());
        dc.FillSolidRect(header.left, header.bottom - 1, RectWidth(header), 1, WidgetTheme::GridLine());
        dc.SetTextColor(v.enabled ? WidgetTheme::Text() : WidgetTheme::DisabledText());
        int x = header.left - layout.ScrollX();
        for (int c = 0; c < model.GetColumnCount(); ++c) {
            const auto* col = model.GetColumn(c);
            RECT cell{x + ListViewLayout::kHeaderPadding, header.top, edges[c] - ListViewLayout::kHeaderPadding / 2,
                      header.bottom - 1};
            if (cell.right > cell.left) dc.DrawText(col->heading, &cell, kCellText | AlignOf(col->format));
            if (edges[c] - 1 >= header.left && edges[c] - 1 < header.right)
                dc.FillSolidRect(edges[c] - 1, header.top + 4, 1, RectHeight(header) - 8, WidgetTheme::GridLine());
            x = edges[c];
        }
    }

    // Rows: draw only inside the rows area.
    dc.SaveDC();
    dc.IntersectClipRect(&rows);
    const int top = model.GetTopIndex();
    const int last = std::min(model.GetRowCount(), top + layout.VisibleRows() + 1);
    const int col0Right = edges.empty() ? rows.right : edges[0];
    for (int i = top; i < last; ++i) {
        const auto* row = model.GetRow(i);
        RECT r = layout.RowRect(i, top);
        RECT text = layout.TextRect(r, col0Right);
        bool selected = row->selected && showSelection;
        COLORREF selFace = focused ? WidgetTheme::Accent() : WidgetTheme::InactiveSelection();
        COLORREF selText = focused ? WidgetTheme::AccentText() : WidgetTheme::Text();
        COLORREF normalText = v.enabled ? WidgetTheme::Text() : WidgetTheme::DisabledText();
        RECT highlight = fullRow ? RECT{r.left, r.top, std::max<LONG>(r.right, edges.empty() ? r.right : edges.back()), r.bottom}
                                 : RECT{text.left - ListViewLayout::kTextPadding / 2, r.top,
                                        std::min<LONG>(text.right + ListViewLayout::kTextPadding / 2, col0Right), r.bottom};
        if (selected) dc.FillSolidRect(&highlight, selFace);
        if (checks)
            WidgetTheme::CheckBox(dc, layout.CheckBoxRect(r), look,
                                  row->checked ? WidgetTheme::Mark::On : WidgetTheme::Mark::Off);
        RECT image = layout.ImageRect(r);
        if (v.smallImages && row->image >= 0 && !IsRectEmpty(&image))
            ImageList_Draw(v.smallImages, row->image, dc.GetSafeHdc(), image.left, image.top,
                           ILD_TRANSPARENT | (selected && focused ? ILD_BLEND25 : 0));
        dc.SetTextColor(selected ? selText : normalText);
        if (text.right > text.left && !edges.empty()) dc.DrawText(row->text, &text, kCellText | AlignOf(model.GetColumn(0)->format));
        for (int c = 1; c < model.GetColumnCount(); ++c) {
            if (static_cast<std::size_t>(c - 1) >= row->subItems.size()) break;
            dc.SetTextColor(selected && fullRow ? selText : normalText);
            RECT cell{edges[c - 1] + ListViewLayout::kTextPadding, r.top, edges[c] - ListViewLayout::kTextPadding, r.bottom};
            if (cell.right > cell.left) dc.DrawText(row->subItems[c - 1], &cell, kCellText | AlignOf(model.GetColumn(c)->format));
        }
        if (focused && i == model.GetFocused()) WidgetTheme::FocusRect(dc, highlight);
    }
    // An empty list with the focus shows it around the rows area.
    if (focused && model.GetRowCount() == 0) {
        RECT cue = rows;
        InflateRect(&cue, -1, -1);
        if (!IsRectEmpty(&cue)) WidgetTheme::FocusRect(dc, cue);
    }
    if (grid) {
        const int rowHeight = layout.RowHeight();
        for (int y = rows.top + rowHeight - 1; y < rows.bottom; y += rowHeight)
            dc.FillSolidRect(rows.left, y, RectWidth(rows), 1, WidgetTheme::GridLine());
        for (int e : edges)
            if (e - 1 >= rows.left && e - 1 < rows.right)
                dc.FillSolidRect(e - 1, rows.top, 1, RectHeight(rows), WidgetTheme::GridLine());
    }
    dc.RestoreDC(-1);

    if (layout.HasScrollBar()) {
        RECT bar = layout.ScrollBarRect();
        ScrollBarGeometry g(bar, model.GetRowCount(), layout.VisibleRows(), model.GetTopIndex());
        PaintScrollBar(dc, g, bar, v.scrollHover, v.scrollPressed, v.enabled);
    }
    if (layout.HasHorizontalScrollBar()) {
        RECT bar = layout.HorizontalScrollBarRect();
        PaintScrollBar(dc, HorizontalBar(layout, model), bar, v.hScrollHover, v.hScrollPressed, v.enabled);
        if (layout.HasScrollBar()) {
            // The corner where the two bars meet.
            RECT corner{bar.right, bar.top, client.right, client.bottom};
            dc.FillSolidRect(&corner, ThemePalette::Current().scrollTrack);
        }
    }
    if (oldFont) dc.SelectObject(oldFont);
}

void ListViewPainter::PaintScrollBar(CDC& dc, const ScrollBarGeometry& g, const RECT& rect,
                                     ScrollBarGeometry::Part hover, ScrollBarGeometry::Part pressed, bool enabled) {
    using Part = ScrollBarGeometry::Part;
    const ThemePalette& theme = ThemePalette::Current();
    dc.FillSolidRect(&rect, theme.scrollTrack);
    auto partColor = [&](Part part, COLORREF normal, COLORREF hot, COLORREF down) {
        if (!enabled) return normal;
        if (pressed == part) return down;
        if (hover == part) return hot;
        return normal;
    };
    const bool canScroll = enabled && g.MaxPosition() > 0;
    const bool vertical = g.GetOrientation() == ScrollBarGeometry::Orientation::Vertical;
    for (Part part : {Part::UpArrow, Part::DownArrow}) {
        RECT r = part == Part::UpArrow ? g.UpArrow() : g.DownArrow();
        dc.FillSolidRect(&r, partColor(part, theme.scrollTrack, theme.scrollArrowHot, theme.scrollArrowDown));
        COLORREF glyph = !canScroll ? theme.scrollGlyphDisabled : pressed == part ? theme.scrollGlyphDown : theme.scrollGlyph;
        using Arrow = WidgetTheme::Arrow;
        const Arrow arrow = part == Part::UpArrow ? (vertical ? Arrow::Up : Arrow::Left) : (vertical ? Arrow::Down : Arrow::Right);
        WidgetTheme::ArrowGlyph(dc, r, arrow, glyph);
    }
    RECT thumb = g.Thumb();
    if (!IsRectEmpty(&thumb)) {
        RECT inner = vertical ? RECT{thumb.left + 3, thumb.top, thumb.right - 3, thumb.bottom}
                              : RECT{thumb.left, thumb.top + 3, thumb.right, thumb.bottom - 3};
        dc.FillSolidRect(&inner, partColor(Part::Thumb, theme.scrollThumb[0], theme.scrollThumb[1], theme.scrollThumb[2]));
    }
}

int ListViewPainter::ContentWidth(const ListViewModel& model) {
    int width = 0;
    for (int c = 0; c < model.GetColumnCount(); ++c) width += std::max(0, model.GetColumn(c)->width);
    return width;
}

ScrollBarGeometry ListViewPainter::HorizontalBar(const ListViewLayout& layout, const ListViewModel& model) {
    return ScrollBarGeometry(layout.HorizontalScrollBarRect(), ContentWidth(model), RectWidth(layout.RowsRect()),
                             layout.ScrollX(), ScrollBarGeometry::Orientation::Horizontal);
}
