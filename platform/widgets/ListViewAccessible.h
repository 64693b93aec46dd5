#pragma once
// A report-mode list view on the accessibility bus: a table whose children are its rows,
// each row's children its cells. Rows carry the selected and focused states and, with
// check boxes, the checked state and a "toggle" action; selecting a child of the table
// selects that row as a click would.

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

#include <memory>
#include <vector>

class ListViewControl;

class PELMORA_API ListViewAccessible : public WindowAccessible {
public:
    ListViewAccessible(HWND hwnd, ListViewControl& list);
    ~ListViewAccessible() override;

    AccessibleRole Role() const override { return AccessibleRole::Table; }
    std::vector<AccessibleNode*> Children() const override;
    AccessibleNode* FocusedPart() override;
    bool SelectChild(std::size_t index) override;

private:
    class Row;
    class Cell;
    void MakeRows() const;

    ListViewControl& list_;
    mutable std::vector<std::unique_ptr<Row>> rows_;
};
