// The keyboard: the focus element, its cue, the keys while the control has the focus
// and the items' mnemonics.
//
// Up and Down walk the rows as they are stacked on the screen: each stripe is a row
// and the button bar (buttons and menu button) one more, below the stripes in the
// layouts that put the buttons last and above them otherwise. Entering the bar lands
// on its first button in display order (the menu button when it has none); Left and
// Right walk the bar by position on the screen (in a mirrored pane the two keys trade their
// logical meaning, as the bar is seen mirrored). Every walk stops at its ends.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"

#include <algorithm>
#include <cctype>

namespace {

using HitResult = PelmoraTabCtrl::HitResult;

bool Held(int vk) { return ::GetKeyState(vk) < 0; }

POINT Centre(const RECT& r) { return POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

// The character after the first single "&" of `text`, lower case; 0 when none.
unsigned Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<unsigned>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

} // namespace

// --- Focus element ---

bool PelmoraTabCtrl::Private::CanTakeFocus(HitResult element) const {
    if (element == HitMenuButton) return showMenuButton && !(collapsed && ::IsRectEmpty(&menuButtonRect));
    if (element == HitCollapseButton) return collapsible && !::IsRectEmpty(&collapseButtonRect);
    if (element == HitBand) return collapsed && !::IsRectEmpty(&bandRect);
    Item* const item = element.GetItem();
    if (!item || !item->visible) return false;
    // An item that overflowed the collapsed bar has no button to take the focus.
    if (collapsed && ::IsRectEmpty(&item->rect)) return false;
    // Compared by address only: a stale pointer is never followed.
    return std::any_of(items.begin(), items.end(), [&](const auto& owned) { return owned.get() == item; });
}

HitResult PelmoraTabCtrl::Private::FocusElement() const {
    if (CanTakeFocus(focusElement)) return focusElement;
    if (selected && CanTakeFocus(selected)) return selected;
    for (const auto& item : items)
        if (CanTakeFocus(item.get())) return item.get();
    if (CanTakeFocus(HitMenuButton)) return HitMenuButton;
    return CanTakeFocus(HitCollapseButton) ? HitCollapseButton : HitResult();
}

RECT PelmoraTabCtrl::Private::ElementRect(HitResult element) const {
    if (element == HitMenuButton) return menuButtonRect;
    if (element == HitCollapseButton) return collapseButtonRect;
    if (element == HitBand) return bandRect;
    if (const Item* item = element.GetItem()) return item->rect;
    return RECT{};
}

bool PelmoraTabCtrl::Private::FocusCuesOn() const {
    const HWND self = ctrl->GetSafeHwnd();
    return self && !(::SendMessage(self, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

bool PelmoraTabCtrl::Private::FocusCueShown() const {
    return ::GetFocus() == ctrl->GetSafeHwnd() && FocusCuesOn();
}

void PelmoraTabCtrl::Private::InvalidateFocusCue(HitResult element) {
    if (!element || !FocusCueShown()) return;
    const RECT r = ElementRect(element);
    ctrl->InvalidateRect(&r, FALSE);
}

PelmoraTabCtrl::HitResult PelmoraTabCtrl::GetFocusElement() const { return priv_->FocusElement(); }

bool PelmoraTabCtrl::SetFocusElement(HitResult element) {
    Private& p = *priv_;
    if (!p.CanTakeFocus(element)) return false;
    const HitResult old = p.FocusElement();
    p.focusElement = element;
    if (old != element) {
        p.InvalidateFocusCue(old);
        p.InvalidateFocusCue(element);
        p.AccessibleChanged();
    }
    return true;
}

bool PelmoraTabCtrl::ActivateItem(Item* item) {
    Private& p = *priv_;
    if (!item || GetItemIndex(item) < 0 || !item->visible) return false;
    if (item == p.selected) return true;
    if (!p.Activate(item)) return false;
    InvalidateRect(nullptr, FALSE);
    return p.selected == item;
}

bool PelmoraTabCtrl::Private::Mirrored() const {
    const HWND self = ctrl->GetSafeHwnd();
    return self && (::GetWindowLong(self, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

UINT PelmoraTabCtrl::Private::LogicalKey(UINT key) const {
    if ((key != VK_LEFT && key != VK_RIGHT) || !Mirrored()) return key;
    return key == VK_LEFT ? VK_RIGHT : VK_LEFT;
}

HitResult PelmoraTabCtrl::Private::Navigate(UINT key) const {
    if (collapsed) return NavigateCollapsed(key);
    const HitResult current = FocusElement();
    if (!current) return current;
    std::vector<HitResult> stripes;
    std::vector<HitResult> bar; // display order, the menu button last
    for (const auto& item : items) {
        if (!item->visible) continue;
        (item->inButtonBar ? bar : stripes).push_back(item.get());
    }
    if (showMenuButton) bar.push_back(HitMenuButton);
    // The collapse button is in the bar without a caption, a row of its own in the caption.
    const bool buttonRow = collapsible && showCaption && CanTakeFocus(HitCollapseButton);
    if (collapsible && !showCaption && CanTakeFocus(HitCollapseButton)) bar.push_back(HitCollapseButton);

    // Only the collapse button in the caption: nothing to walk to.
    if (stripes.empty() && bar.empty()) return current;
    switch (key) {
    case VK_HOME: return stripes.empty() ? bar.front() : stripes.front();
    case VK_END: return bar.empty() ? stripes.back() : bar.back();
    case VK_LEFT:
    case VK_RIGHT: {
        std::vector<HitResult> seen = bar;
        std::stable_sort(seen.begin(), seen.end(),
                         [&](HitResult a, HitResult b) { return ElementRect(a).left < ElementRect(b).left; });
        const auto at = std::find(seen.begin(), seen.end(), current);
        if (at == seen.end()) return current;
        if (key == VK_RIGHT) return at + 1 == seen.end() ? current : *(at + 1);
        return at == seen.begin() ? current : *(at - 1);
    }
    case VK_UP:
    case VK_DOWN: {
        // Rows from the top; the bar's row is entered at its first element.
        std::vector<std::vector<HitResult>> rows;
        const bool barBelow = layout == WindowsSplitterStripesButtons || layout == StripesButtonsSplitterWindows;
        if (buttonRow && captionAlign == CaptionAlignTop) rows.push_back({HitCollapseButton});
        if (!barBelow && !bar.empty()) rows.push_back(bar);
        for (HitResult s : stripes) rows.push_back({s});
        if (barBelow && !bar.empty()) rows.push_back(bar);
        if (buttonRow && captionAlign == CaptionAlignBottom) rows.push_back({HitCollapseButton});
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<HitResult>& r) {
            return std::find(r.begin(), r.end(), current) != r.end();
        });
        if (row == rows.end()) return current;
        if (key == VK_DOWN) return row + 1 == rows.end() ? current : (row + 1)->front();
        return row == rows.begin() ? current : (row - 1)->front();
    }
    default: return current;
    }
}

PelmoraTabCtrl::Item* PelmoraTabCtrl::Private::ItemForMnemonic(unsigned ch) const {
    const unsigned wanted = static_cast<unsigned>(std::tolower(static_cast<int>(ch & 0xFF)));
    if (ch > 0x7F || wanted == 0) return nullptr;
    for (const auto& item : items)
        if (item->visible && Mnemonic(item->text) == wanted) return item.get();
    return nullptr;
}

// --- Messages ---

void PelmoraTabCtrl::OnSetFocus(CWnd* oldWnd) {
    priv_->InvalidateFocusCue(priv_->FocusElement());
    CWnd::OnSetFocus(oldWnd);
}

void PelmoraTabCtrl::OnKillFocus(CWnd* newWnd) {
    // The focus has moved already: repaint where the cue was.
    Private& p = *priv_;
    if (const HitResult e = p.FocusElement(); e && p.FocusCuesOn()) {
        const RECT r = p.ElementRect(e);
        InvalidateRect(&r, FALSE);
    }
    CWnd::OnKillFocus(newWnd);
}

void PelmoraTabCtrl::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    Private& p = *priv_;
    const HitResult e = p.FocusElement();
    if (key == VK_SPACE && p.collapsible && Held(VK_CONTROL)) {
        SetCollapsed(!p.collapsed);
        return;
    }
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        if (Held(VK_CONTROL)) {
            // One item's step of the splitter, up or down, as a drag of one stripe pitch:
            // up shows more stripes when the splitter lies above them, fewer when below.
            if (p.activeSplitter) {
                const bool moreStripes = (key == VK_UP) != p.SplitterBelowStripes();
                p.StepSplitter(GetStripeCount(), moreStripes ? 1 : -1);
            }
            return;
        }
        [[fallthrough]];
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        SetFocusElement(p.Navigate(p.LogicalKey(key)));
        return;
    case VK_RETURN:
    case VK_SPACE:
        // What a click on the element does: nothing for the selected item.
        if (e == HitMenuButton || p.IsCollapseElement(e) || (e.GetItem() && e.GetItem() != p.selected)) {
            if (!p.Activate(e)) return;
            InvalidateRect(nullptr, FALSE);
        }
        return;
    case VK_F10:
        if (!Held(VK_SHIFT)) break;
        [[fallthrough]];
    case VK_APPS: {
        RECT client{};
        GetClientRect(&client);
        const POINT at = Centre(e ? p.ElementRect(e) : client);
        if (p.notify) p.notify->OnRightButtonUp(this, at);
        return;
    }
    default: break;
    }
    CWnd::OnKeyDown(key, repeatCount, flags);
}

LRESULT PelmoraTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Private& p = *priv_;
    switch (message) {
    case WM_GETDLGCODE: {
        // The arrows and Enter (when an element can act on it) are the control's; Tab and
        // Escape stay the dialog's. A mnemonic of an item is claimed for the dialog's search.
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (const MSG* m = reinterpret_cast<const MSG*>(lParam)) {
            if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN && p.FocusElement()) code |= DLGC_WANTMESSAGE;
            if (m->message == WM_SYSCHAR && p.ItemForMnemonic(static_cast<unsigned>(m->wParam))) code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_SYSKEYDOWN:
        // Alt+Shift+arrows move the focus element's item.
        if (p.MoveItemByKey(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_SYSCHAR:
        if (Item* item = p.ItemForMnemonic(static_cast<unsigned>(wParam))) {
            SetFocusElement(item);
            ActivateItem(item);
            return 0;
        }
        break;
    case WM_UPDATEUISTATE: {
        const bool before = p.FocusCueShown();
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (p.FocusCueShown() != before) {
            const RECT r = p.ElementRect(p.FocusElement());
            InvalidateRect(&r, FALSE);
        }
        return result;
    }
    case WM_GETOBJECT:
        if (lParam == OBJID_CLIENT && GetSafeHwnd()) return reinterpret_cast<LRESULT>(p.Accessible());
        break;
    case WM_NCDESTROY: p.DropAccessible(); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
