#include "platform/widgets/ToolTipAccessible.h"

#include "platform/widgets/ToolTipControl.h"

std::string ToolTipAccessible::Name() const {
    // The tool the tip shows or is about to show: the window shows before it takes the text.
    const ToolTipControl* tip = ToolTipControl::Find(hwnd_);
    const ToolTipTracker::Tool* tool = tip ? tip->Tracker().GetShownTool() : nullptr;
    return tool ? tool->text : std::string();
}
