#include "platform/widgets/ToolTipAccessible.h"

#include "platform/widgets/ToolTipControl.h"

std::string ToolTipAccessible::Name() const {
    const ToolTipControl* tip = ToolTipControl::Find(hwnd_);
    const char* text = tip ? tip->GetShownText() : nullptr;
    return text ? text : "";
}
