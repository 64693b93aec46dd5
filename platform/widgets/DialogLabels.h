#pragma once
// Which text labels which control, read from how a dialog lays them out: a control inside a
// group box is labelled by the box's title; a set of radio buttons (a WS_GROUP-bounded run)
// is labelled by the nearest text above the set that overlaps it sideways ("Style:" above
// "style 1" ... "style 4"). Screen readers speak the label before the control.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <vector>

class PELMORA_API DialogLabels {
public:
    // The group box or text labelling `control`; null when none does.
    static HWND LabelOf(HWND control);
    // The controls `label` labels.
    static std::vector<HWND> LabelledBy(HWND label);
    // The radio buttons of the set (the WS_GROUP-bounded run) that holds `radio`, in the
    // dialog's order; empty when `radio` is no radio button.
    static std::vector<HWND> RadioSet(HWND radio);
};
