// Reordering: the drag that moves an item to a new place, the keyboard's one-place moves
// and the one move both end in.
//
// A press on an item arms a drag; a move past the desktop's drag threshold starts it, and
// from then on the list stays untouched until the drop. The places (slots) are the visible
// items' rectangles at the start, stripes first: slot k shows the item a drop at the
// current target would put there, so the other items make room, and the target slot shows
// the insertion mark. Every pointer move costs the same whatever the item count: the slot
// under the pointer is a binary search over rectangles in order, and only the picture's old
// and new places and the slots whose item changed are repainted.
//
//   phase      event                                    actions                                 new phase
//   --------   --------------------------------------   -------------------------------------   ---------
//   idle       left press on an item, reordering on      remember item and point                  armed
//   armed      move within the threshold                 as without reordering                    armed
//   armed      move beyond it                            pushed and hover off, "move" pointer     dragging
//   armed      release, capture loss                     as without reordering                    idle
//   dragging   move                                      target under the pointer, MoveAbility    dragging
//   dragging   release inside, allowed, a new place      release capture; the move                idle
//   dragging   release elsewhere, Escape, right press,   release capture; repaint                 idle
//              capture loss, Update, list changes

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlAccessible.h"
#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"
#include "platform/gfx/SysColors.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace {

using Item = PelmoraTabCtrl::Item;

