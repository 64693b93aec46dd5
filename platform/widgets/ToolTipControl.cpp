/*
 * Connects a tooltip window to a ToolTipTracker, which decides what tip is due while this code
 * does the showing. Messages and timer ticks are turned into tracker calls, and Sync then compares
 * the tracker with visible_ and shownText_ to show, replace or hide the window and to set the
 * timer. Paint draws shownText_, the text the window was measured for, and not the tracker's
 * current one. Code that changes the tracker has to call Sync for the change to reach the screen,
 * unless it may wait for the next event.
 */
#include "platform/widgets/ToolTipControl.h"

#include "platform/core/Accessibility.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ControlClass.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/widgets/StandardControls.h"
#include "platform/widgets/ToolTipInfo.h"
#include "platform/widgets/ToolTipPainter.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kTimerId = 1;
// While a tip is pending or shown the cursor is watched this often, so that a tip
// goes when the mouse leaves without a further relayed message.
constexpr UINT kWatchMs = 50;

// Shared by measuring and painting, so the window is sized for the font it is drawn in. A stock
// font is not ours to delete.
CFont* TipFont() { return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))); }

}  // namespace

void ToolTipControl::RegisterClass() { ControlClass<ToolTipControl>::Register(kClassName, CS_SAVEBITS); }

ToolTipControl* ToolTipControl::Find(HWND hwnd) { return ControlClass<ToolTipControl>::Find(hwnd); }

// shownText_ keeps its last value after hiding, so visible_ decides. The pointer holds until Sync
// takes a new text.
const char* ToolTipControl::GetShownText() const { return visible_ ? shownText_.c_str() : nullptr; }

