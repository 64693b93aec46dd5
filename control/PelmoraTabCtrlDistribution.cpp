// The split of the items between stripes and buttons. The list is a run of stripes
// followed by a run of buttons, so moving items between the groups means moving the
// boundary. These operations change only flags; the caller runs Update afterwards.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

int PelmoraTabCtrl::GetStripeCount() const {
    int count = 0;
    for (const auto& item : priv_->items) {
        if (item->inButtonBar) break;
        if (item->visible) ++count;
    }
    return count;
}

int PelmoraTabCtrl::GetButtonCount() const {
    const auto& items = priv_->items;
    int count = 0;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!(*it)->inButtonBar) break;
        if ((*it)->visible) ++count;
    }
    return count;
}

void PelmoraTabCtrl::ShowMore() {
    ++priv_->itemsSerial;
    for (const auto& item : priv_->items) {
        if (item->visible && item->inButtonBar) {
            item->inButtonBar = false;
            return;
        }
    }
}

void PelmoraTabCtrl::ShowLess() {
    ++priv_->itemsSerial;
    const auto& items = priv_->items;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->visible && !(*it)->inButtonBar) {
            (*it)->inButtonBar = true;
            return;
        }
    }
}

void PelmoraTabCtrl::SetStripeCount(int count) {
    // The first `count` visible items (and the hidden ones among them) become stripes.
    ++priv_->itemsSerial;
    int remaining = count;
    for (const auto& item : priv_->items) {
        item->inButtonBar = remaining <= 0;
        if (item->visible && remaining > 0) --remaining;
    }
}