// The first index of [lo, hi) for which `before` no longer holds (hi when it holds for all):
// the places along a row or column are in order, so a binary search finds them.
template <class Before>
int FirstNotBefore(int lo, int hi, Before before) {
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool Held(int vk) { return ::GetKeyState(vk) < 0; }

RECT Union(const RECT& a, const RECT& b) {
    RECT u{};
    ::UnionRect(&u, &a, &b);
    return u;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The control's own looks when the Draw object brings none: the room in the window colour
// with a bar across (along a stripe, upright in a button) in the highlight colour, and a
// highlight frame around the picture.
void DefaultDropPlace(CDC& dc, const Item& item, const RECT& r) {
    dc.FillSolidRect(&r, ::GetSysColor(COLOR_WINDOW));
    RECT mark = r;
    if (item.inButtonBar) {
        const int x = r.left + Width(r) / 2;
        mark = RECT{x - 1, r.top + 3, x + 1, r.bottom - 3};
    } else {
        const int y = r.top + Height(r) / 2;
        mark = RECT{r.left + 4, y - 1, r.right - 4, y + 1};
    }
    if (!::IsRectEmpty(&mark)) dc.FillSolidRect(&mark, ::GetSysColor(COLOR_HIGHLIGHT));
}

void DefaultDragPicture(CDC& dc, const RECT& r) {
    const COLORREF c = ::GetSysColor(COLOR_HIGHLIGHT);
    dc.Draw3dRect(&r, c, c);
}

} // namespace

// --- The drag ---

void PelmoraTabCtrl::Private::ArmItemDrag(HitResult element, POINT pt) {
    if (!reorder || collapsed || itemDrag.phase == ItemDrag::Phase::Dragging) return;
    Item* const item = element.GetItem();
    if (!item) return;
    itemDrag.phase = ItemDrag::Phase::Armed;
    itemDrag.item = item;
    itemDrag.press = pt;
}

Item* PelmoraTabCtrl::Private::DragSlotItem(int slot) const {
    const ItemDrag& d = itemDrag;
    if (slot == d.target) return d.item;
    // The others keep their order around the dragged item's old and new places.
    const int rest = slot < d.target ? slot : slot - 1;
    return d.visible[static_cast<std::size_t>(rest >= d.from ? rest + 1 : rest)];
}

int PelmoraTabCtrl::Private::DragSlotAt(POINT pt) const {
    const ItemDrag& d = itemDrag;
    const int all = static_cast<int>(d.visible.size());
    const auto rectOf = [&](int slot) -> const RECT& { return d.visible[static_cast<std::size_t>(slot)]->rect; };
    if (d.stripes > 0 && ::PtInRect(&stripesRect, pt)) {
        // The first stripe reaching below the pointer; rows past the last belong to it.
        const int k = FirstNotBefore(0, d.stripes, [&](int s) { return rectOf(s).bottom <= pt.y; });
        return std::min(k, d.stripes - 1);
    }
    const bool overBar = ::PtInRect(&buttonBarRect, pt) || ::PtInRect(&menuButtonRect, pt);
    if (all > d.stripes && overBar) {
        // Buttons run left to right (aligned right) or right to left: the one whose left
        // edge is the last at or before the pointer as the bar is walked from its first end.
        if (buttonsAlign == ButtonsAlignLeft) {
            const int k = FirstNotBefore(d.stripes, all, [&](int s) { return rectOf(s).left > pt.x; });
            return std::min(k, all - 1);
        }
        const int k = FirstNotBefore(d.stripes, all, [&](int s) { return rectOf(s).left <= pt.x; });
        return std::max(k - 1, d.stripes);
    }
    return d.target;
}

void PelmoraTabCtrl::Private::SetItemDragCursor() const {
    ::SetCursor(::LoadCursor(nullptr, itemDrag.forbidden ? IDC_NO : IDC_SIZEALL));
}

bool PelmoraTabCtrl::Private::ItemDragMove(POINT pt) {
    ItemDrag& d = itemDrag;
    if (d.phase == ItemDrag::Phase::Idle) return false;
    if (d.phase == ItemDrag::Phase::Armed) {
        if (::GetCapture() != ctrl->GetSafeHwnd()) {
            d.phase = ItemDrag::Phase::Idle;
            return false;
        }
        if (std::abs(pt.x - d.press.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(pt.y - d.press.y) <= ::GetSystemMetrics(SM_CYDRAG))
            return false;
        // The drag starts: the list as it is now gives the places.
        d.visible.clear();
        d.from = -1;
        for (const auto& owned : items) {
            if (!owned->visible) continue;
            if (owned.get() == d.item) d.from = static_cast<int>(d.visible.size());
            d.visible.push_back(owned.get());
        }
        if (d.from < 0) {
            d.phase = ItemDrag::Phase::Idle;
            return false;
        }
        d.stripes = ctrl->GetStripeCount();
        d.target = d.from;
        d.forbidden = false;
        d.grab = POINT{d.press.x - d.item->rect.left, d.press.y - d.item->rect.top};
        d.picture = d.item->rect;
        d.pictureDC.DeleteDC();
        d.pictureBitmap.DeleteObject();
        d.phase = ItemDrag::Phase::Dragging;
        // Neither the press nor the hover shows while dragging.
        if (hoverTimer != 0) ctrl->KillTimer(hoverTimer);
        hoverTimer = 0;
        pushed = nullptr;
        hover = nullptr;
        ctrl->InvalidateRect(nullptr, FALSE);
    }

    RECT client{};
    ctrl->GetClientRect(&client);
    const RECT oldPicture = d.picture;
    d.picture = RECT{pt.x - d.grab.x, pt.y - d.grab.y, pt.x - d.grab.x + Width(d.item->rect),
                     pt.y - d.grab.y + Height(d.item->rect)};
    ctrl->InvalidateRect(&oldPicture, FALSE);
    ctrl->InvalidateRect(&d.picture, FALSE);

    const int oldTarget = d.target;
    const int target = DragSlotAt(pt);
    if (target != oldTarget) {
        d.target = target;
        // The slots between the old and the new target show other items now.
        const int lo = std::min(oldTarget, target);
        const int hi = std::max(oldTarget, target);
        const auto rectOf = [&](int slot) -> const RECT& { return d.visible[static_cast<std::size_t>(slot)]->rect; };
        if (lo < d.stripes) {
            const RECT r = Union(rectOf(lo), rectOf(std::min(hi, d.stripes - 1)));
            ctrl->InvalidateRect(&r, FALSE);
        }
        if (hi >= d.stripes) {
            // The bar whole: a button's separator may belong to its neighbour's looks.
            RECT r = Union(rectOf(std::max(lo, d.stripes)), rectOf(hi));
            r.top = buttonBarRect.top;
            r.bottom = buttonBarRect.bottom;
            ::InflateRect(&r, 1, 0);
            ctrl->InvalidateRect(&r, FALSE);
        }
    }
    bool forbidden = !::PtInRect(&client, pt);
    if (!forbidden && target != d.from && (target != oldTarget || d.forbidden)) {
        if (auto* veto = dynamic_cast<MoveAbility*>(ability)) {
            const HWND self = ctrl->GetSafeHwnd();
            Item* const item = d.item;
            const bool allowed = veto->CanMoveItem(ctrl, item, target);
            // The owner may have closed the control or ended the drag in its answer.
            if (!::IsWindow(self) || !ItemDragging() || d.item != item) return true;
            forbidden = !allowed;
        }
    } else if (!forbidden && target == oldTarget && target != d.from) {
        forbidden = d.forbidden;
    }
    d.forbidden = forbidden;
    SetItemDragCursor();
    return true;
}

bool PelmoraTabCtrl::Private::ItemDragRelease(POINT pt) {
    ItemDrag& d = itemDrag;
    if (d.phase == ItemDrag::Phase::Armed) {
        d.phase = ItemDrag::Phase::Idle;
        // The press on a disabled item took the capture without pressing anything.
        if (!pushed && ::GetCapture() == ctrl->GetSafeHwnd()) ::ReleaseCapture();
    }
    if (d.phase != ItemDrag::Phase::Dragging) return false;
    // The last move's answer holds for the drop; a release elsewhere than the last move
    // looks again.
    if (pt.x - d.grab.x != d.picture.left || pt.y - d.grab.y != d.picture.top) {
        if (!ItemDragMove(pt) || !ItemDragging()) return true;
    }
    Item* const item = d.item;
    const int target = d.target;
    const bool drop = !d.forbidden && target != d.from;
    CancelItemDrag();
    if (drop) MoveItemTo(item, target, true);
    return true;
}

void PelmoraTabCtrl::Private::CancelItemDrag() {
    ItemDrag& d = itemDrag;
    const bool dragging = d.phase == ItemDrag::Phase::Dragging;
    d.phase = ItemDrag::Phase::Idle;
    if (!dragging) return;
    d.visible.clear();
    d.pictureDC.DeleteDC();
    d.pictureBitmap.DeleteObject();
    const HWND self = ctrl->GetSafeHwnd();
    if (self && ::GetCapture() == self) ::ReleaseCapture();
    if (::IsWindow(self)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        ctrl->InvalidateRect(nullptr, FALSE);
    }
}

// --- The move ---

bool PelmoraTabCtrl::MoveItem(Item* item, int position) {
    return priv_->MoveItemTo(item, position, false);
}

bool PelmoraTabCtrl::Private::MoveItemTo(Item* item, int position, bool asked) {
    if (!item || ctrl->GetItemIndex(item) < 0) return false;
    const int from = ctrl->GetVisibleItemIndex(item);
    const int all = static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& i) { return i->visible; }));
    if (from < 0 || position < 0 || position >= all || position == from) return false;
    const HWND self = ctrl->GetSafeHwnd();
    if (!asked) {
        if (auto* veto = dynamic_cast<MoveAbility*>(ability)) {
            const bool allowed = veto->CanMoveItem(ctrl, item, position);
            if (self && !::IsWindow(self)) return false;
            // The answer may have run a modal loop: move only what is still as it was asked.
            if (!allowed || ctrl->GetVisibleItemIndex(item) != from) return false;
        }
    }
    if (ItemDragging()) CancelItemDrag();

    const int stripes = ctrl->GetStripeCount();
    const auto at = std::find_if(items.begin(), items.end(), [&](const auto& owned) { return owned.get() == item; });
    std::unique_ptr<Item> moving = std::move(*at);
    items.erase(at);
    // Right after the visible item that will precede it, or before the first visible one:
    // the hidden items stay where they were among the others.
    auto place = items.begin();
    if (position == 0) {
        place = std::find_if(items.begin(), items.end(), [](const auto& owned) { return owned->visible; });
    } else {
        int seen = 0;
        for (auto it = items.begin(); it != items.end(); ++it) {
            if ((*it)->visible && ++seen == position) {
                place = it + 1;
                break;
            }
        }
    }
    // The erase left the room: the insertion cannot allocate.
    items.insert(place, std::move(moving));
    ctrl->SetStripeCount(stripes);
    focusElement = FocusElement();
    movingItem = item;
    Recalc();
    movingItem = nullptr;
    ctrl->InvalidateRect(nullptr, FALSE);
    if (accessible) accessible->Moved(item);
    if (auto* told = dynamic_cast<MoveNotify*>(notify)) told->OnItemMoved(ctrl, item, from);
    return (!self || ::IsWindow(self)) && ctrl->GetVisibleItemIndex(item) == position;
}

