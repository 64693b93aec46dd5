// The tooltip refresh at the end of every layout: one tool per button that the ToolTip
// provider wants, registered for the control's window with the ids 1, 2, ...

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/widgets/CToolTipCtrl.h"

#include <algorithm>

void PelmoraTabCtrl::Private::UpdateToolTips() {
    if (!toolTip) return;
    if (!toolTipCtrl) toolTipCtrl = toolTip->CreateToolTip(ctrl);
    if (!toolTipCtrl || !toolTipCtrl->GetSafeHwnd()) return;

    // The tools in use are always 1 ... k, so removing those ids clears the list.
    for (auto id = static_cast<UINT_PTR>(std::max(0, toolTipCtrl->GetToolCount())); id >= 1; --id)
        toolTipCtrl->DelTool(ctrl, id);

    UINT_PTR id = 1;
    for (const auto& owned : items) {
        Item* item = owned.get();
        if (!item->inButtonBar || !item->visible || item->text.empty()) continue;
        if (!toolTip->HasToolTip(ctrl, item)) continue;
        if (toolTipCtrl->AddTool(ctrl, item->text.c_str(), &item->rect, id)) ++id;
    }
}
