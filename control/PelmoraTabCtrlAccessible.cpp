#include "control/PelmoraTabCtrlAccessible.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/Accessibility.h"
#include "platform/core/WindowApi.h"

#include <algorithm>
#include <cmath>

namespace {

RECT OnScreen(HWND ctrl, RECT r) {
    POINT origin{0, 0};
    ::ClientToScreen(ctrl, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// The focus element has the keyboard focus while the control has it.
PelmoraTabCtrl::HitResult FocusedElement(const PelmoraTabCtrl& ctrl) {
    if (!ctrl.GetSafeHwnd() || ::GetFocus() != ctrl.GetSafeHwnd()) return nullptr;
    return ctrl.GetFocusElement();
}

} // namespace

// The caption, the splitter and the menu button.
class PelmoraTabCtrlAccessible::Part : public AccessibleNode {
public:
    enum class Kind { Caption, Splitter, MenuButton };
    Part(PelmoraTabCtrlAccessible& pane, Kind kind) : pane_(pane), kind_(kind) {}

    bool Shown() const {
        const PelmoraTabCtrl::Private& p = Priv();
        switch (kind_) {
        case Kind::Caption: return p.showCaption && HasArea(p.captionRect);
        case Kind::Splitter: return HasArea(p.splitterRect);
        case Kind::MenuButton: return p.showMenuButton && pane_.ctrl_.IsButtonBarShown() && HasArea(p.menuButtonRect);
        }
        return false;
    }

    AccessibleRole Role() const override {
        switch (kind_) {
        case Kind::Caption: return AccessibleRole::Label;
        case Kind::Splitter: return AccessibleRole::Separator;
        case Kind::MenuButton: return AccessibleRole::PushButton;
        }
        return AccessibleRole::Unknown;
    }
    std::string Name() const override {
        switch (kind_) {
        case Kind::Caption: return WithoutMnemonic(pane_.ctrl_.GetItemText(Priv().selected));
        case Kind::Splitter: return "Splitter";
        case Kind::MenuButton: return "Menu";
        }
        return {};
    }
    AccessibleStates States() const override {
        const AccessibleStates pane = pane_.WindowStates();
        AccessibleStates s = pane & (AccessibleState::Enabled | AccessibleState::Sensitive);
        if (Shown()) s |= pane & (AccessibleState::Visible | AccessibleState::Showing);
        if (kind_ == Kind::Splitter) {
            s |= AccessibleState::Horizontal;
            if (!Priv().activeSplitter) s &= ~(AccessibleState::Enabled | AccessibleState::Sensitive);
        }
        if (kind_ == Kind::MenuButton) {
            s |= AccessibleState::Focusable;
            if (FocusedElement(pane_.ctrl_) == PelmoraTabCtrl::HitMenuButton) s |= AccessibleState::Focused;
        }
        return s;
    }
    RECT ScreenRect() const override {
        const PelmoraTabCtrl::Private& p = Priv();
        const RECT& r = kind_ == Kind::Caption ? p.captionRect : kind_ == Kind::Splitter ? p.splitterRect : p.menuButtonRect;
        return OnScreen(pane_.hwnd_, r);
    }
    AccessibleNode* Parent() const override { return &pane_; }

    std::vector<std::string> ActionNames() const override {
        if (kind_ == Kind::MenuButton) return {"click"};
        return {};
    }
    bool DoAction(std::size_t index) override {
        if (kind_ != Kind::MenuButton || index != 0 || !Shown()) return false;
        Priv().Activate(PelmoraTabCtrl::HitMenuButton);
        return true;
    }

    std::optional<AccessibleValue> Value() const override {
        if (kind_ != Kind::Splitter) return std::nullopt;
        AccessibleValue v;
        v.maximum = pane_.ctrl_.GetStripeCount() + pane_.ctrl_.GetButtonCount();
        v.current = pane_.ctrl_.GetStripeCount();
        return v;
    }
    bool SetValue(double value) override {
        PelmoraTabCtrl::Private& p = Priv();
        if (kind_ != Kind::Splitter || !p.activeSplitter || p.pushed == PelmoraTabCtrl::HitSplitter ||
            !std::isfinite(value))
            return false;
        const int now = pane_.ctrl_.GetStripeCount();
        const int all = now + pane_.ctrl_.GetButtonCount();
        const int target = static_cast<int>(std::lround(std::clamp(value, 0.0, static_cast<double>(all))));
        p.StepSplitter(now, target - now);
        return true;
    }

private:
    PelmoraTabCtrl::Private& Priv() const { return *pane_.ctrl_.GetPrivate(); }

    PelmoraTabCtrlAccessible& pane_;
    Kind kind_;
};

// One item as a page tab.
class PelmoraTabCtrlAccessible::Tab : public AccessibleNode {
public:
    Tab(PelmoraTabCtrlAccessible& pane, PelmoraTabCtrl::Item* item) : pane_(pane), item_(item) {}

    PelmoraTabCtrl::Item* Record() const { return item_; }
    // The record still belongs to the control (the address alone is compared).
    bool Alive() const { return pane_.ctrl_.GetItemIndex(item_) >= 0; }

    AccessibleRole Role() const override { return AccessibleRole::PageTab; }
    std::string Name() const override { return Alive() ? WithoutMnemonic(item_->text) : std::string(); }
    AccessibleStates States() const override {
        if (!Alive()) return 0;
        const PelmoraTabCtrl::Private& p = *pane_.ctrl_.GetPrivate();
        const AccessibleStates pane = pane_.WindowStates();
        AccessibleStates s = AccessibleState::Selectable | AccessibleState::Focusable;
        if (!item_->disabled) s |= pane & (AccessibleState::Enabled | AccessibleState::Sensitive);
        if (item_->visible) s |= pane & (AccessibleState::Visible | AccessibleState::Showing);
        if (p.selected == item_) s |= AccessibleState::Selected;
        if (FocusedElement(pane_.ctrl_) == PelmoraTabCtrl::HitResult(item_)) s |= AccessibleState::Focused;
        return s;
    }
    RECT ScreenRect() const override { return Alive() ? OnScreen(pane_.hwnd_, item_->rect) : RECT{}; }
    AccessibleNode* Parent() const override { return &pane_; }
    std::vector<AccessibleNode*> Children() const override {
        if (!Alive()) return {};
        AccessibleNode* content = Accessibility::NodeOf(item_->wnd);
        if (!content) return {};
        return {content};
    }
    std::vector<std::string> ActionNames() const override { return {"click"}; }
    bool DoAction(std::size_t index) override {
        if (index != 0 || !Alive() || !item_->visible) return false;
        PelmoraTabCtrl::Private& p = *pane_.ctrl_.GetPrivate();
        // A click on the selected item changes nothing, as with the mouse.
        if (p.selected != item_) p.Activate(item_);
        return true;
    }
    int Placement() const override { return Alive() && item_->inButtonBar ? 1 : 0; }

private:
    PelmoraTabCtrlAccessible& pane_;
    PelmoraTabCtrl::Item* item_;
};

PelmoraTabCtrlAccessible::PelmoraTabCtrlAccessible(PelmoraTabCtrl& ctrl)
    : WindowAccessible(ctrl.GetSafeHwnd()), ctrl_(ctrl),
      caption_(std::make_unique<Part>(*this, Part::Kind::Caption)),
      splitter_(std::make_unique<Part>(*this, Part::Kind::Splitter)),
      menuButton_(std::make_unique<Part>(*this, Part::Kind::MenuButton)) {}

PelmoraTabCtrlAccessible::~PelmoraTabCtrlAccessible() = default;

PelmoraTabCtrlAccessible::Tab* PelmoraTabCtrlAccessible::TabOf(PelmoraTabCtrl::Item* item) const {
    for (const auto& t : tabs_)
        if (t->Record() == item) return t.get();
    tabs_.push_back(std::make_unique<Tab>(const_cast<PelmoraTabCtrlAccessible&>(*this), item));
    return tabs_.back().get();
}

std::vector<AccessibleNode*> PelmoraTabCtrlAccessible::Children() const {
    std::vector<AccessibleNode*> out;
    if (caption_->Shown()) out.push_back(caption_.get());
    for (int i = 0; i < ctrl_.GetItemCount(); ++i) {
        PelmoraTabCtrl::Item* item = ctrl_.GetItem(static_cast<unsigned>(i));
        if (item->visible) out.push_back(TabOf(item));
    }
    if (splitter_->Shown()) out.push_back(splitter_.get());
    if (menuButton_->Shown()) out.push_back(menuButton_.get());
    return out;
}

AccessibleNode* PelmoraTabCtrlAccessible::FocusedPart() {
    const PelmoraTabCtrl::HitResult focus = FocusedElement(ctrl_);
    if (PelmoraTabCtrl::Item* item = focus.GetItem(); item && ctrl_.GetItemIndex(item) >= 0) return TabOf(item);
    if (focus == PelmoraTabCtrl::HitMenuButton) return menuButton_.get();
    return this;
}

AccessibleNode* PelmoraTabCtrlAccessible::ParentOfChildWindow(HWND child) {
    for (int i = 0; i < ctrl_.GetItemCount(); ++i) {
        PelmoraTabCtrl::Item* item = ctrl_.GetItem(static_cast<unsigned>(i));
        if (item->wnd == child) return TabOf(item);
    }
    return this;
}

bool PelmoraTabCtrlAccessible::SelectChild(std::size_t index) {
    const std::vector<AccessibleNode*> children = Children();
    if (index >= children.size()) return false;
    for (const auto& t : tabs_)
        if (t.get() == children[index]) {
            if (t->Record()->disabled) return false;
            return t->DoAction(0);
        }
    return false;
}

void PelmoraTabCtrlAccessible::Changed(PelmoraTabCtrl::Item* moved) {
    // The tabs of deleted items go first: their going is reported as a removal.
    tabs_.erase(std::remove_if(tabs_.begin(), tabs_.end(), [](const std::unique_ptr<Tab>& t) { return !t->Alive(); }),
                tabs_.end());
    // The items' windows report their own changes.
    Accessibility::RefreshChildren(this, moved ? TabOf(moved) : nullptr);
    Accessibility::FocusMayHaveMoved();
}

void PelmoraTabCtrlAccessible::Moved(PelmoraTabCtrl::Item* item) {
    if (!Accessibility::Active()) return;
    const int position = ctrl_.GetVisibleItemIndex(item);
    if (position < 0) return;
    const int tabs = ctrl_.GetStripeCount() + ctrl_.GetButtonCount();
    Accessibility::Announce(TabOf(item), std::to_string(position + 1) + " of " + std::to_string(tabs));
}
