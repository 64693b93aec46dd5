/*
 * Presents a list view as an accessible table of rows and cells. The nodes store only positions, a
 * row index or a column number, and read text, states and rectangles from the control's model and
 * layout when asked, so they need no update when an item changes. The table owns its rows and each
 * row owns its cells; both are made on demand and trimmed to the model's current counts. Actions
 * and focus changes go back into the control, which keeps keyboard, mouse and accessibility on one
 * state.
 */
#include "platform/widgets/ListViewAccessible.h"

#include "platform/widgets/StandardControls.h"

#include "platform/core/WindowApi.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/ListViewControl.h"

#include <algorithm>

// One column of a row. It refers to the row that owns it, so it cannot outlive that row. The
// methods that look into Row are defined after it, where the type is complete.
class ListViewAccessible::Cell : public AccessibleNode {
public:
    Cell(const Row& row, std::size_t column) : row_(row), column_(column) {}

    AccessibleRole Role() const override { return AccessibleRole::TableCell; }
    std::string Name() const override;
    AccessibleStates States() const override;
    RECT ScreenRect() const override;
    AccessibleNode* Parent() const override;

private:
    const Row& row_;
    std::size_t column_;
};

// Stands for a position in the list, not for an item: after item 0 is deleted, the node with index
// 0 describes the item that was at 1. Data is checked for null because the index may lie past the
// end by then.
class ListViewAccessible::Row : public AccessibleNode {
public:
    Row(ListViewAccessible& table, std::size_t index) : table_(table), index_(index) {}

    AccessibleRole Role() const override { return AccessibleRole::TableRow; }
    std::string Name() const override { return Data() ? Data()->text : std::string(); }
    AccessibleStates States() const override {
        const ListViewModel::Row* row = Data();
        if (!row) return 0;
        const AccessibleStates list = table_.WindowStates();
        AccessibleStates s = list & (AccessibleState::Enabled | AccessibleState::Sensitive | AccessibleState::Visible);
        const ListViewModel& model = table_.list_.model_;
        const int top = model.GetTopIndex();
        const int index = static_cast<int>(index_);
        // With top index 10 and 5 visible rows, rows 10 to 14 are showing.
        if ((list & AccessibleState::Showing) && index >= top && index < top + table_.list_.Layout().VisibleRows())
            s |= AccessibleState::Showing;
        s |= AccessibleState::Selectable | AccessibleState::Focusable;
        if (row->selected) s |= AccessibleState::Selected;
        // The model remembers its focused row while the keyboard is elsewhere, so the window has
        // to hold the focus as well.
        if (::GetFocus() == table_.hwnd_ && model.GetFocused() == index) s |= AccessibleState::Focused;
        if (CheckBoxes()) {
            s |= AccessibleState::Checkable;
            if (row->checked) s |= AccessibleState::Checked;
        }
        return s;
    }
    RECT ScreenRect() const override { return StandardControls::ClientToScreen(table_.hwnd_, ClientRect()); }
    RECT ClientRect() const {
        return table_.list_.Layout().RowRect(static_cast<int>(index_), table_.list_.model_.GetTopIndex());
    }
    AccessibleNode* Parent() const override { return &table_; }
    std::vector<AccessibleNode*> Children() const override {
        // A list without columns still gets one cell, which carries the row's text.
        const std::size_t columns = static_cast<std::size_t>(std::max(1, table_.list_.model_.GetColumnCount()));
        while (cells_.size() < columns) cells_.push_back(std::make_unique<Cell>(*this, cells_.size()));
        // The loop above has done any growing, so this only drops surplus cells; the nodes that
        // remain keep their addresses.
        cells_.resize(columns);
        std::vector<AccessibleNode*> out;
        for (const auto& c : cells_) out.push_back(c.get());
        return out;
    }
    std::vector<std::string> ActionNames() const override {
        if (!CheckBoxes()) return {};
        return {"toggle"};
    }
    bool DoAction(std::size_t action) override {
        if (action != 0 || !CheckBoxes() || !Data() || !::IsWindowEnabled(table_.hwnd_)) return false;
        table_.list_.ToggleCheck(static_cast<int>(index_));
        return true;
    }
    // The keyboard focus on this row, the selection left as it is (Ctrl with the arrows).
    bool GrabFocus() override {
        // The window must take the focus first; if it cannot, the model is left untouched.
        if (!Data() || !table_.WindowAccessible::GrabFocus()) return false;
        ListViewControl& list = table_.list_;
        list.model_.SetFocused(static_cast<int>(index_));
        list.model_.EnsureVisible(static_cast<int>(index_), list.Layout().VisibleRows());
        // Called last, once the focused row and the scroll position are both in place.
        list.Changed();
        return true;
    }

