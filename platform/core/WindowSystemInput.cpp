// Input routing: raw input from the backend becomes the message of the window it belongs to.
//
// Mouse input goes to the window holding the capture, else to the deepest visible, enabled
// window under the pointer. That window is asked for its hit code (WM_NCHITTEST) and to set
// the cursor (WM_SETCURSOR), then gets a client message (HTCLIENT) or a non-client one.
// Keyboard input goes to the focus window, else to the active top-level window.

#include "platform/core/WindowSystem.h"

#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 2;

int ButtonIndex(MouseButton b) { return b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2; }

UINT ClientMessage(MouseButton b, bool down, bool dbl) {
    switch (b) {
    case MouseButton::Left:
        return dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
        return dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_NULL;
}

// The non-client messages lie at a fixed distance from the client ones.
UINT NonClientMessage(UINT clientMessage) { return clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

} // namespace

void WindowSystem::MouseMoved(POINT screen) {
    RawInput in{RawInput::Kind::Move};
    in.pt = screen;
    rawInput_.push_back(in);
}

void WindowSystem::MouseButtonChanged(MouseButton button, bool down, POINT screen) {
    RawInput in{RawInput::Kind::Button};
    in.button = button;
    in.down = down;
    in.pt = screen;
    rawInput_.push_back(in);
}

void WindowSystem::MouseWheel(int delta, POINT screen) {
    RawInput in{RawInput::Kind::Wheel};
    in.delta = delta;
    in.pt = screen;
    rawInput_.push_back(in);
}

void WindowSystem::KeyChanged(UINT virtualKey, bool down, bool repeat) {
    RawInput in{RawInput::Kind::Key};
    in.vk = virtualKey;
    in.down = down;
    in.repeat = repeat;
    rawInput_.push_back(in);
}

void WindowSystem::CharTyped(char32_t codePoint) {
    RawInput in{RawInput::Kind::Char};
    in.ch = codePoint;
    rawInput_.push_back(in);
}

void WindowSystem::CloseRequested(HWND topLevel) {
    if (Find(topLevel) && IsEnabled(topLevel))
        MessageLoop::Instance().Post(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowSystem::TopLevelMoved(HWND topLevel, const RECT& screenRect) {
    if (!Find(topLevel))
        return;
    inBackendMove_ = true;
    SetPosition(topLevel, nullptr, screenRect.left, screenRect.top, RectWidth(screenRect),
                RectHeight(screenRect), SWP_NOZORDER | SWP_NOACTIVATE);
    inBackendMove_ = false;
}

void WindowSystem::Exposed(HWND topLevel) {
    if (WindowRecord* r = Find(topLevel))
        MarkChanged(*r, nullptr);
}

void WindowSystem::TopLevelActivated(HWND topLevel) {
    const WindowRecord* r = Find(topLevel);
    if (!r || !IsTopLevel(*r) || (r->exStyle & WS_EX_NOACTIVATE) || InfoFor(*r).kind != TopLevelKind::Frame)
        return;
    // The desktop picked a window that a modal one disables: the keyboard belongs to the
    // modal window, as a click on the disabled one would not take it either.
    HWND target = topLevel;
    if (!IsEnabled(target))
        for (HWND t : topLevels_)
            if (const WindowRecord* tr = Find(t);
                tr && tr->owner == topLevel && (tr->style & WS_VISIBLE) && IsEnabled(t) &&
                InfoFor(*tr).kind == TopLevelKind::Frame) {
                target = t;
                break;
            }
    if (!IsEnabled(target))
        return;
    if (target != active_)
        SetActive(target);
    else if (target != topLevel)
        GetBackend().ActivateTopLevel(target);
}

void WindowSystem::DesktopFocusLeft() {
    const HWND previous = active_;
    if (!Find(previous))
        return;
    // The focus window keeps its place: it has the keyboard again when we are activated.
    active_ = nullptr;
    InvalidateFrame(previous);
    Send(previous, WM_NCACTIVATE, FALSE, 0);
    Send(previous, WM_ACTIVATE, WA_INACTIVE, 0);
}

HWND WindowSystem::DeepestAt(HWND container, POINT screen, const std::vector<HWND>& excluded) const {
    const WindowRecord* r = Find(container);
    if (!r)
        return nullptr;
    const RECT client = ClientRect(*r);
    const POINT local = ScreenToClient(*r, screen);
    if (!PtInRect(&client, local))
        return container;
    // Only the shown children can be under the point: hidden item windows are passed over.
    for (HWND c : ShownChildren(*r)) {
        const WindowRecord* cr = Find(c);
        if (!cr || !(cr->style & WS_VISIBLE) || !PtInRect(&cr->rect, local))
            continue;
        if (std::find(excluded.begin(), excluded.end(), c) != excluded.end())
            continue;
        // A disabled child takes no input: the point belongs to its parent.
        if (cr->style & WS_DISABLED)
            return container;
        return DeepestAt(c, screen, excluded);
    }
    return container;
}

HWND WindowSystem::HitTestScreen(POINT screen, int* hitCode) {
    std::vector<HWND> excluded;
    for (int attempt = 0; attempt < 16; ++attempt) {
        HWND root = nullptr;
        for (HWND t : topLevels_) {
            const WindowRecord* tr = Find(t);
            if (tr && (tr->style & WS_VISIBLE) && PtInRect(&tr->rect, screen) &&
                std::find(excluded.begin(), excluded.end(), t) == excluded.end()) {
                root = t;
                break;
            }
        }
        if (!root)
            return nullptr;
        const HWND target = DeepestAt(root, screen, excluded);
        const int hit = static_cast<int>(Send(target, WM_NCHITTEST, 0, PackPoint(screen)));
        if (!Find(target))
            return nullptr;
        if (hit == HTTRANSPARENT) {
            excluded.push_back(target);
            continue;
        }
        if (hitCode)
            *hitCode = hit;
        return target;
    }
    return nullptr;
}

std::optional<MSG> WindowSystem::TranslateMouse(const RawInput& in) {
    MSG msg;
    msg.time = static_cast<DWORD>(GetBackend().NowMs());
    msg.pt = in.pt;
    const int index = ButtonIndex(in.button);
    if (in.kind == RawInput::Kind::Button)
        buttons_[index] = in.down;
    UINT flags = 0;
    if (buttons_[0])
        flags |= MK_LBUTTON;
    if (buttons_[1])
        flags |= MK_RBUTTON;
    if (buttons_[2])
        flags |= MK_MBUTTON;
    if (keys_[VK_SHIFT])
        flags |= MK_SHIFT;
    if (keys_[VK_CONTROL])
        flags |= MK_CONTROL;

    if (in.kind == RawInput::Kind::Wheel) {
        int hit = HTNOWHERE;
        const HWND target = capture_ ? capture_ : HitTestScreen(in.pt, &hit);
        if (!target || !IsEnabled(RootOf(target)))
            return std::nullopt;
        msg.hwnd = target;
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<short>(in.delta)));
        msg.lParam = PackPoint(in.pt);
        return msg;
    }

    const UINT client = in.kind == RawInput::Kind::Move ? WM_MOUSEMOVE : ClientMessage(in.button, in.down, false);
    if (Find(capture_)) {
        // While a window holds the capture every mouse message is a client message of it.
        const WindowRecord* r = Find(capture_);
        msg.hwnd = capture_;
        msg.message = client;
        msg.wParam = flags;
        msg.lParam = PackPoint(ScreenToClient(*r, in.pt));
        if (in.kind == RawInput::Kind::Button && in.down) {
            const bool dbl = lastPress_.valid && lastPress_.hwnd == capture_ && !lastPress_.nonClient &&
                             lastPress_.button == in.button && msg.time - lastPress_.time <= kDoubleClickMs &&
                             std::abs(in.pt.x - lastPress_.pt.x) <= kDoubleClickDistance &&
                             std::abs(in.pt.y - lastPress_.pt.y) <= kDoubleClickDistance &&
                             (r->cls->wc.style & CS_DBLCLKS);
            if (dbl) {
                msg.message = ClientMessage(in.button, true, true);
                lastPress_.valid = false;
            } else {
                lastPress_ = LastPress{capture_, in.button, msg.time, in.pt, false, true};
            }
        }
        return msg;
    }

    int hit = HTNOWHERE;
    const HWND target = HitTestScreen(in.pt, &hit);
    if (!target)
        return std::nullopt;
    lastMouseTarget_ = target;
    const HWND root = RootOf(target);
    if (!IsEnabled(root)) {
        // A window disabled by a modal loop: the pointer shows, nothing is delivered.
        Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(client)));
        return std::nullopt;
    }
    if (in.kind == RawInput::Kind::Button && in.down) {
        const WindowRecord* rr = Find(root);
        if (rr && !(rr->exStyle & WS_EX_NOACTIVATE) && InfoFor(*rr).kind == TopLevelKind::Frame) {
            // A click on the active window still hands it the keyboard: without a window
            // manager nobody else does when the desktop's focus went astray.
            if (root != active_)
                SetActive(root);
            else
                GetBackend().ActivateTopLevel(root);
        }
    }
    if (!Find(target))
        return std::nullopt;
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(client)));
    const WindowRecord* r = Find(target);
    if (!r)
        return std::nullopt;
    const bool nonClient = hit != HTCLIENT;
    msg.hwnd = target;
    if (nonClient) {
        msg.message = NonClientMessage(client);
        msg.wParam = static_cast<WPARAM>(hit);
        msg.lParam = PackPoint(in.pt);
    } else {
        msg.message = client;
        msg.wParam = flags;
        msg.lParam = PackPoint(ScreenToClient(*r, in.pt));
    }
    if (in.kind == RawInput::Kind::Button && in.down) {
        // Non-client double clicks come to every window; client ones only with CS_DBLCLKS.
        const bool dbl = lastPress_.valid && lastPress_.hwnd == target && lastPress_.nonClient == nonClient &&
                         lastPress_.button == in.button && msg.time - lastPress_.time <= kDoubleClickMs &&
                         std::abs(in.pt.x - lastPress_.pt.x) <= kDoubleClickDistance &&
                         std::abs(in.pt.y - lastPress_.pt.y) <= kDoubleClickDistance &&
                         (nonClient || (r->cls->wc.style & CS_DBLCLKS));
        if (dbl) {
            const UINT d = ClientMessage(in.button, true, true);
            msg.message = nonClient ? NonClientMessage(d) : d;
            lastPress_.valid = false;
        } else {
            lastPress_ = LastPress{target, in.button, msg.time, in.pt, nonClient, true};
        }
    }
    return msg;
}

