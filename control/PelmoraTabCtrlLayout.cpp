// The layout engine: from the client size, the options, the items and the metrics to
// the six area rectangles, every visible item's rectangle, the selected window's place
// and the tooltip tools. It runs on every size change and drag step, so it works in
// place and allocates nothing.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Metrics are used as returned; wide arithmetic keeps absurd values from overflowing,
// and the results are stored clamped to the rectangle's range.
using Wide = std::int64_t;

LONG Narrow(Wide v) {
    return static_cast<LONG>(std::clamp<Wide>(v, std::numeric_limits<LONG>::min(),
                                              std::numeric_limits<LONG>::max()));
}

void SetVertical(RECT& r, Wide top, Wide bottom) {
    r.top = Narrow(top);
    r.bottom = Narrow(bottom);
}

// In these layouts the separator row of a stripe is its bottom row, facing a bar below.
bool SeparatorAtBottom(PelmoraTabCtrl::Layout layout) {
    return layout == PelmoraTabCtrl::WindowsSplitterStripesButtons ||
           layout == PelmoraTabCtrl::StripesButtonsSplitterWindows;
}

} // namespace

bool PelmoraTabCtrl::IsButtonBarShown() const {
    const Private& p = *priv_;
    // Collapsible without a caption, the bar holds the collapse button.
    return p.showMenuButton || !p.hideEmptyButtonBar || GetButtonCount() > 0 ||
           (p.collapsible && !p.showCaption && !p.collapsed);
}

void PelmoraTabCtrl::Update() {
    priv_->Recalc();
    InvalidateRect(nullptr, FALSE);
}

void PelmoraTabCtrl::Private::Normalise() {
    firstStripe = nullptr;
    lastStripe = nullptr;
    bool inBar = false;
    for (const auto& item : items) {
        if (inBar) {
            item->inButtonBar = true;
        } else if (!item->visible) {
            item->inButtonBar = false;
        } else if (item->inButtonBar) {
            // The first visible button: it and everything behind it are buttons.
            inBar = true;
        } else {
            if (!firstStripe) firstStripe = item.get();
            lastStripe = item.get();
        }
    }
}

void PelmoraTabCtrl::Private::Recalc() {
    // A drag's places are the layout's: a new layout ends it.
    CancelItemDrag();
    Normalise();
    // A focus element that went (hidden, or the menu button turned off) gives way to the
    // selected item.
    ++layoutSerial;
    if (collapsed) {
        RecalcCollapsed();
        if (focusElement && !CanTakeFocus(focusElement)) focusElement = nullptr;
        UpdateToolTips();
        AccessibleChanged();
        return;
    }
    if (focusElement && !CanTakeFocus(focusElement)) focusElement = nullptr;
    if (FlyoutOpen()) ctrl->CloseFlyout();
    const int stripeCount = ctrl->GetStripeCount();
    const int buttonCount = ctrl->GetButtonCount();

    // The metrics are asked in a fixed order, each only where it is used.
    const Wide h = recalc->GetStripeHeight(ctrl, this);
    const int buttonWidth = recalc->GetButtonWidth(ctrl, this);
    const bool barShown = ctrl->IsButtonBarShown();
    const Wide bar = barShown ? recalc->GetButtonHeight(ctrl, this) : 0;
    // Each stripe takes h rows plus a separator row; the one next to a hidden bar has none.
    Wide stripes = Wide{stripeCount} * (h + 1);
    if (!barShown && stripeCount > 0) stripes -= 1;

    RECT inner{};
    ::GetClientRect(ctrl->GetSafeHwnd(), &inner);
    if (showBorder) {
        const int border = recalc->GetBorderWidth(ctrl, this);
        if (border > 0) ::InflateRect(&inner, -border, -border);
    }
    captionRect = windowsRect = splitterRect = menuButtonRect = stripesRect = buttonBarRect = inner;

    if (showCaption) {
        const Wide caption = recalc->GetCaptionHeight(ctrl, this);
        if (captionAlign == CaptionAlignBottom) {
            const LONG edge = Narrow(inner.bottom - caption);
            captionRect.top = edge;
            for (RECT* r : {&windowsRect, &splitterRect, &menuButtonRect, &stripesRect, &buttonBarRect})
                r->bottom = edge;
        } else {
            const LONG edge = Narrow(inner.top + caption);
            captionRect.bottom = edge;
            for (RECT* r : {&windowsRect, &splitterRect, &menuButtonRect, &stripesRect, &buttonBarRect})
                r->top = edge;
        }
    }
    const Wide top = windowsRect.top;
    const Wide bottom = windowsRect.bottom;

    const Wide menuWidth = showMenuButton ? recalc->GetMenuButtonWidth(ctrl, this) : 0;
    menuButtonRect.left = buttonBarRect.right = Narrow(inner.right - menuWidth);

    const Wide sp = recalc->GetSplitterHeight(ctrl, this);
    const Wide s = stripes;
    switch (layout) {
    case WindowsSplitterButtonsStripes:
        SetVertical(windowsRect, top, bottom - s - bar - sp);
        SetVertical(splitterRect, bottom - s - bar - sp, bottom - s - bar);
        SetVertical(stripesRect, bottom - s, bottom);
        SetVertical(buttonBarRect, bottom - s - bar, bottom - s);
        break;
    case ButtonsStripesSplitterWindows:
        SetVertical(windowsRect, top + bar + s + sp, bottom);
        SetVertical(splitterRect, top + bar + s, top + bar + s + sp);
        SetVertical(stripesRect, top + bar, top + bar + s);
        SetVertical(buttonBarRect, top, top + bar);
        break;
    case StripesButtonsSplitterWindows:
        SetVertical(windowsRect, top + s + bar + sp, bottom);
        SetVertical(splitterRect, top + s + bar, top + s + bar + sp);
        SetVertical(stripesRect, top, top + s);
        SetVertical(buttonBarRect, top + s, top + s + bar);
        break;
    case WindowsSplitterStripesButtons:
    default:
        SetVertical(windowsRect, top, bottom - bar - s - sp);
        SetVertical(splitterRect, bottom - bar - s - sp, bottom - bar - s);
        SetVertical(stripesRect, bottom - bar - s, bottom - bar);
        SetVertical(buttonBarRect, bottom - bar, bottom);
        break;
    }
    menuButtonRect.top = buttonBarRect.top;
    menuButtonRect.bottom = buttonBarRect.bottom;
    if (collapsible) PlaceCollapseButton();

    LayOutItems(static_cast<int>(std::clamp<Wide>(h, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max())),
                buttonWidth, buttonCount, barShown);
    PlaceSelectedWindow();
    UpdateToolTips();
    AccessibleChanged();
}

