// The default processing every window gets for messages its class does not handle.

#include "platform/core/WindowSystem.h"

#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <cstring>

namespace {

// Both halves are read as signed 16-bit values, so points left of or above the screen's origin
// stay negative.
POINT UnpackPoint(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// Picks the sizing code for a frame point the caller has already found to be outside both client
// area and caption.
int FrameHitCode(const RECT& w, const RECT& in, POINT p, bool sizable) {
    if (!sizable)
        return HTBORDER;
    // A corner reaches 8 pixels along each edge. With the window at (100, 100) and a 4-pixel
    // frame, (106, 101) gives HTTOPLEFT, but (110, 101) gives HTTOP.
    const int grip = 8;
    const bool left = p.x < w.left + in.left, right = p.x >= w.right - in.right;
    // The top band uses in.left because in.top also includes the caption's height.
    const bool top = p.y < w.top + in.left, bottom = p.y >= w.bottom - in.bottom;
    const bool nearLeft = p.x < w.left + grip, nearRight = p.x >= w.right - grip;
    const bool nearTop = p.y < w.top + grip, nearBottom = p.y >= w.bottom - grip;
    // Corners come before sides, since a corner point also satisfies the test for a single side.
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTBORDER;
}

LPCSTR CursorForHit(int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

// The cue flags after one WM_CHANGEUISTATE / WM_UPDATEUISTATE action.
WORD ApplyUiAction(WORD state, WPARAM wParam) {
    // Flag bits other than these two are dropped. A set bit hides its cue: state 3 cleared with
    // flag 1 leaves 2.
    const WORD flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    switch (LOWORD(wParam)) {
    case UIS_SET:
    case UIS_INITIALIZE: return static_cast<WORD>(state | flags);
    case UIS_CLEAR: return static_cast<WORD>(state & ~flags);
    default: return state;
    }
}

} // namespace

// Works on the window's record, so a handle without one gets 0 for every message. Classes and CWnd
// objects end up here for whatever they pass on.
LRESULT WindowSystem::DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = Instance();
    WindowRecord* r = ws.Find(hwnd);
    if (!r)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCHITTEST: {
        const POINT p = UnpackPoint(lParam);
        const RECT w = ws.WindowRectOnScreen(*r);
        if (!PtInRect(&w, p))
            return HTNOWHERE;
        const POINT o = ws.ClientOriginOnScreen(*r);
        const RECT c = ws.ClientRect(*r);
        // From the client area's device left: inside it or not, mirrored or not.
        const POINT local{p.x - o.x, p.y - o.y};
        // PtInRect leaves out the right and bottom edges, so those pixels count as frame.
        if (PtInRect(&c, local))
            return HTCLIENT;
        const RECT in = ws.NonClientInsets(*r);
        // The insets are the window's own sides: mirrored, its left one is at the right.
        const bool mirrored = WindowSystem::IsMirrored(*r);
        const LONG leftSide = mirrored ? in.right : in.left, rightSide = mirrored ? in.left : in.right;
        // WS_CAPTION is two bits, hence the comparison with the whole mask. The strip of in.left
        // pixels above the caption is left to the top sizing edge.
        if ((r->style & WS_CAPTION) == WS_CAPTION && p.y >= w.top + in.left && p.y < o.y &&
            p.x >= w.left + leftSide && p.x < w.right - rightSide) {
            // The close box ends the caption: at its right, at its left in a mirrored window.
            const LONG box = in.top - in.left;
            // The box is as wide as the caption is high. With insets of 27 at the top and 4 at the
            // sides, it is 23 wide; in an unmirrored window whose right edge is 500 it covers x
            // from 473 to 495.
            if ((r->style & WS_SYSMENU) &&
                (mirrored ? p.x < w.left + leftSide + box : p.x >= w.right - rightSide - box))
                return HTCLOSE;
            return HTCAPTION;
        }
        return FrameHitCode(w, in, p, (r->style & WS_THICKFRAME) != 0);
    }
    case WM_SETCURSOR: {
        // A parent may decide for its children first.
        if (r->parent && ws.Send(r->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The parent is asked about a child's pointer too, and must answer FALSE without touching
        // the cursor so that the child can choose its own.
        if (reinterpret_cast<HWND>(wParam) != hwnd)
            return FALSE;
        // Hit codes can be negative, so the low word is sign-extended.
        const int hit = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        if (hit == HTCLIENT) {
            // A class without a cursor leaves the current one showing.
            if (HCURSOR c = r->cls->wc.hCursor)
                ::SetCursor(c);
            return FALSE;
        }
        ::SetCursor(::LoadCursor(nullptr, CursorForHit(hit)));
        return FALSE;
    }
    case WM_NCLBUTTONDOWN:
        if (ws.RootOf(hwnd) != ws.Active())
            ws.SetActive(hwnd);
        return 0;
    case WM_NCLBUTTONUP:
        // Closing waits for the button's release over the box, and is posted so that it runs from
        // the message loop, after this handler has returned.
        if (static_cast<int>(wParam) == HTCLOSE)
            MessageLoop::Instance().Post(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4: the top-level window closes as its close box would make it.
        if (wParam == VK_F4) {
            const HWND root = ws.RootOf(hwnd);
            if (const WindowRecord* rr = ws.Find(root); rr && (rr->style & WS_SYSMENU))
                MessageLoop::Instance().Post(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so 0xF063 still
        // counts as SC_CLOSE (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE)
            ws.Send(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        // A class that handles WM_CLOSE itself and does not pass it on keeps its window.
        ws.Destroy(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending the paint validates the invalid part though nothing is drawn;
        // otherwise WM_PAINT would keep coming.
        ws.BeginPaint(hwnd, &ps);
        ws.EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = r->cls->wc.hbrBackground;
        if (!brush)
            return 0;
        // A class brush may be given as a system colour index plus one.
        const auto value = reinterpret_cast<std::uintptr_t>(brush);
        // For example, COLOR_WINDOW (5) is stored as 6 and turned back into index 5 here.
        if (value > 0 && value <= 31)
            brush = GetSysColorBrush(static_cast<int>(value - 1));
        RECT client = ws.ClientRect(*r);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_NCPAINT:
        ws.DrawDefaultFrame(hwnd);
        return 0;
    case WM_SETTEXT:
        ws.SetText(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    case WM_GETTEXT: {
        // The size in wParam includes the terminator, and 0 would wrap around in the subtraction
        // below. "Hello" with size 4 copies "Hel" and returns 3.
        if (wParam == 0 || !lParam)
            return 0;
        char* out = reinterpret_cast<char*>(lParam);
        const std::size_t n = std::min<std::size_t>(r->text.size(), wParam - 1);
        std::memcpy(out, r->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(r->text.size());
    case WM_ACTIVATE:
        // Focus already inside the window stays where it is, so activation doesn't take it from a
        // child control.
        if (LOWORD(wParam) != WA_INACTIVE && ws.Active() == hwnd &&
            !(ws.Focus() && ws.IsSameOrDescendant(hwnd, ws.Focus())) && !ws.settingFocus_)
            ws.SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        ws.InvalidateFrame(hwnd);
        return TRUE;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_QUERYUISTATE:
        return r->uiState;
    case WM_CHANGEUISTATE:
        // A request goes up to the top-level window, which decides for its whole tree.
        if (r->parent)
            return ws.Send(r->parent, message, wParam, lParam);
        // Only a real change is sent down: asking to set a flag that is already set stops here.
        if (ApplyUiAction(r->uiState, wParam) != r->uiState)
            ws.Send(hwnd, WM_UPDATEUISTATE, wParam, lParam);
        return 0;
    case WM_UPDATEUISTATE: {
        r->uiState = ApplyUiAction(r->uiState, wParam);
        // Iterates over a copy, because a child's handler may change the list. Each child that
        // reaches this default passes the message on to its own children.
        const ZOrderList children = r->children;
        for (HWND child : children)
            ws.Send(child, message, wParam, lParam);
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Unhandled, these go up to the parent.
        if (r->parent)
            return ws.Send(r->parent, message, wParam, lParam);
        return 0;
    // Zero leaves the size limits as the sender filled them in, and claims no special keys from a
    // dialog.
    case WM_GETMINMAXINFO:
    case WM_GETDLGCODE:
    default:
        return 0;
    }
}