LRESULT ToolTipControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_ADDTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        // A tool needs a live window, since its rectangle is in that window's client coordinates.
        if (!ti || !::IsWindow(ti->hwnd)) return FALSE;
        tracker_.AddTool({ti->hwnd, ti->uId, ti->rect, ti->lpszText ? ti->lpszText : ""});
        Sync();
        return TRUE;
    }
    case TTM_DELTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (ti) tracker_.DelTool(ti->hwnd, ti->uId);
        // Hiding waits for the next relayed message or tick: an owner that deletes and
        // re-adds its tools keeps a tip that is showing.
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (ti) tracker_.SetToolRect(ti->hwnd, ti->uId, ti->rect);
        return 0;
    }
    case TTM_GETTOOLCOUNT: return tracker_.GetToolCount();
    case TTM_GETTOOLINFO:
    case TTM_GETCURRENTTOOL: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        // TTM_GETCURRENTTOOL may come with a null record; the result then just tells whether a tip
        // is shown.
        const ToolTipTracker::Tool* tool = message == TTM_GETCURRENTTOOL
                                               ? tracker_.GetShownTool()
                                               : (ti ? tracker_.FindTool(ti->hwnd, ti->uId) : nullptr);
        if (!tool) return FALSE;
        if (ti) {
            ti->hwnd = tool->window;
            ti->uId = tool->id;
            ti->rect = tool->rect;
            // The caller's buffer holds at least kTextBuffer characters, as with the
            // platform's tooltips.
            if (ti->lpszText) {
                // Room is kept for the terminator, which copy does not write: a text of 100
                // characters is cut to 79.
                std::size_t n = std::min(tool->text.size(), TOOLINFO::kTextBuffer - 1);
                tool->text.copy(ti->lpszText, n);
                ti->lpszText[n] = '\0';
            }
        }
        return TRUE;
    }
    case TTM_UPDATETIPTEXT: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (ti) tracker_.SetToolText(ti->hwnd, ti->uId, ti->lpszText ? ti->lpszText : "");
        // If this tool's tip is showing, Sync sees the new text, measures again and moves the
        // window.
        Sync();
        return 0;
    }
    case TTM_RELAYEVENT: return OnRelay(reinterpret_cast<const MSG*>(lParam));
    case TTM_ACTIVATE:
        tracker_.SetActive(wParam != 0);
        Sync();
        return 0;
    case TTM_SETDELAYTIME: {
        // LOWORD is unsigned; the cast to short restores the sign, so that 0xFFFF reads as -1 and
        // not 65535.
        int ms = static_cast<int>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        std::uint32_t initial = tracker_.GetInitialDelay(), autoPop = tracker_.GetAutoPopDelay();
        std::uint32_t reshow = initial / 5;
        if (ms < 0) ms = 500;  // back to the defaults
        switch (wParam) {
        case TTDT_INITIAL: initial = static_cast<std::uint32_t>(ms); break;
        case TTDT_AUTOPOP: autoPop = static_cast<std::uint32_t>(ms); break;
        case TTDT_RESHOW: reshow = static_cast<std::uint32_t>(ms); break;
        // One time sets all three in proportion: 500 gives 500 before showing, 5000 until hiding
        // and 100 between tips.
        default:
            initial = static_cast<std::uint32_t>(ms);
            autoPop = initial * 10;
            reshow = initial / 5;
        }
        tracker_.SetDelays(initial, autoPop, reshow);
        return 0;
    }
    case TTM_POP:
        // Popping is passed on as the mouse leaving, with no window or point.
        tracker_.Relay(ToolTipTracker::Input::Leave, nullptr, POINT{}, ::GetTickCount64());
        Sync();
        return 0;
    case WM_TIMER:
        if (wParam == kTimerId) {
            // The tip goes when the cursor has left its tool without telling us.
            if (const auto* tool = tracker_.GetCurrentTool()) {
                POINT p{};
                ::GetCursorPos(&p);
                ::ScreenToClient(tool->window, &p);
                // A window destroyed meanwhile counts as left, whatever the converted point says.
                if (!::IsWindow(tool->window) || !PtInRect(&tool->rect, p))
                    tracker_.Relay(ToolTipTracker::Input::Leave, nullptr, POINT{}, ::GetTickCount64());
            }
            // Comes after the leave check, so a pending tip hears that the cursor has gone before
            // its deadline is looked at.
            tracker_.Tick(::GetTickCount64());
            Sync();
            return 0;
        }
        break;
    case WM_PAINT:
        Paint();
        return 0;
    // Reports the background as erased and leaves all drawing to Paint, which avoids a flash
    // between the two.
    case WM_ERASEBKGND: return TRUE;
    case WM_GETOBJECT:
        if (lParam != OBJID_CLIENT) break;
        if (!node_) node_ = std::make_unique<ToolTipAccessible>(hwnd_);
        // The control keeps ownership; the caller gets a borrowed pointer.
        return reinterpret_cast<LRESULT>(node_.get());
    case WM_NCHITTEST: return HTTRANSPARENT;  // a tip never takes the mouse
    case WM_DESTROY:
        if (timer_) ::KillTimer(hwnd_, kTimerId);
        timer_ = 0;
        visible_ = false;
        break;
    default: break;
    }
    return ::DefWindowProc(hwnd_, message, wParam, lParam);
}

// Sorts relayed mouse messages into moves, presses and leaves for the tracker. Other messages
// return before Sync and change nothing.
LRESULT ToolTipControl::OnRelay(const MSG* msg) {
    if (!msg) return 0;
    using Input = ToolTipTracker::Input;
    std::uint64_t now = ::GetTickCount64();
    // These macros keep the sign, as coordinates go negative when a captured mouse is left of or
    // above the window.
    POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    switch (msg->message) {
    case WM_MOUSEMOVE: tracker_.Relay(Input::Move, msg->hwnd, p, now); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: tracker_.Relay(Input::Press, msg->hwnd, p, now); break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSEMOVE: tracker_.Relay(Input::Leave, msg->hwnd, p, now); break;
    default: return 0;
    }
    Sync();
    return 0;
}