bool PelmoraTabCtrl::Private::MoveItemByKey(UINT key) {
    if (!reorder || !Held(VK_SHIFT)) return false;
    if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT) return false;
    Item* const item = FocusElement().GetItem();
    if (!item) return true;
    const int from = ctrl->GetVisibleItemIndex(item);
    int step = 0;
    if (!item->inButtonBar) {
        if (key == VK_UP) step = -1;
        if (key == VK_DOWN) step = 1;
    } else if (key == VK_LEFT || key == VK_RIGHT) {
        // As the bar is seen: the first button is leftmost when they align right (rightmost
        // in a mirrored pane, where the keys trade places).
        const bool towardsFirst = (LogicalKey(key) == VK_LEFT) == (buttonsAlign == ButtonsAlignRight);
        step = towardsFirst ? -1 : 1;
    }
    if (step != 0) MoveItemTo(item, from + step, false);
    return true;
}

// --- Painting ---

void PelmoraTabCtrl::Private::PaintItemDragStripes(CDC& dc, const RECT& area, const Item* unseparated) {
    ItemDrag& d = itemDrag;
    auto* const look = dynamic_cast<MoveDraw*>(draw);
    CRgn& clip = PaintClip();
    const auto rectOf = [&](int slot) { return d.visible[static_cast<std::size_t>(slot)]->rect; };
    const auto reaches = [&](const RECT& r) {
        RECT common;
        return ::IntersectRect(&common, &r, &area) != FALSE;
    };
    // One slot: the target's room, or the item the drop leaves there, drawn as a stripe or
    // a button at the slot's rectangle and put back as it was.
    const auto paintSlot = [&](int slot, bool stripe) {
        const RECT r = rectOf(slot);
        Item* const shown = DragSlotItem(slot);
        const RECT kept = shown->rect;
        const bool keptBar = shown->inButtonBar;
        shown->rect = r;
        shown->inButtonBar = !stripe;
        if (slot == d.target) {
            if (look)
                look->DrawDropPlace(ctrl, &dc, shown, &r);
            else
                DefaultDropPlace(dc, *shown, r);
        } else if (stripe) {
            draw->DrawStripe(ctrl, &dc, shown, d.visible[static_cast<std::size_t>(slot)] != unseparated);
        } else {
            draw->DrawButton(ctrl, &dc, shown);
        }
        shown->rect = kept;
        shown->inButtonBar = keptBar;
    };

    // The stripes, top to bottom: from the first reaching below the area's top.
    for (int s = FirstNotBefore(0, d.stripes, [&](int k) { return rectOf(k).bottom <= area.top; });
         s < d.stripes && rectOf(s).top < area.bottom; ++s) {
        const RECT r = rectOf(s);
        if (!reaches(r)) continue;
        clip.SetRectRgn(&r);
        dc.SelectClipRgn(&clip, RGN_COPY);
        paintSlot(s, true);
    }
}

