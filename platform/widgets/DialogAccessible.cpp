/*
 * Presents a dialog's windows as an accessibility tree in which each set of two or more radio
 * buttons hangs under one panel that has no window of its own. Children starts from the plain
 * window list and swaps such buttons for their panel; ParentOfChildWindow answers from the
 * button's side, and both go through GroupOf, so the two directions agree. Panels are cached per
 * dialog under the set's first button, while their members, label and rectangle are worked out
 * anew on each call. Dialog nodes sit in one map from Of until Forget.
 */
#include "platform/widgets/DialogAccessible.h"

#include "platform/core/Accessibility.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/CDialog.h"
#include "platform/widgets/DialogLabels.h"
#include "platform/widgets/StandardControls.h"

#include <algorithm>

// One set of radio buttons; the buttons stay the dialog's windows, only their accessible
// parent is the panel.
class DialogAccessible::RadioGroup : public AccessibleNode {
public:
    RadioGroup(DialogAccessible& dialog, HWND first) : dialog_(dialog), first_(first) {}

    std::vector<HWND> Members() const { return DialogLabels::RadioSet(first_); }

    AccessibleRole Role() const override { return AccessibleRole::Panel; }
    std::string Name() const override {
        HWND label = DialogLabels::LabelOf(first_);
        return label ? WithoutMnemonic(StandardControls::WindowText(label)) : std::string();
    }
    AccessibleStates States() const override {
        // Taken from WindowStates, not States, so the Modal state of the dialog does not spread to
        // its panels; the mask drops anything else the window reports.
        return dialog_.WindowStates() & (AccessibleState::Enabled | AccessibleState::Sensitive |
                                         AccessibleState::Visible | AccessibleState::Showing);
    }
    RECT ScreenRect() const override {
        RECT all{};
        bool any = false;
        for (HWND h : Members()) {
            RECT r{};
            ::GetWindowRect(h, &r);
            // The first rectangle is copied and later ones widen it; a set with no buttons left
            // yields all zeros.
            if (any) UnionRect(&all, &all, &r);
            else all = r;
            any = true;
        }
        return all;
    }
    AccessibleNode* Parent() const override { return &dialog_; }
    std::vector<AccessibleNode*> Children() const override {
        std::vector<AccessibleNode*> out;
        for (HWND h : Members())
            if (AccessibleNode* n = Accessibility::NodeOf(h)) out.push_back(n);
        return out;
    }
    std::vector<AccessibleRelation> Relations() const override {
        HWND label = DialogLabels::LabelOf(first_);
        AccessibleNode* n = label ? Accessibility::NodeOf(label) : nullptr;
        if (!n) return {};
        return {AccessibleRelation{AccessibleRelationType::LabelledBy, {n}}};
    }

private:
    DialogAccessible& dialog_;
    HWND first_;
};

namespace {

std::map<const CDialog*, std::unique_ptr<DialogAccessible>>& Nodes() {
    // Never deleted, so the map is not torn down at exit and late calls still find it.
    static auto* nodes = new std::map<const CDialog*, std::unique_ptr<DialogAccessible>>();
    return *nodes;
}

} // namespace

DialogAccessible* DialogAccessible::Of(const CDialog& dialog) {
    auto& slot = Nodes()[&dialog];
    if (!slot) slot = std::make_unique<DialogAccessible>(dialog.GetSafeHwnd(), dialog);
    return slot.get();
}

void DialogAccessible::Forget(const CDialog& dialog) {
    auto it = Nodes().find(&dialog);
    if (it == Nodes().end()) return;
    // Moved out first, so the node is destroyed on return, when the map no longer has its entry.
    std::unique_ptr<DialogAccessible> gone = std::move(it->second);
    Nodes().erase(it);
}

DialogAccessible::DialogAccessible(HWND hwnd, const CDialog& dialog) : WindowAccessible(hwnd), dialog_(dialog) {}

// Defined here because destroying groups_ needs the full RadioGroup, which the header only
// declares.
DialogAccessible::~DialogAccessible() = default;

AccessibleStates DialogAccessible::States() const {
    AccessibleStates s = WindowStates();
    HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    if (dialog_.IsModalLoopRunning() && owner && !::IsWindowEnabled(owner)) s |= AccessibleState::Modal;
    return s;
}

DialogAccessible::RadioGroup* DialogAccessible::GroupOf(HWND radio) const {
    const std::vector<HWND> set = DialogLabels::RadioSet(radio);
    // An empty set means `radio` is no radio button.
    if (set.size() < 2) return nullptr;
    auto& slot = groups_[set.front()];
    if (!slot) slot = std::make_unique<RadioGroup>(const_cast<DialogAccessible&>(*this), set.front());
    return slot.get();
}

std::vector<AccessibleNode*> DialogAccessible::Children() const {
    std::vector<AccessibleNode*> out;
    for (AccessibleNode* child : WindowAccessible::Children()) {
        AccessibleNode* shown = child;
        if (child->Role() == AccessibleRole::RadioButton)
            if (RadioGroup* group = GroupOf(child->Window())) shown = group;
        // Buttons of one set map to the same panel, which is added once, at the place of the
        // first: text, four radio buttons, OK becomes text, panel, OK.
        if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(shown);
    }
    // A set whose buttons went takes its panel along.
    for (auto it = groups_.begin(); it != groups_.end();) {
        // This destroys the panel, so a pointer to it from an earlier call ends here.
        if (std::find(out.begin(), out.end(), it->second.get()) == out.end()) it = groups_.erase(it);
        else ++it;
    }
    return out;
}

AccessibleNode* DialogAccessible::ParentOfChildWindow(HWND child) {
    if (AccessibleNode* n = Accessibility::NodeOf(child); n && n->Role() == AccessibleRole::RadioButton)
        if (RadioGroup* group = GroupOf(child)) return group;
    return this;
}
