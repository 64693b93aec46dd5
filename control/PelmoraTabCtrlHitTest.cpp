// Mapping a client point to the element under it.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

PelmoraTabCtrl::Item* PelmoraTabCtrl::GetItemFromPoint(POINT pt) const {
    for (const auto& item : priv_->items)
        if (item->visible && ::PtInRect(&item->rect, pt)) return item.get();
    return nullptr;
}

PelmoraTabCtrl::HitResult PelmoraTabCtrl::HitTest(POINT pt) const {
    const Private& p = *priv_;
    // The splitter and the menu button come first: a button row that runs past the
    // bar into the menu button is hit only outside it.
    if (p.collapsible && ::PtInRect(&p.collapseButtonRect, pt)) return HitCollapseButton;
    if (p.collapsed && ::PtInRect(&p.bandRect, pt)) return HitBand;
    if (::PtInRect(&p.splitterRect, pt)) return HitSplitter;
    if (::PtInRect(&p.menuButtonRect, pt)) return HitMenuButton;
    Item* item = GetItemFromPoint(pt);
    if (item && !item->disabled) return item;
    return nullptr;
}