void PelmoraTabCtrl::Private::PaintItemDragButtons(CDC& dc, const RECT& barShown) {
    ItemDrag& d = itemDrag;
    const int all = static_cast<int>(d.visible.size());
    auto* const look = dynamic_cast<MoveDraw*>(draw);
    const auto rectOf = [&](int slot) { return d.visible[static_cast<std::size_t>(slot)]->rect; };
    // A button's separator sits on its left edge: even one of no width reaches a pixel.
    const auto reach = [&](int slot) {
        RECT r = rectOf(slot);
        r.right = std::max(r.right, r.left + 1);
        return r;
    };
    int begin = d.stripes;
    int end = all;
    if (buttonsAlign == ButtonsAlignLeft) {
        begin = FirstNotBefore(d.stripes, all, [&](int k) { return rectOf(k).left >= barShown.right; });
        end = FirstNotBefore(begin, all, [&](int k) { return reach(k).right > barShown.left; });
    } else {
        begin = FirstNotBefore(d.stripes, all, [&](int k) { return reach(k).right <= barShown.left; });
        end = FirstNotBefore(begin, all, [&](int k) { return rectOf(k).left < barShown.right; });
    }
    for (int slot = begin; slot < end; ++slot) {
        const RECT r = rectOf(slot);
        Item* const shown = DragSlotItem(slot);
        const RECT kept = shown->rect;
        const bool keptBar = shown->inButtonBar;
        shown->rect = r;
        shown->inButtonBar = true;
        if (slot == d.target) {
            if (look)
                look->DrawDropPlace(ctrl, &dc, shown, &r);
            else
                DefaultDropPlace(dc, *shown, r);
        } else {
            draw->DrawButton(ctrl, &dc, shown);
        }
        shown->rect = kept;
        shown->inButtonBar = keptBar;
    }
}

