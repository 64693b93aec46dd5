#pragma once
// A button on the accessibility bus: a push button, check box, radio button or group box,
// with its checked state, the default button's state, its label from the dialog's layout
// and the action "click" (what a click with the mouse does).

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

class PELMORA_API ButtonAccessible : public WindowAccessible {
public:
    explicit ButtonAccessible(HWND hwnd) : WindowAccessible(hwnd) {}

    AccessibleRole Role() const override;
    AccessibleStates States() const override;
    std::vector<std::string> ActionNames() const override;
    bool DoAction(std::size_t index) override;
    std::vector<AccessibleRelation> Relations() const override;

private:
    // A radio button gathered with its set in the dialog's panel.
    bool InGroupPanel() const;
};
