#pragma once
// A dialog on the accessibility bus: its controls as children in the tab order, each set of
// radio buttons gathered in a panel named by the set's label (so a reader says "Style:" once
// and "style 2, 2 of 4" for its buttons), and the modal state while the dialog runs its modal
// loop over an owner it disabled.

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

#include <map>
#include <memory>
#include <vector>

class CDialog;

class PELMORA_API DialogAccessible : public WindowAccessible {
public:
    // The node of `dialog`'s window, made when first asked for; it lives until Forget (when
    // the window goes).
    static DialogAccessible* Of(const CDialog& dialog);
    static void Forget(const CDialog& dialog);

    DialogAccessible(HWND hwnd, const CDialog& dialog);
    ~DialogAccessible() override;

    AccessibleStates States() const override;
    std::vector<AccessibleNode*> Children() const override;
    AccessibleNode* ParentOfChildWindow(HWND child) override;

private:
    class RadioGroup;
    // The panel of the set that `radio` belongs to; null for a lone radio button.
    RadioGroup* GroupOf(HWND radio) const;

    const CDialog& dialog_;
    mutable std::map<HWND, std::unique_ptr<RadioGroup>> groups_; // by the set's first button
};