// Read from the window class at each use; measuring and painting must agree on it or the text
// would not fit its frame.
bool ToolTipControl::HasDropShadow() const {
    return (::GetClassLong(hwnd_, GCL_STYLE) & CS_DROPSHADOW) != 0;
}

void ToolTipControl::Sync() {
    const auto* shown = tracker_.GetShownTool();
    // A visible tip with the same text stays where it is and does not follow the cursor.
    if (shown && (!visible_ || shown->text != shownText_)) {
        shownText_ = shown->text;
        // Measuring happens outside WM_PAINT, so it borrows the screen's device context.
        CDC screen;
        screen.AttachToScreen();
        auto shadow = HasDropShadow() ? ToolTipPainter::Shadow::With : ToolTipPainter::Shadow::Without;
        SIZE size = ToolTipPainter::Measure(screen, shownText_, TipFont(), shadow);
        screen.Detach();
        POINT cursor{};
        ::GetCursorPos(&cursor);
        // A tip reads the way its tool's window does (mirrored, left of the cursor, when
        // that is right to left), whatever the tip's own owner does.
        const bool rtl = ::IsWindow(shown->window) ? StandardControls::IsRightToLeft(shown->window)
                                                   : StandardControls::IsRightToLeft(hwnd_);
        // Done before the window is placed and painted, and skipped when the direction already
        // matches.
        if (rtl != StandardControls::IsRightToLeft(hwnd_)) {
            const LONG ex = ::GetWindowLong(hwnd_, GWL_EXSTYLE);
            ::SetWindowLong(hwnd_, GWL_EXSTYLE, rtl ? ex | static_cast<LONG>(WS_EX_LAYOUTRTL)
                                                    : ex & ~static_cast<LONG>(WS_EX_LAYOUTRTL));
        }
        const auto flow = rtl ? PopupPlacement::Flow::RightToLeft : PopupPlacement::Flow::LeftToRight;
        RECT at = PopupPlacement::PlaceToolTip(cursor, size, StandardControls::ScreenRect(), flow);
        ::SetWindowPos(hwnd_, HWND_TOPMOST, at.left, at.top, RectWidth(at), RectHeight(at),
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
        visible_ = true;
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        // The node exists once a client has asked for it; until then there is nobody to tell.
        if (node_) Accessibility::Refresh(node_.get());
    } else if (!shown && visible_) {
        ::ShowWindow(hwnd_, SW_HIDE);
        visible_ = false;
    }
    // Watch while a tip is pending or showing; stop when idle.
    bool watch = tracker_.GetPhase() != ToolTipTracker::Phase::Idle;
    if (watch) {
        UINT delay = kWatchMs;
        if (auto deadline = tracker_.GetDeadline()) {
            std::uint64_t now = ::GetTickCount64();
            // The comparison guards the unsigned subtraction, which would wrap to a huge wait once
            // the deadline has passed.
            std::uint64_t wait = *deadline > now ? *deadline - now : 0;
            if (wait < delay) delay = static_cast<UINT>(wait);
        }
        // Setting the same id replaces the running timer, so there is one at a time. A deadline
        // 500 ms off waits 50, one 20 ms off waits 20, and one already due waits 1.
        timer_ = ::SetTimer(hwnd_, kTimerId, delay ? delay : 1, nullptr);
    } else if (timer_) {
        ::KillTimer(hwnd_, kTimerId);
        timer_ = 0;
    }
}

void ToolTipControl::Paint() {
    // BeginPaint also validates the window, and EndPaint must match it even when there is no
    // device context to draw on.
    PAINTSTRUCT ps{};
    CDC* dc = CDC::FromHandle(::BeginPaint(hwnd_, &ps));
    if (dc) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        ToolTipPainter::Paint(*dc, client, shownText_, TipFont(),
                              HasDropShadow() ? ToolTipPainter::Shadow::With : ToolTipPainter::Shadow::Without);
    }
    ::EndPaint(hwnd_, &ps);
}
