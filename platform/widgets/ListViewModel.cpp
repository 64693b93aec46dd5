/*
 * Holds the columns and rows of a list with its selection mode, focused row and first shown row.
 * Selection is a flag inside each row and so travels with it, while the focused and top rows are
 * plain indices that have to be corrected when rows go. The number of visible rows is not stored,
 * so callers pass it in whenever they scroll.
 */
#include "platform/widgets/ListViewModel.h"

#include <algorithm>

void ListViewModel::SetSelectionMode(Selection selection) {
    selection_ = selection;
    if (selection_ == Selection::Single) {
        // Keep only the first selected row.
        int first = GetNextSelected(-1);
        for (int i = first + 1; i < GetRowCount(); ++i) rows_[i].selected = false;
    }
}

// An index past the end appends, and a negative one is refused with -1. The result is the position
// actually used.
int ListViewModel::InsertColumn(int index, Column column) {
    if (index < 0) return -1;
    index = std::min(index, GetColumnCount());
    columns_.insert(columns_.begin() + index, std::move(column));
    return index;
}

bool ListViewModel::DeleteColumn(int index) {
    if (index < 0 || index >= GetColumnCount()) return false;
    columns_.erase(columns_.begin() + index);
    return true;
}

const ListViewModel::Column* ListViewModel::GetColumn(int index) const {
    return index >= 0 && index < GetColumnCount() ? &columns_[index] : nullptr;
}
ListViewModel::Column* ListViewModel::GetColumn(int index) {
    return index >= 0 && index < GetColumnCount() ? &columns_[index] : nullptr;
}

int ListViewModel::InsertRow(int index, Row row) {
    if (index < 0) return -1;
    index = std::min(index, GetRowCount());
    // In single selection the row already selected wins, and the new one arrives unselected.
    if (row.selected && selection_ == Selection::Single && GetNextSelected(-1) >= 0) row.selected = false;
    rows_.insert(rows_.begin() + index, std::move(row));
    // Focus stays on the same row, which has moved down by one. No focus (-1) is never shifted, as
    // index is at least 0 here.
    if (focused_ >= index) ++focused_;
    return index;
}

bool ListViewModel::DeleteRow(int index) {
    if (index < 0 || index >= GetRowCount()) return false;
    rows_.erase(rows_.begin() + index);
    // Focus passes to the row that moves into the gap, or to the new last row: deleting row 4 of
    // five leaves focus on 3. Deleting the only row gives -1.
    if (focused_ == index) focused_ = std::min(focused_, GetRowCount() - 1);
    else if (focused_ > index) --focused_;
    ClampTop();
    return true;
}

void ListViewModel::DeleteAllRows() {
    rows_.clear();
    focused_ = -1;
    top_ = 0;
}

const ListViewModel::Row* ListViewModel::GetRow(int index) const {
    return index >= 0 && index < GetRowCount() ? &rows_[index] : nullptr;
}
ListViewModel::Row* ListViewModel::GetRow(int index) {
    return index >= 0 && index < GetRowCount() ? &rows_[index] : nullptr;
}

bool ListViewModel::SetSelected(int index, bool selected) {
    // Index -1 addresses all rows. In single selection it can only clear them, even when asked to
    // select.
    if (index == -1) {
        bool all = selected && selection_ == Selection::Multiple;
        for (Row& r : rows_) r.selected = all;
        return true;
    }
    if (index < 0 || index >= GetRowCount()) return false;
    if (selected && selection_ == Selection::Single)
        for (Row& r : rows_) r.selected = false;
    rows_[index].selected = selected;
    return true;
}

// An index out of range clears the selection but leaves the focus where it was.
void ListViewModel::SelectOnly(int index) {
    for (Row& r : rows_) r.selected = false;
    if (index >= 0 && index < GetRowCount()) {
        rows_[index].selected = true;
        focused_ = index;
    }
}

// The search begins after start, so -1 finds the first selected row, and passing back each result
// walks through them all.
int ListViewModel::GetNextSelected(int start) const {
    for (int i = std::max(start + 1, 0); i < GetRowCount(); ++i)
        if (rows_[i].selected) return i;
    return -1;
}

int ListViewModel::GetSelectedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; }));
}

void ListViewModel::SetFocused(int index) {
    focused_ = index >= 0 && index < GetRowCount() ? index : -1;
}

int ListViewModel::GetMaxTop(int visibleRows) const {
    return std::max(0, GetRowCount() - std::max(visibleRows, 1));
}

void ListViewModel::ScrollTo(int top, int visibleRows) {
    top_ = std::clamp(top, 0, GetMaxTop(visibleRows));
}

void ListViewModel::EnsureVisible(int index, int visibleRows) {
    if (index < 0 || index >= GetRowCount()) return;
    visibleRows = std::max(visibleRows, 1);
    if (index < top_) top_ = index;
    else if (index >= top_ + visibleRows) top_ = index - visibleRows + 1;
    ScrollTo(top_, visibleRows);
}

// Without a page height this only keeps top on an existing row, or 0 when empty. ScrollTo applies
// the tighter limit that fills the page.
void ListViewModel::ClampTop() {
    top_ = std::clamp(top_, 0, std::max(0, GetRowCount() - 1));
}
