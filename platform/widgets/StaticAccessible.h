#pragma once
// A static control on the accessibility bus: a label (naming the controls it labels in the
// dialog's layout) or, for a painted rectangle, a filler.

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

class PELMORA_API StaticAccessible : public WindowAccessible {
public:
    explicit StaticAccessible(HWND hwnd) : WindowAccessible(hwnd) {}

    AccessibleRole Role() const override;
    std::vector<AccessibleRelation> Relations() const override;
};
