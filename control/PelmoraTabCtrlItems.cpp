// The item model: adding, finding, ordering, selecting and deleting items.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"

#include <algorithm>
#include <new>

PelmoraTabCtrl::Item* PelmoraTabCtrl::AddItem(HWND wnd, LPCTSTR text, int image, int imageSmall) {
    Private& p = *priv_;
    Item* added = nullptr;
    try {
        auto item = std::make_unique<Item>();
        item->wnd = wnd;
        item->image = image;
        item->imageSmall = imageSmall;
        item->text = text ? text : "";
        // A new item joins the group the list ends with.
        item->inButtonBar = !p.items.empty() && p.items.back()->inButtonBar;
        added = item.get();
        p.items.push_back(std::move(item));
        ++p.itemsSerial;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!p.selected) p.selected = GetFirstSelectableItem();
    // Only the selected item's window belongs on screen; the layout shows that one.
    if (p.selected != added) ::ShowWindow(wnd, SW_HIDE);
    return added;
}

void PelmoraTabCtrl::DeleteAllItems() {
    Private& p = *priv_;
    p.CancelItemDrag();
    p.itemDrag.item = nullptr;
    // The flyout gives its window back before the records go.
    CloseFlyout();
    p.items.clear();
    ++p.itemsSerial;
    p.selected = nullptr;
    p.lastStripe = nullptr;
    p.firstStripe = nullptr;
    // A later record may reuse a freed address; a stale hover or press must not name it.
    if (p.hover.IsItem()) p.hover = nullptr;
    if (p.pushed.IsItem()) p.pushed = nullptr;
    if (p.focusElement.IsItem()) p.focusElement = nullptr;
    p.AccessibleChanged();
}

int PelmoraTabCtrl::GetItemCount() const { return static_cast<int>(priv_->items.size()); }

PelmoraTabCtrl::Item* PelmoraTabCtrl::GetItem(unsigned index) const {
    const auto& items = priv_->items;
    return index < items.size() ? items[index].get() : nullptr;
}

std::string PelmoraTabCtrl::GetItemText(const Item* item) const {
    return item ? item->text : std::string();
}

int PelmoraTabCtrl::GetItemIndex(const Item* item) const {
    const auto& items = priv_->items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item) return static_cast<int>(i);
    return -1;
}

int PelmoraTabCtrl::GetVisibleItemIndex(const Item* item) const {
    int visibleBefore = 0;
    for (const auto& it : priv_->items) {
        if (it.get() == item) return it->visible ? visibleBefore : -1;
        if (it->visible) ++visibleBefore;
    }
    return -1;
}

PelmoraTabCtrl::Item* PelmoraTabCtrl::FindItemByWindowId(int id) const {
    for (const auto& it : priv_->items)
        if (::IsWindow(it->wnd) && ::GetDlgCtrlID(it->wnd) == id) return it.get();
    return nullptr;
}

PelmoraTabCtrl::Item* PelmoraTabCtrl::GetFirstSelectableItem() const {
    for (const auto& it : priv_->items)
        if (it->visible && !it->disabled) return it.get();
    return nullptr;
}

void PelmoraTabCtrl::SelectItem(Item* item) {
    Private& p = *priv_;
    if (!item || item == p.selected || !item->visible || item->disabled) return;
    if (GetItemIndex(item) < 0) return;
    // Collapsed, there is no windows area: the window stays hidden, the band shows the text.
    const RECT& r = p.windowsRect;
    if (!p.collapsed) {
        ::MoveWindow(item->wnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        ::ShowWindow(item->wnd, SW_SHOW);
    } else {
        CloseFlyout();
        InvalidateRect(&p.bandRect, FALSE);
    }
    if (p.selected) ::ShowWindow(p.selected->wnd, SW_HIDE);
    // The old and the new item change looks, the caption its text; the windows area is
    // the new window's.
    p.InvalidateElement(p.selected);
    p.selected = item;
    p.InvalidateElement(item);
    if (p.showCaption) InvalidateRect(&p.captionRect, FALSE);
    p.AccessibleChanged();
}

bool PelmoraTabCtrl::SetItemOrder(const std::vector<Item*>& order) {
    auto& items = priv_->items;
    priv_->CancelItemDrag();
    if (order.size() != items.size()) return false;
    try {
        // A permutation has exactly the current records, each once: compare sorted copies.
        std::vector<Item*> wanted(order);
        std::vector<Item*> current;
        current.reserve(items.size());
        for (const auto& it : items) current.push_back(it.get());
        std::sort(wanted.begin(), wanted.end());
        std::sort(current.begin(), current.end());
        if (wanted != current) return false;

        // `order` holds exactly the owned records, so ownership can pass over wholesale:
        // searching each record's old slot would make a reorder quadratic in the count.
        // Nothing below can throw once the new list has its room.
        std::vector<std::unique_ptr<Item>> reordered;
        reordered.reserve(items.size());
        for (auto& owned : items) static_cast<void>(owned.release());
        for (Item* item : order) reordered.emplace_back(item);
        items = std::move(reordered);
        ++priv_->itemsSerial;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
