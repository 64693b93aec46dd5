#pragma once
// A message box on the accessibility bus: an alert named by its caption, with its text as
// the description, which screen readers speak when the alert shows.

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

#include <string>

class PELMORA_API MessageBoxAccessible : public WindowAccessible {
public:
    MessageBoxAccessible(HWND hwnd, std::string text) : WindowAccessible(hwnd), text_(std::move(text)) {}

    AccessibleRole Role() const override { return AccessibleRole::Alert; }
    std::string Description() const override { return text_; }
    AccessibleStates States() const override { return WindowStates() | AccessibleState::Modal; }

private:
    std::string text_;
};
