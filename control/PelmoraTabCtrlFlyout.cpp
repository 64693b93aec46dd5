// The flyout: a plain bordered popup holding the borrowed item window, placed beside the
// pane, watching the loops for the press or the key that closes it.

#include "control/PelmoraTabCtrlFlyout.h"

#include "control/PelmoraTabCtrl.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"

#include <algorithm>
#include <utility>

PelmoraTabCtrlFlyout::PelmoraTabCtrlFlyout(PelmoraTabCtrl& ctrl) : ctrl_(ctrl) {}

PelmoraTabCtrlFlyout::~PelmoraTabCtrlFlyout() { Close(); }

RECT PelmoraTabCtrlFlyout::Place(const RECT& bar, SIZE size, bool towardRight, const RECT& screen) {
    const LONG w = std::max<LONG>(0, size.cx);
    const LONG h = std::max<LONG>(0, size.cy);
    const auto fits = [&](LONG left) { return left >= screen.left && left + w <= screen.right; };
    const LONG right = bar.right;
    const LONG left = bar.left - w;
    LONG x = towardRight ? right : left;
    if (!fits(x) && fits(towardRight ? left : right)) x = towardRight ? left : right;
    // Kept on the screen: the far edge first, so a popup wider than the screen shows its start.
    x = std::max(screen.left, std::min(x, screen.right - w));
    LONG y = std::max(screen.top, std::min(bar.top, screen.bottom - h));
    return RECT{x, y, x + w, y + h};
}

bool PelmoraTabCtrlFlyout::Open(HWND content, const std::string& title, SIZE size, bool towardRight) {
    Close();
    const HWND pane = ctrl_.GetSafeHwnd();
    if (!pane || !::IsWindow(content)) return false;
    RECT bar{};
    ::GetWindowRect(pane, &bar);
    pane_ = bar;
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const RECT place = Place(bar, size, towardRight, screen);
    CWnd* owner = CWnd::FromHandle(::GetAncestor(pane, GA_ROOT));
    const LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CreateEx(WS_EX_TOOLWINDOW, cls, title.c_str(), WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, place, owner, 0))
        return false;
    if (!::SetParent(content, GetSafeHwnd())) {
        DestroyWindow();
        return false;
    }
    content_ = content;
    RECT client{};
    GetClientRect(&client);
    ::MoveWindow(content, 0, 0, client.right, client.bottom, TRUE);
    ::ShowWindow(content, SW_SHOW);
    ShowWindow(SW_SHOWNA);
    watcher_ = MessageLoop::Instance().AddWatcher([this](const MSG& msg) { return Watch(msg); });
    ::SetFocus(content);
    return true;
}

void PelmoraTabCtrlFlyout::Close() {
    if (watcher_ != 0) MessageLoop::Instance().RemoveWatcher(watcher_);
    watcher_ = 0;
    const HWND content = std::exchange(content_, nullptr);
    if (!GetSafeHwnd()) return;
    ShowWindow(SW_HIDE);
    // A window destroyed while shown here is simply gone: only a live one goes back.
    if (content && ::IsWindow(content) && ::GetParent(content) == GetSafeHwnd()) {
        ::ShowWindow(content, SW_HIDE);
        if (!ctrl_.GetSafeHwnd() || !::SetParent(content, ctrl_.GetSafeHwnd())) {
            // No pane to go back to: the window must not die with the popup's handle either,
            // so it stays hidden under the popup's owner.
            ::SetParent(content, ::GetAncestor(GetSafeHwnd(), GA_ROOTOWNER));
        }
    }
    DestroyWindow();
}

bool PelmoraTabCtrlFlyout::Within(HWND hwnd) const {
    const HWND self = GetSafeHwnd();
    return hwnd && self && (hwnd == self || ::IsChild(self, hwnd));
}

bool PelmoraTabCtrlFlyout::Watch(const MSG& msg) {
    // Left behind by a pane that moved or is no longer seen, the popup would float alone.
    RECT now{};
    const HWND pane = ctrl_.GetSafeHwnd();
    if (!pane || !::IsWindowVisible(pane) || !::IsWindowVisible(::GetAncestor(pane, GA_ROOT)) ||
        !::GetWindowRect(pane, &now) || !::EqualRect(&now, &pane_)) {
        Close();
        return false;
    }
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        // The pane's own presses are its business (the band and the buttons open and close).
        if (!Within(msg.hwnd) && msg.hwnd != ctrl_.GetSafeHwnd()) Close();
        return false;
    case WM_KEYDOWN:
        if (msg.wParam != VK_ESCAPE || !Within(msg.hwnd)) return false;
        Close();
        ctrl_.SetFocus();
        ctrl_.SetFocusElement(PelmoraTabCtrl::HitBand);
        return true;
    default: return false;
    }
}
