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

    // By index, checked after every call out: the provider may change the items.
    UINT_PTR id = 1;
    for (std::size_t i = 0; !collapsed && i < items.size(); ++i) {
        Item* item = items[i].get();
        if (!item->inButtonBar || !item->visible || item->text.empty()) continue;
        if (!toolTip->HasToolTip(ctrl, item)) continue;
        if (!toolTipCtrl || i >= items.size() || items[i].get() != item) break;
        if (toolTipCtrl->AddTool(ctrl, item->text.c_str(), &item->rect, id)) ++id;
    }
    if (collapsible) AddCollapseToolTips(id);
}
