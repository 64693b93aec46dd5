#include "platform/widgets/ListViewLayout.h"

#include "platform/widgets/WidgetTheme.h"

#include <algorithm>

ListViewLayout::ListViewLayout(const RECT& client, const Measures& measures, int rowCount)
    : client_(client), measures_(measures) {
    rowHeight_ = std::max({measures.textHeight + 4, measures.imageHeight + 2,
                           measures.checkBoxes == CheckBoxes::On ? WidgetTheme::kCheckSize + 4 : 0});
    headerHeight_ = measures.header == Header::Shown ? measures.textHeight + kHeaderPadding : 0;
    rows_ = RECT{client.left, std::min<LONG>(client.top + headerHeight_, client.bottom), client.right, client.bottom};
    const int bar = WidgetTheme::kScrollBarWidth;
    const long long rowsHeight = static_cast<long long>(rowCount) * rowHeight_;
    scrollBar_ = rowsHeight > RectHeight(rows_);
    hScrollBar_ = measures.contentWidth > RectWidth(rows_) - (scrollBar_ ? bar : 0);
    if (hScrollBar_ && !scrollBar_) scrollBar_ = rowsHeight > RectHeight(rows_) - bar;
    if (scrollBar_) rows_.right = std::max<LONG>(rows_.left, rows_.right - bar);
    if (hScrollBar_) rows_.bottom = std::max<LONG>(rows_.top, rows_.bottom - bar);
    scrollX_ = std::clamp(measures.scrollX, 0, MaxScrollX());
}

int ListViewLayout::MaxScrollX() const { return std::max(0, measures_.contentWidth - static_cast<int>(RectWidth(rows_))); }

RECT ListViewLayout::HorizontalScrollBarRect() const {
    if (!hScrollBar_) return RECT{};
    return RECT{client_.left, rows_.bottom, rows_.right, client_.bottom};
}

RECT ListViewLayout::HeaderRect() const {
    return RECT{client_.left, client_.top, rows_.right, rows_.top};
}

RECT ListViewLayout::ScrollBarRect() const {
    if (!scrollBar_) return RECT{};
    return RECT{rows_.right, client_.top, client_.right, rows_.bottom};
}

int ListViewLayout::VisibleRows() const { return std::max(1, RectHeight(rows_) / rowHeight_); }

RECT ListViewLayout::RowRect(int index, int top) const {
    int y = rows_.top + (index - top) * rowHeight_;
    return RECT{rows_.left - scrollX_, y, rows_.right, y + rowHeight_};
}

RECT ListViewLayout::CheckBoxRect(const RECT& row) const {
    if (measures_.checkBoxes == CheckBoxes::Off) return RECT{};
    int size = WidgetTheme::kCheckSize;
    int y = row.top + (RectHeight(row) - size) / 2;
    return RECT{row.left + 4, y, row.left + 4 + size, y + size};
}

RECT ListViewLayout::ImageRect(const RECT& row) const {
    if (measures_.imageWidth <= 0) return RECT{};
    RECT box = CheckBoxRect(row);
    int x = IsRectEmpty(&box) ? row.left + 2 : box.right + 4;
    int y = row.top + (RectHeight(row) - measures_.imageHeight) / 2;
    return RECT{x, y, x + measures_.imageWidth, y + measures_.imageHeight};
}

RECT ListViewLayout::TextRect(const RECT& row, int columnRight) const {
    RECT image = ImageRect(row), box = CheckBoxRect(row);
    int x = !IsRectEmpty(&image) ? image.right : !IsRectEmpty(&box) ? box.right : row.left;
    x += kTextPadding;
    // The right edge never falls left of x, so a very narrow column gives an empty rectangle, not
    // an inverted one.
    return RECT{x, row.top, std::max(x, std::min<int>(columnRight, row.right) - kTextPadding), row.bottom};
}

ListViewLayout::Hit ListViewLayout::HitTest(POINT p, int top, int rowCount) const {
    if (!PtInRect(&rows_, p)) return {};
    // A partly shown last row can be hit too, although VisibleRows does not count it.
    int index = top + (p.y - rows_.top) / rowHeight_;
    if (index < 0 || index >= rowCount) return {};
    RECT row = RowRect(index, top);
    RECT box = CheckBoxRect(row);
    // The box takes clicks a little around it, as small targets should.
    InflateRect(&box, 2, 2);
    return Hit{index, PtInRect(&box, p) ? Part::CheckBox : Part::Row};
}

int ListViewLayout::DividerAt(POINT p, std::span<const int> edges) const {
    const RECT header = HeaderRect();
    if (!PtInRect(&header, p)) return -1;
    // Columns squeezed to nothing share one divider: the last one is reached, so it
    // can be widened again.
    for (int c = static_cast<int>(edges.size()) - 1; c >= 0; --c)
        if (p.x >= edges[c] - kDividerGrab && p.x < edges[c] + kDividerGrab) return c;
    return -1;
}
