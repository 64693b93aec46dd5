#pragma once
// A message box on the accessibility bus: an alert named by its caption whose text is its
// label child, which screen readers speak when the alert shows (once: the alert itself
// carries no description that would repeat it).

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

class PELMORA_API MessageBoxAccessible : public WindowAccessible {
public:
    explicit MessageBoxAccessible(HWND hwnd) : WindowAccessible(hwnd) {}

    AccessibleRole Role() const override { return AccessibleRole::Alert; }
    AccessibleStates States() const override { return WindowStates() | AccessibleState::Modal; }
};
