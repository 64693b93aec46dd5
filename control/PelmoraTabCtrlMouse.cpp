// Mouse interaction: hover and press tracking, click selection, the menu button, the
// right-button notification and the splitter (drag and double click).
//
// The splitter answers the non-client hit test with its own code, so over it the
// window gets non-client presses and no client hover, except while the control holds
// the capture. State is (pushed, hover); the hover timer runs while hover was set by
// a move and not yet cleared.
//
//   state                    event                               actions                                  new state
//   ----------------------   ---------------------------------   --------------------------------------   ------------------------
//   any                      NC hit test over splitterRect       return HitSplitterCode                   unchanged
//   any                      set cursor, HitSplitterCode, active splitter (or system N-S) cursor         unchanged
//   any                      NC left press, HitSplitterCode, active  record drag start; capture           pushed = splitter
//   any                      NC double click, HitSplitterCode, active  all stripes if any button, else
//                                                                all buttons; Recalc; invalidate          unchanged
//   pushed splitter          move                                drag step from the drag start            unchanged
//   pushed != splitter,      move over element e                 hover = e; invalidate; start timer       hover = e, timer running
//     hover none
//   pushed != splitter,      move over element e != h            hover = e; invalidate                    hover = e
//     hover h
//   pushed != splitter       move over the same element/nothing  -                                        unchanged
//   hover set                tick, cursor over nothing/splitter  stop timer; invalidate                   hover none
//   hover set                tick, cursor over an element        -                                        unchanged
//   any                      left press on element e             focus rule; invalidate; capture          pushed = e
//   any                      left press on nothing               focus rule                               unchanged
//   pushed menu button       left release over it                release capture; OnMenuButtonClicked;
//                                                                invalidate                               pushed none, hover none
//   pushed item i,           left release over i                 release capture; CanSelect; SelectItem,
//     i not selected                                             focus, OnSelect; invalidate              pushed none, hover none
//   pushed e (any other)     left release                        release capture; invalidate              pushed none, hover none
//   pushed none              left release                        -                                        unchanged
//   any                      middle or right press               focus rule                               unchanged
//   any                      right release in the client area    OnRightButtonUp                          unchanged
//   any                      capture goes elsewhere or to none   stop timer; invalidate                   pushed none, hover none
//   any                      capture comes to the control        -                                        unchanged
//
// With reordering on, a left press on an item also arms a reorder drag, which takes the
// moves and the release once past the drag threshold (PelmoraTabCtrlReorder.cpp); a press
// on a disabled item then takes the capture without pressing anything.
//
// Releasing the capture delivers the capture-changed message inside ReleaseCapture;
// the left-release handler relies on that reset happening before its action.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"
#include "control/SplitterDragStep.h"

#include "platform/core/WindowApi.h"

#include <utility>

namespace {

constexpr UINT HitSplitterCode = 0xFFF0;
constexpr UINT HoverPollMs = 10;

// Any press keeps the keyboard focus on the selected item's window; with no item to
// select, the control takes the focus itself.
void GiveFocusToSelected(const PelmoraTabCtrl::Private& p) {
    const PelmoraTabCtrl::Item* s = p.selected;
    const HWND target = s && s->visible && !s->disabled ? s->wnd : p.ctrl->GetSafeHwnd();
    if (::GetFocus() != target) ::SetFocus(target);
}

// The elements whose looks depend on the press: the held one, the hovered one and the
// selected item.
void InvalidateInteraction(PelmoraTabCtrl::Private& p) {
    p.InvalidateElement(p.pushed);
    p.InvalidateElement(p.hover);
    p.InvalidateElement(p.selected);
}

} // namespace

LRESULT PelmoraTabCtrl::OnNcHitTest(CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    if (PtInRect(&priv_->splitterRect, client)) return HitSplitterCode;
    return CWnd::OnNcHitTest(point);
}