    const ListViewModel::Row* Data() const { return table_.list_.model_.GetRow(static_cast<int>(index_)); }
    bool CheckBoxes() const { return (table_.list_.exStyle_ & LVS_EX_CHECKBOXES) != 0; }

    ListViewAccessible& table_;
    std::size_t index_;
    mutable std::vector<std::unique_ptr<Cell>> cells_;
};

std::string ListViewAccessible::Cell::Name() const {
    const ListViewModel::Row* row = row_.Data();
    if (!row) return {};
    if (column_ == 0) return row->text;
    // Sub-items start at column 1, so column 1 reads subItems[0]; a row with fewer sub-items gives
    // an empty name.
    return column_ - 1 < row->subItems.size() ? row->subItems[column_ - 1] : std::string();
}

AccessibleStates ListViewAccessible::Cell::States() const {
    // Focus and the check mark belong to the row alone, so they are masked out here.
    return row_.States() & (AccessibleState::Enabled | AccessibleState::Sensitive | AccessibleState::Visible |
                            AccessibleState::Showing | AccessibleState::Selectable | AccessibleState::Selected);
}

RECT ListViewAccessible::Cell::ScreenRect() const {
    // Worked out in the list's client coordinates, where columns run from its start.
    RECT r = row_.ClientRect();
    const ListViewModel& model = row_.table_.list_.model_;
    if (model.GetColumnCount() > 0) {
        int left = r.left;
        // Adds up the widths of the columns before this one. With widths 50, 80 and 60 and a row
        // from 0 to 150, column 2 runs from 130 to 190 and is cut to 150; a column wholly beyond
        // the row's right edge shrinks to zero width there.
        for (std::size_t c = 0; c < column_; ++c)
            if (const auto* col = model.GetColumn(static_cast<int>(c))) left += col->width;
        const auto* col = model.GetColumn(static_cast<int>(column_));
        const int right = left + (col ? col->width : 0);
        r = RECT{std::min<LONG>(left, r.right), r.top, std::min<LONG>(right, r.right), r.bottom};
    }
    return StandardControls::ClientToScreen(row_.table_.hwnd_, r);
}

AccessibleNode* ListViewAccessible::Cell::Parent() const { return const_cast<Row*>(&row_); }

ListViewAccessible::ListViewAccessible(HWND hwnd, ListViewControl& list) : WindowAccessible(hwnd), list_(list) {}

// Defined here, where Row is a complete type and its nodes can be destroyed.
ListViewAccessible::~ListViewAccessible() = default;


// Matches the number of row nodes to the model. Nodes are added and removed at the end only, so a
// pointer to a row stays good until the list becomes shorter than its index.
void ListViewAccessible::MakeRows() const {
    const std::size_t count = static_cast<std::size_t>(list_.model_.GetRowCount());
    auto* self = const_cast<ListViewAccessible*>(this);
    while (rows_.size() < count) rows_.push_back(std::make_unique<Row>(*self, rows_.size()));
    rows_.resize(count);
}

std::vector<AccessibleNode*> ListViewAccessible::Children() const {
    MakeRows();
    std::vector<AccessibleNode*> out;
    for (const auto& r : rows_) out.push_back(r.get());
    return out;
}

AccessibleNode* ListViewAccessible::FocusedPart() {
    // The focused row may have no node yet if nobody has asked for the children.
    MakeRows();
    const int f = list_.model_.GetFocused();
    if (f >= 0 && f < static_cast<int>(rows_.size())) return rows_[static_cast<std::size_t>(f)].get();
    return this;
}

bool ListViewAccessible::SelectChild(std::size_t index) {
    // Checked against the model, not rows_, which may lag behind it.
    if (index >= static_cast<std::size_t>(list_.model_.GetRowCount()) || !::IsWindowEnabled(hwnd_)) return false;
    // Goes through the control's own focus move, whereas Row::GrabFocus writes the model directly
    // to leave the selection alone.
    list_.MoveFocusTo(static_cast<int>(index), 0);
    return true;
}
