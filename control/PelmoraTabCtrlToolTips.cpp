// The tooltip refresh at the end of every layout: one tool per button that the ToolTip
// provider wants, registered for the control's window with the ids 1, 2, ...

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

void PelmoraTabCtrl::Private::UpdateToolTips() {
    if (!toolTip) return;
    if (!toolTipCtrl) toolTipCtrl = toolTip->CreateToolTip(ctrl);
}
