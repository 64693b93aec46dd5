#pragma once
// A collapsible pane's list is expandable and says expanded or collapsed; its collapse button
// comes last, a push button named "Collapse" or "Expand" whose "click" does what a click does;
// collapsed, the band is the caption's label and the bar's buttons are the tabs.
//
// The control on the accessibility bus: a page tab list named by the control's window text
// (the owner names it: "Navigation pane"), whose children are the caption (a label with the
// selected item's text), one page tab per visible item in display order, the splitter (a
// separator whose value is the number of stripes) and the menu button. A tab's child is its item's window, so the selected tab holds
// what the windows area shows; the window is labelled by its tab.
//
// Actions take the paths the mouse takes: "click" on a tab asks Ability and selects as a
// click on its stripe or button does, "click" on the menu button notifies the owner, and
// setting the splitter's value moves items as that many drag steps would. Each tab describes
// the arrangement ("5 of 8 items as stripes"), so that a reader hears a splitter step made
// from the keyboard.
//
// The children are kept between changes (a reader walks thousands of tabs one index at a
// time): the list is made again after the items, their order or their split changed.

#include "control/PelmoraTabCtrl.h"

#include "platform/core/WindowAccessible.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class PelmoraTabCtrlAccessible : public WindowAccessible {
public:
    explicit PelmoraTabCtrlAccessible(PelmoraTabCtrl& ctrl);
    ~PelmoraTabCtrlAccessible() override;

    AccessibleRole Role() const override { return AccessibleRole::PageTabList; }
    // The window's states; a collapsible pane is expandable and says expanded or collapsed.
    AccessibleStates States() const override;
    std::vector<AccessibleNode*> Children() const override;
    std::size_t ChildCount() const override;
    AccessibleNode* ChildAt(std::size_t index) const override;
    std::ptrdiff_t IndexOfChild(const AccessibleNode* child) const override;
    AccessibleNode* FocusedPart() override;
    AccessibleNode* ParentOfChildWindow(HWND child) override;
    bool SelectChild(std::size_t index) override;
    bool GrabFocus() override;
    // The page tabs as the logical children, so that a reader counts "3 of 8" among the tabs
    // alone; left out past a few hundred tabs, where the list would cost more than it tells.
    std::vector<AccessibleRelation> Relations() const override;

    // The items, the layout or the selection changed: drops the tabs of deleted and hidden
    // items and reports the differences; `moved`, when given, is the item that went to a new
    // place.
    void Changed(PelmoraTabCtrl::Item* moved = nullptr);
    // After `item` moved to a new place (its tab's move is part of Changed): says where its
    // tab is now, "3 of 8".
    void Moved(PelmoraTabCtrl::Item* item);

private:
    class Part;
    class Tab;
    // The tab of a visible item of the control, made when missing; null otherwise.
    Tab* TabOf(const PelmoraTabCtrl::Item* item) const;
    // Forgets the tabs of items that are gone or hidden, and the kept children, after a change.
    void Prune() const;
    // The kept children, made again when out of date.
    const std::vector<AccessibleNode*>& Kept() const;
    bool Holds(const Tab* tab) const;
    // "5 of 8 items as stripes", kept with the children.
    const std::string& ArrangementText() const;
    // Gives the control the keyboard focus on `element`; false when it cannot take it.
    bool FocusOn(PelmoraTabCtrl::HitResult element);

    PelmoraTabCtrl& ctrl_;
    std::unique_ptr<Part> caption_;
    std::unique_ptr<Part> splitter_;
    std::unique_ptr<Part> menuButton_;
    std::unique_ptr<Part> collapseButton_;
    mutable std::unordered_map<const PelmoraTabCtrl::Item*, std::unique_ptr<Tab>> tabs_;
    mutable std::vector<std::unique_ptr<Tab>> dropped_;
    mutable std::vector<AccessibleNode*> children_;
    mutable std::unordered_map<const AccessibleNode*, std::size_t> indices_;
    mutable std::string arrangement_;
    mutable bool childrenKept_ = false;
    mutable bool stale_ = true; // a change the serial does not count (an item hidden, a part shown)
    mutable std::uint64_t serial_ = 0; // the control's itemsSerial the tabs were checked at
};
