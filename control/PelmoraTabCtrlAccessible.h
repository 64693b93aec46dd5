#pragma once
// The control on the accessibility bus: a page tab list whose children are the caption (a
// label with the selected item's text), one page tab per visible item in display order, the
// splitter (a separator whose value is the number of stripes) and the menu button. A tab's
// child is its item's window, so the selected tab holds what the windows area shows.
//
// Actions take the paths the mouse takes: "click" on a tab asks Ability and selects as a
// click on its stripe or button does, "click" on the menu button notifies the owner, and
// setting the splitter's value moves items as that many drag steps would.

#include "control/PelmoraTabCtrl.h"

#include "platform/core/WindowAccessible.h"

#include <memory>
#include <vector>

class PelmoraTabCtrlAccessible : public WindowAccessible {
public:
    explicit PelmoraTabCtrlAccessible(PelmoraTabCtrl& ctrl);
    ~PelmoraTabCtrlAccessible() override;

    AccessibleRole Role() const override { return AccessibleRole::PageTabList; }
    std::vector<AccessibleNode*> Children() const override;
    AccessibleNode* FocusedPart() override;
    AccessibleNode* ParentOfChildWindow(HWND child) override;
    bool SelectChild(std::size_t index) override;

    // The items, the layout or the selection changed: drops the tabs of deleted items and
    // reports the differences; `moved`, when given, is the item that went to a new place.
    void Changed(PelmoraTabCtrl::Item* moved = nullptr);
    // After `item` moved to a new place (its tab's move is part of Changed): says where its
    // tab is now, "3 of 8".
    void Moved(PelmoraTabCtrl::Item* item);

private:
    class Part;
    class Tab;
    Tab* TabOf(PelmoraTabCtrl::Item* item) const;

    PelmoraTabCtrl& ctrl_;
    std::unique_ptr<Part> caption_;
    std::unique_ptr<Part> splitter_;
    std::unique_ptr<Part> menuButton_;
    mutable std::vector<std::unique_ptr<Tab>> tabs_;
};