BOOL PelmoraTabCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    Private& p = *priv_;
    if (p.ItemDragging()) {
        p.SetItemDragCursor();
        return TRUE;
    }
    if (p.activeSplitter && LOWORD(hitTest) == HitSplitterCode) {
        ::SetCursor(p.splitterCursor ? p.splitterCursor : ::LoadCursor(nullptr, IDC_SIZENS));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void PelmoraTabCtrl::OnNcLButtonDown(UINT hitTest, CPoint point) {
    Private& p = *priv_;
    if (p.activeSplitter && hitTest == HitSplitterCode) {
        CPoint client = point;
        ScreenToClient(&client);
        p.dragStartPoint = client;
        p.dragStartStripeCount = GetStripeCount();
        p.pushed = HitSplitter;
        SetCapture();
    }
    CWnd::OnNcLButtonDown(hitTest, point);
}

void PelmoraTabCtrl::OnNcLButtonDblClk(UINT hitTest, CPoint point) {
    Private& p = *priv_;
    if (p.activeSplitter && hitTest == HitSplitterCode) {
        SetStripeCount(GetButtonCount() > 0 ? GetStripeCount() + GetButtonCount() : 0);
        p.Recalc();
        InvalidateRect(nullptr, FALSE);
    }
    CWnd::OnNcLButtonDblClk(hitTest, point);
}

void PelmoraTabCtrl::OnMouseMove(UINT flags, CPoint point) {
    Private& p = *priv_;
    if (p.pushed == HitSplitter) {
        p.DragSplitter(p.dragStartPoint.y, p.dragStartStripeCount, point.y);
    } else if (p.ItemDragMove(point)) {
        // A reorder drag took the move; its pointer shows no hover.
    } else {
        const HitResult e = HitTest(point);
        if (e) {
            const bool wasNone = p.hover.IsNone();
            if (e != p.hover) {
                p.InvalidateElement(p.hover);
                p.hover = e;
                p.InvalidateElement(e);
            }
            if (wasNone) p.hoverTimer = SetTimer(HoverTimerId, HoverPollMs, nullptr);
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void PelmoraTabCtrl::OnTimer(UINT_PTR id) {
    Private& p = *priv_;
    // The poll is geometric: a window lying over the control does not end the hover.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const HitResult e = HitTest(cursor);
    if (e.IsNone() || e == HitSplitter) {
        if (p.hoverTimer != 0) KillTimer(p.hoverTimer);
        p.hoverTimer = 0;
        p.InvalidateElement(p.hover);
        p.hover = nullptr;
    }
    CWnd::OnTimer(id);
}

void PelmoraTabCtrl::OnLButtonDown(UINT flags, CPoint point) {
    Private& p = *priv_;
    GiveFocusToSelected(p);
    const HitResult e = HitTest(point);
    if (e) {
        // While something is held down the selected and the hovered element change looks too.
        p.InvalidateElement(p.pushed);
        p.pushed = e;
        InvalidateInteraction(p);
        SetCapture();
        p.ArmItemDrag(e, point);
    } else if (Item* off = p.reorder ? GetItemFromPoint(point) : nullptr) {
        // A disabled item cannot be pressed, but it can be moved.
        SetCapture();
        p.ArmItemDrag(off, point);
    }
    CWnd::OnLButtonDown(flags, point);
}

void PelmoraTabCtrl::OnLButtonUp(UINT flags, CPoint point) {
    Private& p = *priv_;
    const HWND self = GetSafeHwnd();
    if (p.ItemDragRelease(point)) {
        if (::IsWindow(self)) CWnd::OnLButtonUp(flags, point);
        return;
    }
    if (p.pushed) {
        const HitResult e = HitTest(point);
        Item* const item = e.GetItem();
        const bool act = e == p.pushed && e != HitSplitter &&
                         (e == HitMenuButton || item != p.selected || p.IsCollapseElement(e));
        // The looks of what was held, hovered and selected change with the release.
        InvalidateInteraction(p);
        p.pushed = nullptr;
        // Delivers the capture loss at once, which clears hover and stops the timer.
        ::ReleaseCapture();
        // The owner may close the control from any of its callbacks (a dialog ending, for
        // one): once the window is gone nothing here may be touched again.
        if (act && !p.Activate(e)) return;
        InvalidateInteraction(p);
    }
    CWnd::OnLButtonUp(flags, point);
}

void PelmoraTabCtrl::OnMButtonDown(UINT flags, CPoint point) {
    GiveFocusToSelected(*priv_);
    CWnd::OnMButtonDown(flags, point);
}

void PelmoraTabCtrl::OnRButtonDown(UINT flags, CPoint point) {
    if (priv_->ItemDragging()) {
        // Ends the drag; its release is no right click.
        priv_->CancelItemDrag();
        priv_->itemDrag.swallowRightUp = true;
    }
    GiveFocusToSelected(*priv_);
    CWnd::OnRButtonDown(flags, point);
}

void PelmoraTabCtrl::OnRButtonUp(UINT flags, CPoint point) {
    const HWND self = GetSafeHwnd();
    if (std::exchange(priv_->itemDrag.swallowRightUp, false)) {
        CWnd::OnRButtonUp(flags, point);
        return;
    }
    if (priv_->notify) priv_->notify->OnRightButtonUp(this, point);
    if (!::IsWindow(self)) return;
    CWnd::OnRButtonUp(flags, point);
}

void PelmoraTabCtrl::OnCaptureChanged(CWnd* wnd) {
    Private& p = *priv_;
    if (!wnd || wnd->GetSafeHwnd() != GetSafeHwnd()) {
        p.CancelItemDrag();
        if (p.hoverTimer != 0) KillTimer(p.hoverTimer);
        p.hoverTimer = 0;
        InvalidateInteraction(p);
        p.hover = nullptr;
        p.pushed = nullptr;
    }
    CWnd::OnCaptureChanged(wnd);
}

bool PelmoraTabCtrl::Private::Activate(HitResult element) {
    // The owner may close the control from any of its callbacks (a dialog ending, for
    // one): once the window is gone nothing here may be touched again.
    if (IsCollapseElement(element)) return ActivateCollapsed(element);
    const HWND self = ctrl->GetSafeHwnd();
    if (element == HitMenuButton) {
        if (notify) notify->OnMenuButtonClicked(ctrl, &menuButtonRect);
    } else if (Item* const item = element.GetItem()) {
        const bool allowed = !ability || ability->CanSelect(ctrl, item);
        if (!::IsWindow(self)) return false;
        // The owner's answer may have run a modal loop; select only what is still ours.
        if (allowed && ctrl->GetItemIndex(item) >= 0) {
            ctrl->SelectItem(item);
            if (selected == item) {
                ::SetFocus(item->wnd);
                if (notify) notify->OnSelect(ctrl);
            }
        }
    }
    return ::IsWindow(self) != FALSE;
}

bool PelmoraTabCtrl::Private::SplitterBelowStripes() const {
    return layout == ButtonsStripesSplitterWindows || layout == StripesButtonsSplitterWindows;
}

void PelmoraTabCtrl::Private::StepSplitter(int startStripeCount, int items) {
    const int now = ctrl->GetStripeCount();
    const auto emptyBar = (!showMenuButton && hideEmptyButtonBar) ? SplitterDragStep::EmptyBar::Hidden
                                                                  : SplitterDragStep::EmptyBar::Kept;
    const int target = SplitterDragStep::StripeCountAfter(startStripeCount, items, emptyBar, now + ctrl->GetButtonCount());
    if (target == now) return;
    ctrl->SetStripeCount(target);
    Recalc();
    ctrl->InvalidateRect(nullptr, FALSE);
}

void PelmoraTabCtrl::Private::DragSplitter(int startY, int startStripeCount, int currentY) {
    SplitterDragStep::Input in;
    in.startY = startY;
    in.currentY = currentY;
    in.stripeHeight = recalc->GetStripeHeight(ctrl, this);
    in.side = SplitterBelowStripes() ? SplitterDragStep::SplitterSide::BelowStripes
                                     : SplitterDragStep::SplitterSide::AboveStripes;
    if (const auto items = SplitterDragStep::ItemsFromPointer(in)) StepSplitter(startStripeCount, *items);
}