void PelmoraTabCtrl::Private::PaintItemDragPicture(CDC& dc, const RECT& area) {
    ItemDrag& d = itemDrag;
    RECT shown{};
    if (!::IntersectRect(&shown, &d.picture, &area)) return;
    Item* const item = d.item;
    const int w = Width(item->rect);
    const int h = Height(item->rect);
    if (w <= 0 || h <= 0) return;
    if (!d.pictureDC.GetSafeHdc()) {
        // The item as it looks now, drawn once into its own image.
        if (!d.pictureDC.CreateCompatibleDC(&dc)) return;
        if (!d.pictureBitmap.CreateCompatibleBitmap(&dc, w, h)) {
            d.pictureDC.DeleteDC();
            return;
        }
        d.pictureDC.SelectObject(&d.pictureBitmap);
        d.pictureDC.SetBkMode(TRANSPARENT);
        CFont& font = item->inButtonBar ? buttonFont : stripeFont;
        if (font.GetSafeHandle()) d.pictureDC.SelectObject(&font);
        const RECT kept = item->rect;
        const RECT local{0, 0, w, h};
        item->rect = local;
        draw->DrawBegin(ctrl, &d.pictureDC);
        if (item->inButtonBar)
            draw->DrawButton(ctrl, &d.pictureDC, item);
        else
            draw->DrawStripe(ctrl, &d.pictureDC, item, true);
        if (auto* look = dynamic_cast<MoveDraw*>(draw))
            look->DrawDragPicture(ctrl, &d.pictureDC, item, &local);
        else
            DefaultDragPicture(d.pictureDC, local);
        draw->DrawEnd(ctrl, &d.pictureDC);
        item->rect = kept;
    }
    cairo_surface_t* picture = d.pictureDC.GetTargetSurface();
    cairo_t* cr = dc.GetCairoContext();
    if (!picture || !cr) return;
    cairo_save(cr);
    cairo_rectangle(cr, shown.left, shown.top, Width(shown), Height(shown));
    cairo_clip(cr);
    // The picture holds the item's pixels as they are shown (mirrored, in a mirrored pane):
    // it is laid on as a copy, not through the context's mirror.
    const double x = dc.UnmirrorCairoContext(cr, d.picture.left, Width(d.picture));
    cairo_set_source_surface(cr, picture, x, d.picture.top);
    cairo_paint_with_alpha(cr, 0.6);
    cairo_restore(cr);
}