void WindowSystem::ChangeUiState(HWND hwnd, WORD action, WORD flags) {
    const WindowRecord* root = Find(RootOf(hwnd));
    if (!root)
        return;
    const bool hidden = (root->uiState & flags) != 0;
    // Asked only when the state would change, so ordinary typing sends nothing.
    if ((action == UIS_CLEAR) == hidden)
        Send(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(action, flags), 0);
}

bool WindowSystem::NextInputMessage(MSG* msg) {
    while (!rawInput_.empty()) {
        const RawInput in = rawInput_.front();
        rawInput_.pop_front();
        if (in.kind == RawInput::Kind::Key || in.kind == RawInput::Kind::Char) {
            if (in.kind == RawInput::Kind::Key && in.vk < 256)
                keys_[in.vk] = in.down;
            HWND target = Find(focus_) ? focus_ : (Find(active_) ? active_ : nullptr);
            if (!target || !IsEnabled(RootOf(target)))
                continue;
            MSG m;
            m.hwnd = target;
            m.time = static_cast<DWORD>(GetBackend().NowMs());
            m.pt = GetBackend().CursorPos();
            if (in.kind == RawInput::Kind::Char) {
                m.message = keys_[VK_MENU] ? WM_SYSCHAR : WM_CHAR;
                m.wParam = static_cast<WPARAM>(in.ch);
                m.lParam = 1;
            } else {
                const bool alt = keys_[VK_MENU] && in.vk != VK_MENU;
                m.message = in.down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
                m.wParam = in.vk;
                // Bit 29: Alt is held (the context code).
                m.lParam = 1 | (alt ? (1 << 29) : 0) | (in.repeat ? (1 << 30) : 0) |
                           (in.down ? 0 : static_cast<LPARAM>(0xC0000000u));
                // The keyboard is in use: its cues show from now on.
                if (in.down)
                    ChangeUiState(target, UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL);
            }
            if (!Find(m.hwnd))
                continue;
            *msg = m;
            return true;
        }
        if (auto m = TranslateMouse(in)) {
            // A click hides the focus cue again, until the next key.
            if (in.kind == RawInput::Kind::Button && in.down) {
                ChangeUiState(m->hwnd, UIS_SET, UISF_HIDEFOCUS);
                if (!Find(m->hwnd))
                    continue;
            }
            *msg = *m;
            return true;
        }
    }
    return false;
}
