/*
 * Gives a static control its accessible role from its style bits, and its label relations from the
 * windows DialogLabels says it labels.
 */
#include "platform/widgets/StaticAccessible.h"

#include "platform/core/Accessibility.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/DialogLabels.h"

#include <algorithm>

AccessibleRole StaticAccessible::Role() const {
    // The type is a number within the masked bits, not a set of flags, so it is compared whole.
    const DWORD type = static_cast<DWORD>(::GetWindowLong(hwnd_, GWL_STYLE)) & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ? AccessibleRole::Label
                                                                    : AccessibleRole::Filler;
}

std::vector<AccessibleRelation> StaticAccessible::Relations() const {
    AccessibleRelation r{AccessibleRelationType::LabelFor, {}};
    for (HWND h : DialogLabels::LabelledBy(hwnd_)) {
        AccessibleNode* n = Accessibility::NodeOf(h);
        // A set of radio buttons is labelled as the panel that gathers it.
        if (n && n->Role() == AccessibleRole::RadioButton && n->Parent() && n->Parent()->Role() == AccessibleRole::Panel)
            n = n->Parent();
        // Radio buttons of one set all lead to the same panel, which must be listed once. Windows
        // without a node are passed over.
        if (n && std::find(r.targets.begin(), r.targets.end(), n) == r.targets.end()) r.targets.push_back(n);
    }
    // A label with no targets reports no relation at all, not an empty one.
    if (r.targets.empty()) return {};
    return {std::move(r)};
}
