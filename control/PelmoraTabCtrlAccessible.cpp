/*
 * Presents the tab control to assistive technology as a tree of nodes: the pane, fixed parts for
 * the caption, splitter and two buttons, and a tab for each visible item. Child queries go through
 * Kept, where Prune compares the control's item serial and a stale mark, and a change makes the
 * child list, index map and arrangement text be rebuilt together. Actions run the other way, into
 * the control's Activate and StepSplitter or through FocusOn. The control has to call Changed
 * after changes the serial does not count. Tabs do not own their items, so they ask the pane
 * whether it still holds them before reading one.
 */
#include "control/PelmoraTabCtrlAccessible.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/app/TextDomain.h"
#include "platform/core/Accessibility.h"
#include "platform/core/WindowApi.h"

#include <algorithm>
#include <cmath>

namespace {

// By the rectangle's edges, so that in a right-to-left pane it is the mirror.
RECT OnScreen(HWND ctrl, RECT r) {
    ::MapWindowPoints(ctrl, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// False for empty and for inverted rectangles, so a part the layout left without room counts as
// not shown.
bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// The focus element has the keyboard focus while the control has it.
PelmoraTabCtrl::HitResult FocusedElement(const PelmoraTabCtrl& ctrl) {
    // Without the keyboard focus the answer is a null result, which keeps a remembered focus
    // element from being reported as focused while another window has the keyboard.
    if (!ctrl.GetSafeHwnd() || ::GetFocus() != ctrl.GetSafeHwnd()) return nullptr;
    return ctrl.GetFocusElement();
}

// "5 of 8 items as stripes": how the splitter divides the visible items.
std::string Arrangement(const PelmoraTabCtrl& ctrl) {
    const int stripes = ctrl.GetStripeCount();
    // With 5 stripes and 3 buttons the text is "5 of 8 items as stripes"; a single stripe alone
    // gives "1 of 1 item as stripes".
    const int all = stripes + ctrl.GetButtonCount();
    return std::to_string(stripes) + " of " + std::to_string(all) + (all == 1 ? " item" : " items") + " as stripes";
}

} // namespace

// The caption, the splitter and the menu button.
class PelmoraTabCtrlAccessible::Part : public AccessibleNode {
public:
    enum class Kind { Caption, Splitter, MenuButton, CollapseButton };
    Part(PelmoraTabCtrlAccessible& pane, Kind kind) : pane_(pane), kind_(kind) {}

    // Read from the layout's rectangles at each call, with nothing cached here; Kept uses it to
    // choose the children, and the actions use it to refuse a part that has no place.
    bool Shown() const {
        const PelmoraTabCtrl::Private& p = Priv();
        switch (kind_) {
        // While collapsed the band stands in for the caption, even when the caption itself is
        // switched off.
        case Kind::Caption: return p.collapsed ? HasArea(p.bandRect) : p.showCaption && HasArea(p.captionRect);
        case Kind::Splitter: return HasArea(p.splitterRect);
        case Kind::MenuButton:
            // A collapsed pane is exempt from the button bar test, because its layout empties the
            // bar's rectangle and places the menu button directly.
            return p.showMenuButton && (p.collapsed || pane_.ctrl_.IsButtonBarShown()) && HasArea(p.menuButtonRect);
        case Kind::CollapseButton: return p.collapsible && HasArea(p.collapseButtonRect);
        }
        return false;
    }

    AccessibleRole Role() const override {
        switch (kind_) {
        case Kind::Caption: return AccessibleRole::Label;
        case Kind::Splitter: return AccessibleRole::Separator;
        case Kind::MenuButton:
        case Kind::CollapseButton: return AccessibleRole::PushButton;
        }
        return AccessibleRole::Unknown;
    }
    std::string Name() const override {
        switch (kind_) {
        case Kind::Caption: return WithoutMnemonic(pane_.ctrl_.GetItemText(Priv().selected));
        case Kind::Splitter: return TextDomain::Library("Splitter");
        case Kind::MenuButton: return TextDomain::Library("Menu");
        case Kind::CollapseButton: return Priv().collapsed ? TextDomain::Library("Expand") : TextDomain::Library("Collapse");
        }
        return {};
    }
    AccessibleStates States() const override {
        const AccessibleStates pane = pane_.WindowStates();
        // The part starts from the window's own states, so it is not reported as enabled or
        // showing inside a window that is disabled or hidden.
        AccessibleStates s = pane & (AccessibleState::Enabled | AccessibleState::Sensitive);
        if (Shown()) s |= pane & (AccessibleState::Visible | AccessibleState::Showing);
        if (kind_ == Kind::Splitter) {
            s |= AccessibleState::Horizontal;
            // A splitter that cannot be moved is still listed with its value, but reads as
            // disabled, in line with SetValue refusing it.
            if (!Priv().activeSplitter) s &= ~(AccessibleState::Enabled | AccessibleState::Sensitive);
        }
        if (kind_ == Kind::MenuButton || kind_ == Kind::CollapseButton) {
            s |= AccessibleState::Focusable;
            if (FocusedElement(pane_.ctrl_) == Element()) s |= AccessibleState::Focused;
        }
        return s;
    }
    RECT ScreenRect() const override {
        const PelmoraTabCtrl::Private& p = Priv();
        // The collapsed caption uses the band's rectangle, the same choice Shown makes; the two
        // have to agree or a reader is pointed at an empty place.
        const RECT& r = kind_ == Kind::Caption          ? (p.collapsed ? p.bandRect : p.captionRect)
                        : kind_ == Kind::Splitter       ? p.splitterRect
                        : kind_ == Kind::CollapseButton ? p.collapseButtonRect
                                                        : p.menuButtonRect;
        return OnScreen(pane_.hwnd_, r);
    }
    AccessibleNode* Parent() const override { return &pane_; }

    std::vector<std::string> ActionNames() const override {
        if (kind_ == Kind::MenuButton || kind_ == Kind::CollapseButton) return {"click"};
        return {};
    }
    bool DoAction(std::size_t index) override {
        // The kind is tested before Element is used, since a caption or splitter would otherwise
        // be taken for the menu button.
        if ((kind_ != Kind::MenuButton && kind_ != Kind::CollapseButton) || index != 0 || !Shown()) return false;
        Priv().Activate(Element());
        return true;
    }
    bool GrabFocus() override {
        return (kind_ == Kind::MenuButton || kind_ == Kind::CollapseButton) && Shown() && pane_.FocusOn(Element());
    }

    // The range ends at the number of stripes and buttons together: 5 stripes and 3 buttons give a
    // current value of 5 and a maximum of 8.
    std::optional<AccessibleValue> Value() const override {
        if (kind_ != Kind::Splitter) return std::nullopt;
        AccessibleValue v;
        v.maximum = pane_.ctrl_.GetStripeCount() + pane_.ctrl_.GetButtonCount();
        v.current = pane_.ctrl_.GetStripeCount();
        return v;
    }
    std::string ValueText() const override {
        if (kind_ != Kind::Splitter) return {};
        return Arrangement(pane_.ctrl_);
    }
    bool SetValue(double value) override {
        PelmoraTabCtrl::Private& p = Priv();
        // Refused while the user is dragging the splitter, so that two sources do not move it at
        // once. NaN and infinity are refused as well, because NaN would pass through the clamp and
        // has no meaningful rounding.
        if (kind_ != Kind::Splitter || !p.activeSplitter || p.pushed == PelmoraTabCtrl::HitSplitter ||
            !std::isfinite(value))
            return false;
        const int now = pane_.ctrl_.GetStripeCount();
        const int all = now + pane_.ctrl_.GetButtonCount();
        // Clamped first, then rounded to whole items. With 5 stripes of 8 items, 6.6 becomes 7 and
        // moves the splitter by 2, while 20 becomes 8 and moves it by 3.
        const int target = static_cast<int>(std::lround(std::clamp(value, 0.0, static_cast<double>(all))));
        p.StepSplitter(now, target - now);
        return true;
    }

private:
    PelmoraTabCtrl::Private& Priv() const { return *pane_.ctrl_.GetPrivate(); }
    // Anything but the collapse button maps to the menu button, so callers must first check that
    // the kind is one of the two buttons.
    PelmoraTabCtrl::HitResult Element() const {
        return kind_ == Kind::CollapseButton ? PelmoraTabCtrl::HitCollapseButton : PelmoraTabCtrl::HitMenuButton;
    }

    PelmoraTabCtrlAccessible& pane_;
    Kind kind_;
};

// One visible item as a page tab. It lives while its item is visible in the control; a
// tab whose item went or was hidden is dropped (and reported defunct on the bus).
class PelmoraTabCtrlAccessible::Tab : public AccessibleNode {
public:
    Tab(PelmoraTabCtrlAccessible& pane, const PelmoraTabCtrl::Item* item)
        : pane_(pane), item_(const_cast<PelmoraTabCtrl::Item*>(item)) {}

    // Hands out the pointer without following it, which lets Holds use it as a key even after the
    // item was deleted.
    PelmoraTabCtrl::Item* Record() const { return item_; }
    // Must be asked before item_ is followed, because a reader can keep calling a tab whose item
    // is gone. The question itself may bring the pane's tabs up to date and drop this one.
    bool Alive() const { return pane_.Holds(this); }

    AccessibleRole Role() const override { return AccessibleRole::PageTab; }
    std::string Name() const override { return Alive() ? WithoutMnemonic(item_->text) : std::string(); }
    // Every tab tells how the items are split, so that a splitter step is heard wherever the
    // focus is (a reader speaks a change of the focused object's description).
    std::string Description() const override { return Alive() ? pane_.ArrangementText() : std::string(); }
    AccessibleStates States() const override {
        if (!Alive()) return 0;
        const PelmoraTabCtrl::Private& p = *pane_.ctrl_.GetPrivate();
        const AccessibleStates pane = pane_.WindowStates();
        AccessibleStates s = AccessibleState::Selectable | AccessibleState::Focusable;
        // A disabled item stays selectable and focusable in its states but lacks the enabled ones,
        // and DoAction refuses it.
        if (!item_->disabled) s |= pane & (AccessibleState::Enabled | AccessibleState::Sensitive);
        s |= pane & (AccessibleState::Visible | AccessibleState::Showing);
        if (p.selected == item_) s |= AccessibleState::Selected;
        if (Focused()) s |= AccessibleState::Focused;
        return s;
    }
    RECT ScreenRect() const override { return Alive() ? OnScreen(pane_.hwnd_, item_->rect) : RECT{}; }
    AccessibleNode* Parent() const override { return Alive() ? &pane_ : nullptr; }
    std::vector<AccessibleNode*> Children() const override {
        if (!Alive()) return {};
        // The content node comes from the item's window; a window without a node leaves the tab
        // with no children instead of a null entry.
        AccessibleNode* content = Accessibility::NodeOf(item_->wnd);
        if (!content) return {};
        return {content};
    }
    std::vector<std::string> ActionNames() const override { return {"click"}; }
    // A disabled item cannot be clicked; a click on the selected one changes nothing, as
    // with the mouse.
    bool DoAction(std::size_t index) override {
        if (index != 0 || !Alive() || item_->disabled) return false;
        PelmoraTabCtrl::Private& p = *pane_.ctrl_.GetPrivate();
        if (p.selected != item_) p.Activate(item_);
        return true;
    }
    bool GrabFocus() override { return Alive() && pane_.FocusOn(item_); }
    std::vector<AccessibleRelation> Relations() const override {
        std::vector<AccessibleRelation> out;
        if (!Alive()) return out;
        if (AccessibleNode* content = Accessibility::NodeOf(item_->wnd))
            out.push_back(AccessibleRelation{AccessibleRelationType::LabelFor, {content}});
        return out;
    }

private:
    bool Focused() const { return FocusedElement(pane_.ctrl_) == PelmoraTabCtrl::HitResult(item_); }

    PelmoraTabCtrlAccessible& pane_;
    PelmoraTabCtrl::Item* item_;
};

// The four parts are made once and live as long as the pane, whether shown or not, so their
// addresses stay the same for a reader; tabs are made later by TabOf.
PelmoraTabCtrlAccessible::PelmoraTabCtrlAccessible(PelmoraTabCtrl& ctrl)
    : WindowAccessible(ctrl.GetSafeHwnd()), ctrl_(ctrl),
      caption_(std::make_unique<Part>(*this, Part::Kind::Caption)),
      splitter_(std::make_unique<Part>(*this, Part::Kind::Splitter)),
      menuButton_(std::make_unique<Part>(*this, Part::Kind::MenuButton)),
      collapseButton_(std::make_unique<Part>(*this, Part::Kind::CollapseButton)) {}

AccessibleStates PelmoraTabCtrlAccessible::States() const {
    AccessibleStates s = WindowAccessible::States();
    const PelmoraTabCtrl::Private& p = *ctrl_.GetPrivate();
    if (p.collapsible) s |= AccessibleState::Expandable | (p.collapsed ? AccessibleState::Collapsed : AccessibleState::Expanded);
    return s;
}

// Defined here, after Part and Tab are complete, because the unique_ptr members need the full
// types to delete them.
PelmoraTabCtrlAccessible::~PelmoraTabCtrlAccessible() = default;

bool PelmoraTabCtrlAccessible::Holds(const Tab* tab) const {
    Prune();
    // The stored tab is compared as well as the key: a new item may get the address of a deleted
    // one, and the dropped tab must not pass for the new item's tab.
    auto it = tabs_.find(tab->Record());
    return it != tabs_.end() && it->second.get() == tab;
}

// Const because plain queries trigger it; the caches it changes are mutable. It is cheap when
// nothing changed, so the queries can call it freely.
void PelmoraTabCtrlAccessible::Prune() const {
    const PelmoraTabCtrl::Private& p = *ctrl_.GetPrivate();
    // stale_ starts out true, so the first call does the work even if the control's serial is
    // still 0.
    if (serial_ == p.itemsSerial && !stale_) return;
    serial_ = p.itemsSerial;
    stale_ = false;
    childrenKept_ = false;
    if (tabs_.empty()) return;
    // Visibility is collected by address from the live items, so the loop below can judge each tab
    // by its key without following a pointer to a deleted item. The map also saves a search
    // through all items for every tab.
    std::unordered_map<const PelmoraTabCtrl::Item*, bool> shown;
    shown.reserve(p.items.size());
    for (const auto& item : p.items) shown.emplace(item.get(), item->visible);
    // A dropped tab lives on (reaching nothing) until Changed: a call on it may be the one
    // that finds it out of date.
    for (auto it = tabs_.begin(); it != tabs_.end();) {
        auto found = shown.find(it->first);
        if (found == shown.end() || !found->second) {
            dropped_.push_back(std::move(it->second));
            it = tabs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the item, so it must be a live one. The same node comes back for as long as the item keeps
// its tab, which lets a reader recognise it between calls.
PelmoraTabCtrlAccessible::Tab* PelmoraTabCtrlAccessible::TabOf(const PelmoraTabCtrl::Item* item) const {
    if (!item || !item->visible) return nullptr;
    auto& slot = tabs_[item];
    if (!slot) slot = std::make_unique<Tab>(const_cast<PelmoraTabCtrlAccessible&>(*this), item);
    return slot.get();
}

// The reference stays good until the next rebuild, so callers should not hold it across anything
// that can change the control.
const std::vector<AccessibleNode*>& PelmoraTabCtrlAccessible::Kept() const {
    Prune();
    if (childrenKept_) return children_;
    children_.clear();
    indices_.clear();
    if (caption_->Shown()) children_.push_back(caption_.get());
    for (const auto& item : ctrl_.GetPrivate()->items)
        if (item->visible) children_.push_back(TabOf(item.get()));
    if (splitter_->Shown()) children_.push_back(splitter_.get());
    if (menuButton_->Shown()) children_.push_back(menuButton_.get());
    // Last, so the places of the others are the same whether the pane can collapse or not.
    if (collapseButton_->Shown()) children_.push_back(collapseButton_.get());
    // Counting the split walks the items: once a change, not once a tab.
    arrangement_ = Arrangement(ctrl_);
    indices_.reserve(children_.size());
    // Lets IndexOfChild answer with one lookup instead of walking the list for every child a
    // reader asks about.
    for (std::size_t i = 0; i < children_.size(); ++i) indices_.emplace(children_[i], i);
    childrenKept_ = true;
    return children_;
}

std::vector<AccessibleNode*> PelmoraTabCtrlAccessible::Children() const { return Kept(); }

const std::string& PelmoraTabCtrlAccessible::ArrangementText() const {
    Kept();
    return arrangement_;
}

std::size_t PelmoraTabCtrlAccessible::ChildCount() const { return Kept().size(); }

AccessibleNode* PelmoraTabCtrlAccessible::ChildAt(std::size_t index) const {
    const auto& kept = Kept();
    return index < kept.size() ? kept[index] : nullptr;
}

std::ptrdiff_t PelmoraTabCtrlAccessible::IndexOfChild(const AccessibleNode* child) const {
    Kept();
    auto it = indices_.find(child);
    return it == indices_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

AccessibleNode* PelmoraTabCtrlAccessible::FocusedPart() {
    const PelmoraTabCtrl::HitResult focus = FocusedElement(ctrl_);
    // The item is looked up among the control's items before its visible flag is read. A hidden
    // item, or no focus element, falls through to the pane itself.
    if (PelmoraTabCtrl::Item* item = focus.GetItem(); item && ctrl_.GetItemIndex(item) >= 0 && item->visible)
        return TabOf(item);
    if (focus == PelmoraTabCtrl::HitMenuButton) return menuButton_.get();
    if (focus == PelmoraTabCtrl::HitCollapseButton) return collapseButton_.get();
    return this;
}

// The window of a hidden item, and any window that belongs to no item, is attached to the pane, as
// there is no tab to hold it.
AccessibleNode* PelmoraTabCtrlAccessible::ParentOfChildWindow(HWND child) {
    for (const auto& item : ctrl_.GetPrivate()->items)
        if (item->wnd == child) return item->visible ? static_cast<AccessibleNode*>(TabOf(item.get())) : this;
    return this;
}

bool PelmoraTabCtrlAccessible::SelectChild(std::size_t index) {
    AccessibleNode* child = ChildAt(index);
    // The index counts all children, so it can name the caption or a button; those match no tab
    // and give false, as does an index past the end. With a caption shown, index 1 is the first
    // tab.
    for (const auto& [item, tab] : tabs_)
        if (tab.get() == child) return tab->DoAction(0);
    return false;
}

bool PelmoraTabCtrlAccessible::FocusOn(PelmoraTabCtrl::HitResult element) {
    HWND hwnd = ctrl_.GetSafeHwnd();
    if (!::IsWindow(hwnd) || !::IsWindowEnabled(hwnd) || !::IsWindowVisible(hwnd)) return false;
    if (::GetFocus() != hwnd) ::SetFocus(hwnd);
    // Asked again after SetFocus, since handlers that run during the change may pass the focus on
    // to another window.
    return ::GetFocus() == hwnd && ctrl_.SetFocusElement(element);
}

std::vector<AccessibleRelation> PelmoraTabCtrlAccessible::Relations() const {
    constexpr std::size_t kMostTabsListed = 256;
    AccessibleRelation tabs{AccessibleRelationType::ParentOf, {}};
    for (AccessibleNode* child : Kept())
        if (child->Role() == AccessibleRole::PageTab) {
            // Exactly 256 tabs are still listed; meeting the 257th drops the whole relation,
            // because a partial list would give a wrong count.
            if (tabs.targets.size() == kMostTabsListed) return {};
            tabs.targets.push_back(child);
        }
    if (tabs.targets.empty()) return {};
    return {std::move(tabs)};
}

// Keeps the element that had the focus before, and just brings the keyboard to the control.
bool PelmoraTabCtrlAccessible::GrabFocus() { return FocusOn(ctrl_.GetFocusElement()); }

void PelmoraTabCtrlAccessible::Changed(PelmoraTabCtrl::Item* moved) {
    // Forces Prune to run even though the serial may be unchanged, as when an item was hidden or a
    // part appeared.
    stale_ = true;
    Prune();
    // Reported removed and gone.
    dropped_.clear();
    // Tested after the pruning, so the caches are dropped even with nobody listening, and a later
    // reader gets a fresh list.
    if (!Accessibility::Active()) return;
    // The items' windows report their own changes.
    Accessibility::RefreshChildren(this, moved ? TabOf(moved) : nullptr);
    Accessibility::FocusMayHaveMoved();
}

void PelmoraTabCtrlAccessible::Moved(PelmoraTabCtrl::Item* item) {
    if (!Accessibility::Active()) return;
    // Positions count from zero and the announcement from one: position 2 among 8 is spoken as "3
    // of 8". A negative position says nothing.
    const int position = ctrl_.GetVisibleItemIndex(item);
    if (position < 0) return;
    const int tabs = ctrl_.GetStripeCount() + ctrl_.GetButtonCount();
    Accessibility::Announce(TabOf(item), std::to_string(position + 1) + " of " + std::to_string(tabs));
}
