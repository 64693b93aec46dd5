/*
 * Describes a button window to accessibility clients by asking the live window instead of keeping
 * a copy of its state. The role, derived from the style's type bits, decides which states, actions
 * and relations are offered. The one action goes back to the window as BM_CLICK, so it takes the
 * same path as a user's click.
 */
#include "platform/widgets/ButtonAccessible.h"

#include "platform/core/Accessibility.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/DialogLabels.h"

namespace {

// Read afresh on each call, because BM_SETSTYLE can change the type while the node lives.
DWORD TypeOf(HWND h) { return static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK; }

} // namespace

AccessibleRole ButtonAccessible::Role() const {
    switch (TypeOf(hwnd_)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return AccessibleRole::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return AccessibleRole::RadioButton;
    case BS_GROUPBOX: return AccessibleRole::GroupBox;
    default: return AccessibleRole::PushButton;
    }
}

AccessibleStates ButtonAccessible::States() const {
    AccessibleStates s = WindowStates();
    const AccessibleRole role = Role();
    // A group box does not take the focus, so the bit is removed even if WindowStates() set it.
    if (role == AccessibleRole::GroupBox) return s & ~AccessibleState::Focusable;
    s |= AccessibleState::Focusable;
    if (role == AccessibleRole::CheckBox || role == AccessibleRole::RadioButton) {
        s |= AccessibleState::Checkable;
        // The button holds the check itself, so it is asked by message; only BST_CHECKED counts as
        // checked.
        if (::SendMessage(hwnd_, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED))
            s |= AccessibleState::Checked;
    }
    // Being the default is a state: the role remains PushButton, as for a plain one.
    if (TypeOf(hwnd_) == BS_DEFPUSHBUTTON) s |= AccessibleState::Default;
    return s;
}

std::vector<std::string> ButtonAccessible::ActionNames() const {
    if (Role() == AccessibleRole::GroupBox) return {};
    return {"click"};
}

bool ButtonAccessible::DoAction(std::size_t index) {
    // A disabled or vanished window reports failure instead of a click that did nothing.
    if (index != 0 || Role() == AccessibleRole::GroupBox || !::IsWindow(hwnd_) || !::IsWindowEnabled(hwnd_))
        return false;
    ::SendMessage(hwnd_, BM_CLICK, 0, 0);
    return true;
}

bool ButtonAccessible::InGroupPanel() const {
    // A panel with no window of its own stands for the gathered set; a panel that is a real window
    // does not count.
    AccessibleNode* parent = Role() == AccessibleRole::RadioButton ? Parent() : nullptr;
    return parent && parent->Role() == AccessibleRole::Panel && parent->Window() == nullptr;
}

std::vector<AccessibleRelation> ButtonAccessible::Relations() const {
    std::vector<AccessibleRelation> out;
    if (Role() == AccessibleRole::GroupBox) {
        // For a group box the relation runs the other way: it labels the controls that the layout
        // puts under it. Controls without a node are left out.
        AccessibleRelation r{AccessibleRelationType::LabelFor, {}};
        for (HWND h : DialogLabels::LabelledBy(hwnd_))
            if (AccessibleNode* n = Accessibility::NodeOf(h)) r.targets.push_back(n);
        if (!r.targets.empty()) out.push_back(std::move(r));
    } else if (HWND label = DialogLabels::LabelOf(hwnd_); label && !InGroupPanel()) {
        // In a set's panel the label is the panel's: a reader says it once for the set.
        if (AccessibleNode* n = Accessibility::NodeOf(label))
            out.push_back(AccessibleRelation{AccessibleRelationType::LabelledBy, {n}});
    }
    if (Role() == AccessibleRole::RadioButton) {
        AccessibleRelation set{AccessibleRelationType::MemberOf, {}};
        for (HWND h : DialogLabels::RadioSet(hwnd_))
            if (AccessibleNode* n = Accessibility::NodeOf(h)) set.targets.push_back(n);
        // A set with a single known member says nothing useful, so it is not reported.
        if (set.targets.size() > 1) out.push_back(std::move(set));
    }
    return out;
}
