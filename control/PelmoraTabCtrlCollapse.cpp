// Collapsing: the collapse button, the narrow bar the pane becomes, its paint, its clicks,
// its keys and its tooltips. None of it runs while collapsing is switched off.
//
// The collapsed bar, from the edge where the caption is (the top when it is hidden): the
// collapse button (caption height, or button height without a caption), the band, the
// buttons that fit (button height each, display order), the menu button at the far end.
// The band takes the rest, at least one button's height when there is room for it, so the
// buttons stay where they are when the selection changes.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlCollapseDraw.h"
#include "control/PelmoraTabCtrlCollapseNotify.h"
#include "control/PelmoraTabCtrlFlyout.h"
#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"
#include "platform/gfx/SysColors.h"
#include "platform/image/Graphics.h"
#include "platform/widgets/CMenu.h"
#include "platform/widgets/CToolTipCtrl.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace {

using Wide = std::int64_t;
using HitResult = PelmoraTabCtrl::HitResult;

// Layout sums are done in 64 bits and brought back here, so extreme sizes stop at the limit
// instead of wrapping: 2147483640 + 20 becomes 2147483647.
LONG Narrow(Wide v) {
    return static_cast<LONG>(std::clamp<Wide>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Rectangles that merely touch, or that are empty, have no common area and do not count.
bool Reaches(const RECT& r, const RECT& area) {
    RECT common;
    return ::IntersectRect(&common, &r, &area) != FALSE;
}

// The client area less the border, if one is shown; the collapsed layout and its painting both
// start from it, so they agree on the edges.
RECT InsideBorder(PelmoraTabCtrl::Private& p) {
    RECT inner{};
    ::GetClientRect(p.ctrl->GetSafeHwnd(), &inner);
    if (p.showBorder) {
        const int border = p.recalc->GetBorderWidth(p.ctrl, &p);
        if (border > 0) ::InflateRect(&inner, -border, -border);
    }
    // A border wider than half the pane would turn the rectangle inside out. With a width of 10
    // and a border of 8 the edges become 8 and 2, and the right one is raised to 8, leaving an
    // empty rectangle.
    if (inner.right < inner.left) inner.right = inner.left;
    if (inner.bottom < inner.top) inner.bottom = inner.top;
    return inner;
}

// The ids of the overflow menu's entries: the item's place in that menu plus this.
constexpr UINT OverflowCommandBase = 1;

} // namespace

// --- Options and requests ---

void PelmoraTabCtrl::SetCollapsible(bool on) {
    Private& p = *priv_;
    // Expands while collapsible is still set, because SetCollapsed refuses to do anything once it
    // is off.
    if (!on && p.collapsed) SetCollapsed(false);
    p.collapsible = on;
    // Empty rectangles keep the button and the band from being painted. Switching on just sets the
    // flag; the button gets its place at a later layout.
    if (!on) p.collapseButtonRect = p.bandRect = RECT{};
}
bool PelmoraTabCtrl::GetCollapsible() const { return priv_->collapsible; }

void PelmoraTabCtrl::SetCollapseEdge(CollapseEdge edge) {
    // Other values are ignored, so the layout and the flyout can rely on one of the two edges.
    if (edge == CollapseToLeft || edge == CollapseToRight) priv_->collapseEdge = edge;
}
PelmoraTabCtrl::CollapseEdge PelmoraTabCtrl::GetCollapseEdge() const { return priv_->collapseEdge; }
bool PelmoraTabCtrl::IsCollapsed() const { return priv_->collapsed; }
int PelmoraTabCtrl::GetExpandedWidth() const { return priv_->expandedWidth; }
const RECT& PelmoraTabCtrl::GetCollapseButtonRect() const { return priv_->collapseButtonRect; }
const RECT& PelmoraTabCtrl::GetBandRect() const { return priv_->bandRect; }

// One bar button plus the border on both sides: a border of 1 and a button of 32 give 34. Negative
// measures from the recalc object count as 0, and the sum is capped at the largest int.
int PelmoraTabCtrl::GetCollapsedWidth() const {
    Private& p = *priv_;
    const Wide border = p.showBorder ? std::max(0, p.recalc->GetBorderWidth(const_cast<PelmoraTabCtrl*>(this), &p)) : 0;
    const Wide button = std::max(0, p.recalc->GetButtonWidth(const_cast<PelmoraTabCtrl*>(this), &p));
    return static_cast<int>(std::min<Wide>(2 * border + button, std::numeric_limits<int>::max()));
}

std::vector<PelmoraTabCtrl::Item*> PelmoraTabCtrl::GetOverflowItems() const {
    // Asked only while collapsed, because an empty rectangle means overflow just in that layout.
    return priv_->collapsed ? priv_->BarItems(false) : std::vector<Item*>{};
}

// Changes the state, tells the owner and then lays the pane out if the owner's handler did not.
// False means that nothing changed, or that the window was destroyed while the owner was told.
bool PelmoraTabCtrl::SetCollapsed(bool collapsed) {
    Private& p = *priv_;
    if (!p.collapsible || collapsed == p.collapsed) return false;
    // Copied to a local, so that it can still be tested after the owner's handler has destroyed
    // the control.
    const HWND self = GetSafeHwnd();
    // A drag in progress ends as a capture loss ends it.
    if (self && ::GetCapture() == self) ::ReleaseCapture();
    p.CancelItemDrag();
    CloseFlyout();
    if (collapsed) {
        RECT window{};
        ::GetWindowRect(self, &window);
        // Measured before the owner can resize the pane; it is what the owner is told on
        // expanding, and the flyout's width meanwhile.
        p.expandedWidth = window.right - window.left;
        // The keyboard must not stay in a window that is about to be hidden.
        const HWND focus = ::GetFocus();
        if (p.selected && focus && (focus == p.selected->wnd || ::IsChild(p.selected->wnd, focus))) ::SetFocus(self);
    }
    // Set before the owner is told, so that a resize made inside the handler already lays out the
    // new state.
    p.collapsed = collapsed;
    // Compared after the owner's handler to see whether a layout took place in between, which
    // saves a second one.
    const std::uint64_t before = p.layoutSerial;
    // An owner that does not implement the collapse interface, or no owner at all, gives null here
    // and is simply not told; the pane then collapses within its present size.
    if (auto* told = dynamic_cast<PelmoraTabCtrlCollapseNotify*>(p.notify)) {
        told->OnCollapsedChanged(this, collapsed, collapsed ? GetCollapsedWidth() : p.expandedWidth);
        // After this the object may be gone, so the function leaves without touching a member.
        if (!::IsWindow(self)) return false;
    }
    // The owner's resize laid the pane out already; otherwise it is laid out here, once.
    if (p.layoutSerial == before) p.Recalc();
    InvalidateRect(nullptr, FALSE);
    return true;
}

// --- Layout ---

std::vector<PelmoraTabCtrl::Item*> PelmoraTabCtrl::Private::BarItems(bool onBar) const {
    // The layout marks overflow by an empty rectangle: passing true gives the items that have a
    // place on the bar, false those left for the menu. Both come in display order, and hidden
    // items are in neither.
    std::vector<Item*> out;
    for (const auto& item : items) {
        if (!item->visible) continue;
        if (::IsRectEmpty(&item->rect) != onBar) out.push_back(item.get());
    }
    return out;
}

// Cuts the collapse button out of the expanded pane's caption, or out of the button bar when no
// caption is shown. It has to follow the placing of that row and run once per layout, since every
// call narrows the row again.
void PelmoraTabCtrl::Private::PlaceCollapseButton() {
    bandRect = RECT{};
    const bool atRight = collapseEdge == CollapseToLeft;
    // A reference, so that moving its edge below shrinks the caption or the bar itself and its
    // content stays clear of the button.
    RECT& host = showCaption ? captionRect : buttonBarRect;
    const Wide height = Wide{host.bottom} - host.top;
    const Wide room = std::max<Wide>(0, Wide{host.right} - host.left);
    // Square in the caption, as wide as a menu button in the bar, and no wider than the row.
    const Wide width = std::min<Wide>(room, showCaption ? height : recalc->GetMenuButtonWidth(ctrl, this));
    collapseButtonRect = host;
    if (atRight) {
        // Both rectangles take the same new edge. For a caption from 0 to 200 that is 24 high, the
        // caption ends at 176 and the button covers 176 to 200.
        collapseButtonRect.left = host.right = Narrow(host.right - std::max<Wide>(0, width));
    } else {
        collapseButtonRect.right = host.left = Narrow(host.left + std::max<Wide>(0, width));
    }
}

// Places the collapsed bar from both ends inward: the collapse button, then the menu button, then
// the items against what is left, with the band taking the remainder. It then settles the
// selection and which content windows stay visible.
void PelmoraTabCtrl::Private::RecalcCollapsed() {
    const RECT inner = InsideBorder(*this);
    // The expanded parts become empty, so that no rectangle of the previous layout is left behind.
    captionRect = windowsRect = splitterRect = stripesRect = buttonBarRect = RECT{inner.left, inner.top, inner.left, inner.top};
    const Wide bh = std::max(0, recalc->GetButtonHeight(ctrl, this));
    const Wide head = showCaption ? std::max(0, recalc->GetCaptionHeight(ctrl, this)) : bh;
    Wide top = inner.top;
    Wide bottom = inner.bottom;
    collapseButtonRect = inner;
    if (showCaption && captionAlign == CaptionAlignBottom) {
        // In a pane shorter than the button, the edge stops at the top instead of passing it.
        collapseButtonRect.top = Narrow(std::max(top, bottom - head));
        bottom = collapseButtonRect.top;
    } else {
        collapseButtonRect.bottom = Narrow(std::min(bottom, top + head));
        top = collapseButtonRect.bottom;
    }
    // With no menu button this stays a rectangle without height at the lower end, which painting
    // and keyboard navigation skip.
    menuButtonRect = RECT{inner.left, Narrow(bottom), inner.right, Narrow(bottom)};
    if (showMenuButton) {
        menuButtonRect.top = Narrow(std::max(top, bottom - bh));
        bottom = menuButtonRect.top;
    }

    std::size_t visible = 0;
    for (const auto& item : items) visible += item->visible ? 1 : 0;
    const Wide room = bottom - top;
    const Wide bandMin = std::min(room, bh);
    // The band's minimum is set aside before counting. With 200 of room, buttons of 32 and 8
    // visible items, (200 - 32) / 32 gives 5 buttons and leaves a band of 40; with 2 items the
    // band gets 136. A button height of 0 fits none and avoids the division.
    const Wide fit = bh > 0 ? (room - bandMin) / bh : 0;
    const Wide shown = std::min<Wide>(static_cast<Wide>(visible), std::max<Wide>(0, fit));
    const Wide band = room - shown * bh;
    bandRect = RECT{inner.left, Narrow(top), inner.right, Narrow(top + band)};

    Wide y = top + band;
    Wide placed = 0;
    for (const auto& item : items) {
        if (!item->visible) continue;
        if (placed < shown) {
            item->rect = RECT{inner.left, Narrow(y), inner.right, Narrow(y + bh)};
            y += bh;
            ++placed;
        } else {
            // The empty rectangle is what BarItems later reads as overflow, so it must be written
            // even though the item is not drawn.
            item->rect = RECT{inner.left, Narrow(bottom), inner.left, Narrow(bottom)};
        }
    }

    // The same selection rule as expanded; the selected window stays hidden while collapsed.
    Item* const old = selected;
    // The selection survives if its item is visible and enabled; otherwise the first selectable
    // item takes over, and there may be none.
    if (!old || !old->visible || old->disabled) selected = ctrl->GetFirstSelectableItem();
    // Set only when the selection moved, so the last step hides the former window without hiding
    // the current one by mistake.
    const HWND oldWnd = old && old != selected ? old->wnd : nullptr;
    const HWND wnd = selected ? selected->wnd : nullptr;
    if (FlyoutOpen() && flyout->Content() != wnd) flyout->Close();
    // The flyout is asked again, because the line above may have closed it. A window still shown
    // in an open flyout must stay visible.
    if (wnd && ::IsWindowVisible(wnd) && !FlyoutOpen()) ::ShowWindow(wnd, SW_HIDE);
    if (oldWnd && ::IsWindowVisible(oldWnd)) ::ShowWindow(oldWnd, SW_HIDE);
}

// --- Paint ---

namespace {

// Null means that no font was selected, so callers put the previous one back only when they got
// one.
CFont* SelectIfAny(CDC& dc, CFont& font) { return font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr; }

// The plain looks, in the system colours, for a Draw object without bar drawing.
void PlainBand(PelmoraTabCtrl& ctrl, CDC& dc, const RECT& rect) {
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_BTNSHADOW));
    if (const PelmoraTabCtrl::Item* s = ctrl.GetSelected()) {
        dc.SetTextColor(::GetSysColor(COLOR_CAPTIONTEXT));
        PelmoraTabCtrlCollapseDraw::DrawTextTopToBottom(&dc, s->text, &rect);
    }
}