void PelmoraTabCtrl::Private::LayOutItems(int stripeHeight, int buttonWidth, int buttonCount,
                                          bool buttonBarShown) {
    const Wide h = stripeHeight;
    // In the two layouts whose separator row is the top one, a hidden bar leaves the
    // first stripe without a separator: every later stripe starts one row higher.
    const bool shiftUp = !buttonBarShown && !SeparatorAtBottom(layout);
    const Wide barWidth = Wide{buttonBarRect.right} - buttonBarRect.left;
    const Wide m = buttonCount;
    const Wide w = m > 0 ? std::max<Wide>(buttonWidth, barWidth / m) : buttonWidth;
    const bool lastTakesRest = w * m <= barWidth;

    Wide offset = 0;
    Wide i = 0;
    // Which items end up in the client area, for the paint.
    RECT client{};
    ::GetClientRect(ctrl->GetSafeHwnd(), &client);
    PaintRange range;
    range.firstButton = items.size();
    bool stripeShown = false, buttonShown = false;
    for (std::size_t index = 0; index < items.size(); ++index) {
        Item& item = *items[index];
        if (item.inButtonBar && range.firstButton == items.size()) range.firstButton = index;
        if (!item.visible) continue;
        RECT& r = item.rect;
        if (!item.inButtonBar) {
            r.left = stripesRect.left;
            r.right = stripesRect.right;
            if (!shiftUp) {
                const Wide t = stripesRect.top + offset;
                SetVertical(r, t, std::min<Wide>(t + h + 1, stripesRect.bottom));
            } else if (&item == firstStripe) {
                SetVertical(r, stripesRect.top, stripesRect.top + h);
            } else {
                const Wide t = stripesRect.top + offset - 1;
                SetVertical(r, t, t + h + 1);
            }
            offset += h + 1;
        } else {
            r.top = buttonBarRect.top;
            r.bottom = buttonBarRect.bottom;
            const bool last = i == m - 1;
            if (buttonsAlign == ButtonsAlignLeft) {
                const Wide right = buttonBarRect.right - w * i;
                r.right = Narrow(right);
                r.left = last && lastTakesRest ? buttonBarRect.left : Narrow(right - w);
            } else {
                const Wide left = buttonBarRect.left + w * i;
                r.left = Narrow(left);
                r.right = last && lastTakesRest ? buttonBarRect.right : Narrow(left + w);
            }
            ++i;
        }
        // A button reaches one pixel past a zero width: its separator (see the paint).
        RECT reach = item.rect;
        if (item.inButtonBar) reach.right = std::max(reach.right, reach.left + 1);
        RECT common;
        if (IntersectRect(&common, &reach, &client)) {
            bool& seen = item.inButtonBar ? buttonShown : stripeShown;
            std::size_t& begin = item.inButtonBar ? range.buttonsBegin : range.stripesBegin;
            std::size_t& end = item.inButtonBar ? range.buttonsEnd : range.stripesEnd;
            if (!seen) begin = index;
            seen = true;
            end = index + 1;
        }
    }
    range.serial = itemsSerial;
    paintRange = range;
}

void PelmoraTabCtrl::Private::PlaceSelectedWindow() {
    Item* old = selected;
    if (!old || !old->visible || old->disabled) selected = ctrl->GetFirstSelectableItem();
    // Moving and showing send messages to the owner's windows, which may change the items;
    // from here on only window handles are used, and those fail harmlessly once stale.
    const HWND oldWnd = old && old != selected ? old->wnd : nullptr;
    if (selected) {
        const HWND wnd = selected->wnd;
        const RECT target = windowsRect;
        RECT current{};
        ::GetWindowRect(wnd, &current);
        ::MapWindowPoints(nullptr, ctrl->GetSafeHwnd(), reinterpret_cast<POINT*>(&current), 2);
        // Moving or showing only when needed keeps resizing free of needless repaints.
        if (!::EqualRect(&current, &target)) {
            ::MoveWindow(wnd, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, TRUE);
        }
        if (!::IsWindowVisible(wnd)) ::ShowWindow(wnd, SW_SHOW);
    }
    if (oldWnd) ::ShowWindow(oldWnd, SW_HIDE);
}
