#pragma once
// A tooltip on the accessibility bus: a tool tip named by the text it shows.

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

class PELMORA_API ToolTipAccessible : public WindowAccessible {
public:
    explicit ToolTipAccessible(HWND hwnd) : WindowAccessible(hwnd) {}

    AccessibleRole Role() const override { return AccessibleRole::ToolTip; }
    std::string Name() const override;
};