void PlainCollapseButton(PelmoraTabCtrl& ctrl, CDC& dc, const RECT& rect) {
    const bool inCaption = ctrl.GetShowCaption();
    const bool hot = ctrl.GetHover() == PelmoraTabCtrl::HitCollapseButton;
    COLORREF back = ::GetSysColor(inCaption ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    if (hot) back = ::GetSysColor(COLOR_3DHIGHLIGHT);
    dc.FillSolidRect(&rect, back);
    // The caption's text colour goes with the dark caption background; under the mouse the
    // background is the highlight colour, so the ink changes with it.
    const COLORREF ink = ::GetSysColor(inCaption && !hot ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT);
    PelmoraTabCtrlCollapseDraw::DrawChevron(&dc, &rect, PelmoraTabCtrlCollapseDraw::ChevronPointsLeft(&ctrl), ink);
}

void PlainBarButton(PelmoraTabCtrl& ctrl, CDC& dc, PelmoraTabCtrl::Item& item) {
    // The selected item and the one under the mouse look alike here.
    const bool lit = ctrl.GetSelected() == &item || ctrl.GetHover().GetItem() == &item;
    dc.FillSolidRect(&item.rect, ::GetSysColor(lit ? COLOR_3DHIGHLIGHT : COLOR_BTNFACE));
    Gdiplus::Bitmap* strip = item.disabled ? ctrl.GetSmallImagesDisabled() : ctrl.GetSmallImages();
    const int w = ctrl.GetSmallImageWidth();
    const int h = ctrl.GetSmallImageHeight();
    const RECT& r = item.rect;
    // The strip holds the images side by side, so image 3 at a width of 16 needs a strip at least
    // 64 wide. The product is taken in 64 bits so that a large index cannot overflow into a
    // passing test.
    if (strip && item.imageSmall >= 0 && w > 0 && h > 0 &&
        (std::int64_t{item.imageSmall} + 1) * w <= static_cast<std::int64_t>(strip->GetWidth())) {
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        if (graphics.GetLastStatus() == Gdiplus::Ok)
            graphics.DrawImage(strip, (r.left + r.right - w) / 2, (r.top + r.bottom - h) / 2, item.imageSmall * w, 0, w, h,
                               Gdiplus::UnitPixel);
        return;
    }
    // Without a usable picture the first letter stands in for it. The rectangle is a copy, because
    // DrawText takes a writable one and item.rect belongs to the layout.
    RECT cell = r;
    dc.SetTextColor(::GetSysColor(item.disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    dc.DrawText(PelmoraTabCtrlCollapseDraw::FirstLetter(item.text), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

void PelmoraTabCtrl::Private::PaintCollapseButton(CDC& dc, const RECT& area) {
    if (::IsRectEmpty(&collapseButtonRect) || !Reaches(collapseButtonRect, area)) return;
    // The clip region is shared between the paint steps. Selecting it copies it into the device
    // context, so it can be refilled for the next part.
    CRgn& clip = PaintClip();
    clip.SetRectRgn(&collapseButtonRect);
    dc.SelectClipRgn(&clip, RGN_COPY);
    if (auto* looks = dynamic_cast<PelmoraTabCtrlCollapseDraw*>(draw))
        looks->DrawCollapseButton(ctrl, &dc, &collapseButtonRect);
    else
        PlainCollapseButton(*ctrl, dc, collapseButtonRect);
    // Takes the clip off altogether, so whoever paints next has to set its own, as PaintCollapsed
    // does for each part.
    dc.SelectClipRgn(nullptr, RGN_COPY);
}

// Paints the background first and the parts over it, each clipped to its own rectangle so that a
// Draw object cannot spill into a neighbour. A Draw object without the collapse interface still
// draws the bar and menu button, and the plain looks fill in the rest.
void PelmoraTabCtrl::Private::PaintCollapsed(CDC& dc, const RECT& area) {
    auto* looks = dynamic_cast<PelmoraTabCtrlCollapseDraw*>(draw);
    CRgn& clip = PaintClip();
    const auto clipTo = [&](const RECT& r) {
        clip.SetRectRgn(&r);
        dc.SelectClipRgn(&clip, RGN_COPY);
    };
    const RECT inner = InsideBorder(*this);
    if (Reaches(inner, area)) {
        clipTo(inner);
        if (looks)
            looks->DrawCollapsedBar(ctrl, &dc, &inner);
        else
            draw->DrawButtonBar(ctrl, &dc, &inner);
    }
    PaintCollapseButton(dc, area);
    if (!::IsRectEmpty(&bandRect) && Reaches(bandRect, area)) {
        clipTo(bandRect);
        CFont* previous = SelectIfAny(dc, captionFont);
        if (looks)
            looks->DrawBand(ctrl, &dc, &bandRect);
        else
            PlainBand(*ctrl, dc, bandRect);
        // Put back before the control's font goes out of use here, so the context does not keep
        // holding it.
        if (previous) dc.SelectObject(previous);
    }
    if (showMenuButton && !::IsRectEmpty(&menuButtonRect) && Reaches(menuButtonRect, area)) {
        clipTo(menuButtonRect);
        draw->DrawMenuButton(ctrl, &dc, &menuButtonRect);
    }
    CFont* previous = SelectIfAny(dc, buttonFont);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item* item = items[i].get();
        // Overflow items have an empty rectangle and are passed over; they appear in the menu
        // instead.
        if (!item->visible || ::IsRectEmpty(&item->rect) || !Reaches(item->rect, area)) continue;
        clipTo(item->rect);
        if (looks)
            looks->DrawBarButton(ctrl, &dc, item);
        else
            PlainBarButton(*ctrl, dc, *item);
    }
    if (previous) dc.SelectObject(previous);
    dc.SelectClipRgn(nullptr, RGN_COPY);
}

// --- Clicks and keys ---

bool PelmoraTabCtrl::Private::IsCollapseElement(HitResult element) const {
    if (!collapsible) return false;
    return element == HitCollapseButton || element == HitBand || (collapsed && (element.IsItem() || element == HitMenuButton));
}

// Returns whether the control's window still exists, not whether something happened: a refused or
// cancelled choice gives true. On false the caller must not touch the control again.
bool PelmoraTabCtrl::Private::ActivateCollapsed(HitResult element) {
    const HWND self = ctrl->GetSafeHwnd();
    if (element == HitCollapseButton) {
        ctrl->SetCollapsed(!collapsed);
        return ::IsWindow(self) != FALSE;
    }
    if (element == HitBand) {
        if (FlyoutOpen())
            ctrl->CloseFlyout();
        else
            ctrl->OpenFlyout();
        return ::IsWindow(self) != FALSE;
    }
    if (element == HitMenuButton) {
        const std::vector<Item*> overflow = BarItems(false);
        // The owner gets the menu button's click only when all items fit; otherwise the click
        // opens the list of those that do not.
        if (overflow.empty()) {
            if (notify) notify->OnMenuButtonClicked(ctrl, &menuButtonRect);
            return ::IsWindow(self) != FALSE;
        }
        CMenu menu;
        if (!menu.CreatePopupMenu()) return true;
        for (std::size_t k = 0; k < overflow.size(); ++k) {
            // Disabled items are listed but greyed, and the selected one is ticked, so that the
            // list shows what the bar has no room for.
            const UINT flags = MF_STRING | (overflow[k]->disabled ? MF_GRAYED : 0u) | (overflow[k] == selected ? MF_CHECKED : 0u);
            menu.AppendMenu(flags, OverflowCommandBase + k, overflow[k]->text.c_str());
        }
        // Beside the menu button's far edge from the kept one, toward the content: its screen
        // right edge, or its left one in a mirrored pane, where the menu opens mirrored too.
        RECT at = menuButtonRect;
        ::MapWindowPoints(self, nullptr, reinterpret_cast<POINT*>(&at), 2);
        const LONG x = Mirrored() ? at.left : at.right;
        const auto chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD | TPM_LEFTBUTTON,
                                                                  x, at.top, ctrl));
        menu.DestroyMenu();
        if (!::IsWindow(self)) return false;
        // A cancelled menu returns 0, which is why the ids begin at 1. With 3 overflow items, id 2
        // picks the entry at place 1, and the upper test keeps the place inside the list.
        if (chosen < OverflowCommandBase || chosen - OverflowCommandBase >= overflow.size()) return true;
        Item* item = overflow[chosen - OverflowCommandBase];
        // The menu ran a modal loop: act only on an item that is still ours.
        if (ctrl->GetItemIndex(item) < 0 || !item->visible || item->disabled) return true;
        // From here the choice is treated as a click on the item's button, with the same question
        // to ability and the same flyout.
        return ActivateCollapsed(item);
    }
    Item* const item = element.GetItem();
    if (!item) return true;
    // The selected item's button opens and closes as the band does.
    if (item == selected) return ActivateCollapsed(HitBand);
    // No ability object means that every item may be selected. The call runs outside code, so the
    // window and the item are both checked again afterwards.
    const bool allowed = !ability || ability->CanSelect(ctrl, item);
    if (!::IsWindow(self)) return false;
    if (allowed && ctrl->GetItemIndex(item) >= 0) {
        ctrl->SelectItem(item);
        // The owner hears of the selection only if it took effect.
        if (selected == item && notify) notify->OnSelect(ctrl);
        if (!::IsWindow(self)) return false;
        // The owner's handler may have chosen another item or deleted this one; the flyout shows
        // the current selection, so it is opened only if that is still the clicked item.
        if (selected == item && ctrl->GetItemIndex(item) >= 0) ctrl->OpenFlyout();
    }
    return ::IsWindow(self) != FALSE;
}

// Works out where the key leads and returns it, without moving the focus itself. An unknown key
// returns the present element.
HitResult PelmoraTabCtrl::Private::NavigateCollapsed(UINT key) const {
    const HitResult current = FocusElement();
    std::vector<HitResult> column;
    if (!::IsRectEmpty(&collapseButtonRect)) column.push_back(HitCollapseButton);
    if (!::IsRectEmpty(&bandRect)) column.push_back(HitBand);
    for (Item* item : BarItems(true)) column.push_back(item);
    if (showMenuButton && !::IsRectEmpty(&menuButtonRect)) column.push_back(HitMenuButton);
    // Sorted by position on screen, because a caption at the bottom puts the collapse button last
    // though it was added first.
    std::stable_sort(column.begin(), column.end(),
                     [&](HitResult a, HitResult b) { return ElementRect(a).top < ElementRect(b).top; });
    if (column.empty()) return current;
    const auto at = std::find(column.begin(), column.end(), current);
    switch (key) {
    case VK_HOME: return column.front();
    case VK_END: return column.back();
    case VK_UP:
    // The ends do not wrap: from the first element, up stays there. In the column collapse button,
    // band, A, B, menu button, up from the band gives the collapse button and down gives A. A
    // focus element that is not in the column starts at the first.
    case VK_LEFT: return at == column.end() || at == column.begin() ? (at == column.end() ? column.front() : current) : *(at - 1);
    case VK_DOWN:
    case VK_RIGHT:
        if (at == column.end()) return column.front();
        return at + 1 == column.end() ? current : *(at + 1);
    default: return current;
    }
}

void PelmoraTabCtrl::Private::AddCollapseToolTips(UINT_PTR next) {
    if (!toolTipCtrl || ::IsRectEmpty(&collapseButtonRect)) return;
    UINT_PTR id = next;
    // The id advances only when a tool was added, so the ids run on from next without gaps.
    if (toolTipCtrl->AddTool(ctrl, collapsed ? "Expand (Ctrl+Space)" : "Collapse (Ctrl+Space)", &collapseButtonRect, id)) ++id;
    if (!collapsed) return;
    // Every button on the bar has its item's text: the bar never shows it.
    for (const auto& item : items) {
        // Overflow items have no area to hover over, and an empty text would make an empty tip.
        if (!item->visible || item->text.empty() || ::IsRectEmpty(&item->rect)) continue;
        if (!toolTipCtrl) return;
        if (toolTipCtrl->AddTool(ctrl, item->text.c_str(), &item->rect, id)) ++id;
    }
}

// --- The flyout ---

bool PelmoraTabCtrl::Private::FlyoutOpen() const { return flyout && flyout->IsOpen(); }

// Shows the selected item's window beside the collapsed pane. Returns true at once if the flyout
// already shows that window, and false if the pane is expanded or there is no window to show.
bool PelmoraTabCtrl::OpenFlyout() {
    Private& p = *priv_;
    Item* const item = p.selected;
    if (!p.collapsed || !item || !::IsWindow(item->wnd)) return false;
    if (p.FlyoutOpen() && p.flyout->Content() == item->wnd) return true;
    try {
        // Made at first use and kept for later openings; running out of memory is reported as a
        // flyout that did not open.
        if (!p.flyout) p.flyout = std::make_unique<PelmoraTabCtrlFlyout>(*this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // With no expanded width known, four collapsed widths serve instead: 34 gives 136.
    const int width = p.expandedWidth > 0 ? p.expandedWidth : 4 * GetCollapsedWidth();
    RECT pane{};
    ::GetWindowRect(GetSafeHwnd(), &pane);
    // Toward the content: the kept edge is a logical one, which a mirrored pane shows on the
    // other side of the screen.
    const bool towardRight = (p.collapseEdge == CollapseToLeft) != p.Mirrored();
    // As tall as the pane. A pane that collapses to the left opens its flyout to the right, and
    // mirroring turns that round to the left.
    const bool opened = p.flyout->Open(item->wnd, item->text, SIZE{width, pane.bottom - pane.top}, towardRight);
    p.InvalidateElement(HitBand);
    p.InvalidateElement(item);
    return opened;
}

void PelmoraTabCtrl::CloseFlyout() {
    Private& p = *priv_;
    if (!p.FlyoutOpen()) return;
    p.flyout->Close();
    p.InvalidateElement(HitBand);
    p.InvalidateElement(p.selected);
}

bool PelmoraTabCtrl::IsFlyoutOpen() const { return priv_->FlyoutOpen(); }
// The flyout object outlives its closing, so openness is tested, not just whether the object
// exists.
HWND PelmoraTabCtrl::GetFlyoutWindow() const { return priv_->FlyoutOpen() ? priv_->flyout->GetSafeHwnd() : nullptr; }
