/*
 * Implements Win32-style window calls as a thin layer over the window system, the message loop and
 * the platform backend. A handle is looked up as a window record, so a stale or null handle
 * usually ends in a zero, null or FALSE result before anything is touched. Tree, geometry and
 * attribute queries read the record directly, while changes to position, visibility, focus and
 * painting are handed to the window system. Window text travels as messages, so a window procedure
 * can answer for it. Posted messages and timers go to the loop, which GetMessage and
 * DispatchMessage then drain. The one piece of state kept here is the cache of generated class
 * names.
 */
#include "platform/core/WindowApi.h"

#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/GdiDefs.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

WindowSystem& WS() { return WindowSystem::Instance(); }

} // namespace

// --- Classes ---

ATOM RegisterClass(const WNDCLASS* wc) { return wc ? WS().RegisterClass(*wc) : 0; }

// Hands the window system a CWnd factory along with the class, which plain RegisterClass does not
// do. A null description gives atom 0.
ATOM RegisterClassWithFactory(const WNDCLASS* wc, CWnd* (*factory)()) {
    return wc ? WS().RegisterClass(*wc, factory) : 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) { return WS().UnregisterClass(className) ? TRUE : FALSE; }

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    auto cls = WS().FindClass(className);
    if (!cls || !out)
        return FALSE;
    *out = cls->wc;
    // The copied structure still holds the name pointer given at registration. It is redirected to
    // the class's own string, so the caller must not use it after the class is gone.
    out->lpszClassName = cls->name.c_str();
    return TRUE;
}

// The returned pointer belongs to a string in the static map. Map nodes do not move when others
// are added, so the pointer survives later registrations.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // One class per distinct set of attributes, named after them, registered on first use.
    static std::map<std::string, std::string> names;
    char key[128];
    // The attributes are spelled into the name, so equal sets give equal keys. A class style of
    // 0xB with some cursor begins "Afx:b:", and any differing handle gives a different name and so
    // a separate class.
    std::snprintf(key, sizeof key, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    auto it = names.find(key);
    // A cached name is not enough: UnregisterClass may have removed the class since. In that case
    // control falls through and registers it again under the same key.
    if (it != names.end() && WS().FindClass(it->second.c_str()))
        return it->second.c_str();
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = key;
    RegisterClass(&wc);
    return (names[key] = key).c_str();
}

// Narrows the result to 32 bits, which is enough for the style. On a 64-bit build a cursor or
// brush handle can lose its upper half, so those need GetClassLongPtr.
DWORD GetClassLong(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hwnd, index)); }

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return 0;
    switch (index) {
    case GCL_STYLE:
        return r->cls->wc.style;
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(r->cls->wc.hCursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(r->cls->wc.hbrBackground);
    default:
        return 0;
    }
}

// Returns the previous value. GCL_STYLE is the one index handled; another index changes nothing
// and gives 0, the same result as for an unknown window.
DWORD SetClassLong(HWND hwnd, int index, LONG value) {
    WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return 0;
    // The change is made to the class, so every window of the class sees it.
    WNDCLASS& wc = r->cls->wc;
    DWORD old = 0;
    switch (index) {
    case GCL_STYLE:
        old = wc.style;
        wc.style = static_cast<UINT>(value);
        break;
    default:
        break;
    }
    return old;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    WindowRecord* r = WS().Find(hwnd);
    if (!r || !buffer || size <= 0)
        return 0;
    // One byte is held back for the terminator, so a long name is cut to fit. With size 5 the name
    // "Button" gives n = 4, the buffer holds "Butt" and 4 is returned.
    const int n = std::min<int>(static_cast<int>(r->cls->name.size()), size - 1);
    std::memcpy(buffer, r->cls->name.data(), n);
    buffer[n] = '\0';
    return n;
}

// --- Creation and destruction ---

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, void* param) {
    return WS().Create(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId,
                       param, nullptr);
}

BOOL DestroyWindow(HWND hwnd) { return WS().Destroy(hwnd) ? TRUE : FALSE; }
BOOL IsWindow(HWND hwnd) { return WS().Find(hwnd) ? TRUE : FALSE; }

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowSystem::DefaultProc(hwnd, message, wParam, lParam);
}

// Calls the given procedure directly instead of going through Send, so a replacement procedure can
// pass a message on to the one it replaced. The handle is checked first, as the window may have
// been destroyed in the meantime.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc || !WS().Find(hwnd))
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

// --- Tree ---

HWND SetParent(HWND child, HWND newParent) { return WS().Reparent(child, newParent); }

// A child answers with its parent; a window without a parent answers with its owner, or null if it
// has none. Callers that need the true parent alone use GetAncestor with GA_PARENT.
HWND GetParent(HWND hwnd) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return nullptr;
    return r->parent ? r->parent : r->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return r->parent;
    case GA_ROOT:
        return WS().RootOf(hwnd);
    case GA_ROOTOWNER: {
        HWND h = WS().RootOf(hwnd);
        // Alternates between climbing to the top of a tree and hopping to that window's owner. For
        // a message box owned by a control in a dialog, itself owned by a frame, h goes from box
        // to dialog to frame and stops there, since the frame has no owner.
        while (const WindowRecord* t = WS().Find(h)) {
            if (!t->owner)
                break;
            h = WS().RootOf(t->owner);
        }
        return h;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return nullptr;
    // Child lists run front to back, so the first entry is the frontmost child.
    if (relation == GW_CHILD)
        return r->children.empty() ? nullptr : r->children.front();
    if (relation == GW_OWNER)
        return r->owner;
    // Siblings: the parent's children, or the top-level windows.
    auto sibling = [&](const auto& list) -> HWND {
        // Looks the window up by handle in the list it should belong to. If it is not there, each
        // sibling relation gives null. Next moves towards the back and previous towards the front,
        // with null at either end rather than wrapping round.
        auto it = std::find(list.begin(), list.end(), hwnd);
        if (it == list.end() || list.empty())
            return nullptr;
        switch (relation) {
        case GW_HWNDFIRST:
            return list.front();
        case GW_HWNDLAST:
            return list.back();
        case GW_HWNDNEXT:
            return it + 1 == list.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == list.begin() ? nullptr : *(it - 1);
        default:
            return nullptr;
        }
    };
    // A window with no parent record is a top-level window, so its siblings come from the
    // top-level list.
    if (const WindowRecord* p = WS().Find(r->parent))
        return sibling(p->children);
    return sibling(WS().TopLevels());
}

// Searches direct children only, front to back. If two share an id, the one nearer the front is
// returned.
HWND GetDlgItem(HWND parent, int id) {
    const WindowRecord* r = WS().Find(parent);
    if (!r)
        return nullptr;
    for (HWND c : r->children)
        if (const WindowRecord* cr = WS().Find(c); cr && cr->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    const WindowRecord* r = WS().Find(hwnd);
    return r ? r->id : 0;
}

// Climbs the parent links from hwnd, so grandchildren and deeper descendants count too. A window
// is not its own child, and owner links are not followed: a dialog is not a child of the frame
// that owns it.
BOOL IsChild(HWND parent, HWND hwnd) {
    if (!WS().Find(parent) || parent == hwnd)
        return FALSE;
    for (const WindowRecord* r = WS().Find(hwnd); r; r = WS().Find(r->parent))
        if (r->parent == parent)
            return TRUE;
    return FALSE;
}

// There is no desktop window record. Null matches the convention in MapWindowPoints, where a null
// handle means screen coordinates.
HWND GetDesktopWindow() { return nullptr; }

// Takes the first visible top-level window containing the point, then descends to the deepest
// visible child under it. Disabled windows are not skipped.
HWND WindowFromPoint(POINT screenPoint) {
    for (HWND t : WS().TopLevels()) {
        const WindowRecord* r = WS().Find(t);
        if (!r || !(r->style & WS_VISIBLE) || !PtInRect(&r->rect, screenPoint))
            continue;
        HWND h = t;
        for (bool deeper = true; deeper;) {
            deeper = false;
            const WindowRecord* hr = WS().Find(h);
            // A child's rectangle is in its parent's client coordinates, so the point is converted
            // again at each level. With a client origin of (100, 100), the screen point (150, 130)
            // is tested against the children as (50, 30).
            const POINT local = WS().ScreenToClient(*hr, screenPoint);
            for (HWND c : hr->children)
                if (const WindowRecord* cr = WS().Find(c); cr && (cr->style & WS_VISIBLE) && PtInRect(&cr->rect, local)) {
                    h = c;
                    deeper = true;
                    // The first hit is the frontmost child. The search continues inside it and
                    // does not return to siblings behind it, even if nothing deeper matches.
                    break;
                }
        }
        return h;
    }
    return nullptr;
}

// Unlike WindowFromPoint, this looks one level down and also finds hidden children. A point in the
// client area but on no child gives the parent itself; a point outside the client area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    const WindowRecord* r = WS().Find(parent);
    if (!r)
        return nullptr;
    const RECT client = WS().ClientRect(*r);
    if (!PtInRect(&client, clientPoint))
        return nullptr;
    for (HWND c : r->children)
        if (const WindowRecord* cr = WS().Find(c); cr && PtInRect(&cr->rect, clientPoint))
            return c;
    return parent;
}

// --- Attributes ---

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(r->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(r->exStyle);
    case GWLP_ID:
        return r->id;
    case GWLP_USERDATA:
        return r->userData;
    default:
        // Other indexes are byte offsets into the window's extra storage, which is kept as whole
        // LONG_PTR slots. With 8-byte slots, index 8 reads extra[1], while 4 is misaligned and
        // gives 0. The sign is tested first because a negative index cast to size_t would become
        // huge.
        if (index >= 0 && index % static_cast<int>(sizeof(LONG_PTR)) == 0 &&
            static_cast<std::size_t>(index) / sizeof(LONG_PTR) < r->extra.size())
            return r->extra[index / sizeof(LONG_PTR)];
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE: {
        old = static_cast<LONG_PTR>(r->style);
        const DWORD next = static_cast<DWORD>(value);
        // The visibility change must be worked out before SetStyle, while the record still holds
        // the old style. XOR leaves WS_VISIBLE set just when the two styles differ in that bit.
        const bool visibleChange = ((r->style ^ next) & WS_VISIBLE) != 0;
        WS().SetStyle(hwnd, next);
        // Flipping WS_VISIBLE through the style also goes through Show, as ShowWindow does.
        // SW_SHOWNA shows the window without activating it.
        if (visibleChange)
            WS().Show(hwnd, (next & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
        break;
    }
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(r->exStyle);
        WS().SetExStyle(hwnd, static_cast<DWORD>(value));
        break;
    case GWLP_ID:
        old = r->id;
        r->id = static_cast<int>(value);
        break;
    case GWLP_USERDATA:
        old = r->userData;
        r->userData = value;
        break;
    default:
        // Same slot rule as in GetWindowLongPtr. An index that fails it stores nothing and returns
        // 0.
        if (index >= 0 && index % static_cast<int>(sizeof(LONG_PTR)) == 0 &&
            static_cast<std::size_t>(index) / sizeof(LONG_PTR) < r->extra.size()) {
            old = r->extra[index / sizeof(LONG_PTR)];
            r->extra[index / sizeof(LONG_PTR)] = value;
        }
        break;
    }
    return old;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!WS().Find(hwnd))
        return FALSE;
    // Sent as a message so that a control can keep its text in its own way. Null becomes an empty
    // string, so the procedure gets a valid pointer.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || !WS().Find(hwnd))
        return 0;
    // Terminated beforehand, so a procedure that ignores WM_GETTEXT still leaves the caller with
    // an empty string.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return WS().Find(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// --- Geometry ---

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r || !rect)
        return FALSE;
    *rect = WS().ClientRect(*r);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r || !rect)
        return FALSE;
    *rect = WS().WindowRectOnScreen(*r);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r || !point)
        return FALSE;
    *point = WS().ClientToScreen(*r, *point);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r || !point)
        return FALSE;
    *point = WS().ScreenToClient(*r, *point);
    return TRUE;
}

// Converts points from one window's client coordinates to another's, with null meaning the screen.
// An unknown non-null handle returns 0 and leaves the points alone, but 0 is also the result when
// both origins coincide.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    const WindowRecord* f = from ? WS().Find(from) : nullptr;
    const WindowRecord* t = to ? WS().Find(to) : nullptr;
    if ((from && !f) || (to && !t))
        return 0;
    // Mirroring on either side reverses x, so one added offset cannot describe the mapping. Each
    // value goes to the screen first and from there into the target window.
    if ((f && WindowSystem::IsMirrored(*f)) || (t && WindowSystem::IsMirrored(*t))) {
        // Two points are a rectangle, mapped by its edges and kept with left < right; any
        // other number are pixels.
        if (points && count == 2) {
            // If the edge x = 0 of a mirrored window lies at screen x = 300, a rectangle from 10
            // to 30 has its edges at 290 and 270. The rectangle overload returns it as left 270,
            // right 290, where mapping the corners separately would swap them.
            RECT rect{points[0].x, points[0].y, points[1].x, points[1].y};
            if (f)
                rect = WS().ClientToScreen(*f, rect);
            if (t)
                rect = WS().ScreenToClient(*t, rect);
            points[0] = POINT{rect.left, rect.top};
            points[1] = POINT{rect.right, rect.bottom};
        } else {
            for (UINT i = 0; points && i < count; ++i) {
                if (f)
                    points[i] = WS().ClientToScreen(*f, points[i]);
                if (t)
                    points[i] = WS().ScreenToClient(*t, points[i]);
            }
        }
        // Where the edge x = 0 goes: x maps to that plus or minus x.
        RECT zero{0, 0, 0, 0};
        if (f)
            zero = WS().ClientToScreen(*f, zero);
        if (t)
            zero = WS().ScreenToClient(*t, zero);
        return MAKELONG(static_cast<WORD>(zero.left), static_cast<WORD>(zero.top));
    }
    // Without mirroring the whole mapping is the source origin minus the target origin. From (100,
    // 100) to (150, 120) the offset is (-50, -20), so the point (60, 30) becomes (10, 10).
    POINT offset{0, 0};
    if (f) {
        const POINT o = WS().ClientOriginOnScreen(*f);
        offset.x += o.x;
        offset.y += o.y;
    }
    if (t) {
        const POINT o = WS().ClientOriginOnScreen(*t);
        offset.x -= o.x;
        offset.y -= o.y;
    }
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
    // Packs x into the low word and y into the high word. A negative offset wraps, -50 becoming
    // 0xFFCE, so callers must read each half back as a signed 16-bit value. With null points the
    // offset is still returned.
    return MAKELONG(static_cast<WORD>(offset.x), static_cast<WORD>(offset.y));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER makes the null insertAfter irrelevant, so the window keeps its place in the
    // stacking order. SWP_NOACTIVATE leaves activation as it was.
    return WS().SetPosition(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW))
               ? TRUE
               : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return WS().SetPosition(hwnd, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // No window exists yet, so a temporary record carries just the two styles the inset
    // calculation is to work from. The menu argument is not used.
    WindowRecord probe;
    probe.style = style;
    probe.exStyle = exStyle;
    const RECT in = WS().ComputeInsets(probe);
    // Grows a client rectangle outwards to the full window. With insets of 4 at the sides and
    // bottom and 26 at the top, (0, 0, 200, 100) becomes (-4, -26, 204, 104).
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

// --- State ---

BOOL ShowWindow(HWND hwnd, int command) { return WS().Show(hwnd, command) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) { return WS().IsVisible(hwnd) ? TRUE : FALSE; }
BOOL EnableWindow(HWND hwnd, BOOL enable) { return WS().Enable(hwnd, enable != FALSE) ? TRUE : FALSE; }
BOOL IsWindowEnabled(HWND hwnd) { return WS().IsEnabled(hwnd) ? TRUE : FALSE; }

// --- Painting ---

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!WS().Find(hwnd))
        return FALSE;
    WS().Invalidate(hwnd, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    if (!WS().Find(hwnd))
        return FALSE;
    WS().Validate(hwnd, rect);
    return TRUE;
}

// Reads the pending area without validating it, so the window still needs painting afterwards.
// When nothing is pending, the rectangle is emptied instead of exposing a leftover value.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    const WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return FALSE;
    if (rect)
        *rect = r->hasUpdate ? r->update : RECT{};
    return r->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!WS().Find(hwnd))
        return FALSE;
    // Painting comes first and presenting second, so what was just drawn is part of what gets
    // presented.
    WS().PaintNow(hwnd);
    WS().PresentPending();
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    if (!WS().Find(hwnd))
        return FALSE;
    // The order matters: frame and client area are marked first, so that RDW_UPDATENOW in the same
    // call paints them. Without that flag they stay pending. The region argument is not used.
    if (flags & RDW_FRAME)
        WS().InvalidateFrame(hwnd);
    if (flags & RDW_INVALIDATE)
        WS().Invalidate(hwnd, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW) {
        WS().PaintNow(hwnd);
        WS().PresentPending();
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) { return WS().BeginPaint(hwnd, ps); }
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) { return WS().EndPaint(hwnd, ps) ? TRUE : FALSE; }
// The second argument selects the device context: false for the client area, true for the whole
// window including its frame.
HDC GetDC(HWND hwnd) { return WS().GetDC(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return WS().GetDC(hwnd, true); }
int ReleaseDC(HWND hwnd, HDC hdc) { return WS().ReleaseDC(hwnd, hdc); }

// --- Messages ---

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return WS().Send(hwnd, message, wParam, lParam);
}

// Refuses a null handle, so messages that belong to no window must be posted with
// PostThreadMessage.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd || !WS().Find(hwnd))
        return FALSE;
    return MessageLoop::Instance().Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return MessageLoop::Instance().Post(nullptr, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) { MessageLoop::Instance().PostQuit(exitCode); }

// Asks the loop to wait for a message. FALSE is what ends a caller's message loop. The window and
// range arguments do not filter anything.
BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
    if (!msg)
        return FALSE;
    return MessageLoop::Instance().Get(msg, true) ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT remove) {
    if (!msg)
        return FALSE;
    MSG m;
    const bool got = MessageLoop::Instance().Get(&m, false, (remove & PM_REMOVE) != 0);
    // A false result from Get can still come with WM_QUIT in m. That counts as a message here, so
    // a loop built on PeekMessage sees the quit request.
    if (!got && m.message != WM_QUIT)
        return FALSE;
    *msg = m;
    return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; } // typed characters arrive as their own input

LRESULT DispatchMessage(const MSG* msg) { return msg ? MessageLoop::Instance().Dispatch(*msg) : 0; }

DWORD GetMessageTime() { return MessageLoop::Instance().LastMessage().time; }

DWORD GetMessagePos() {
    const POINT p = MessageLoop::Instance().LastMessage().pt;
    // Screen coordinates can be negative with a monitor to the left or above, so each half must be
    // read back as a signed 16-bit value.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// The 32-bit count wraps to zero after 2^32 ms, about 49.7 days. Unsigned subtraction of two
// readings stays right across one wrap; GetTickCount64 keeps the full value.
DWORD GetTickCount() { return static_cast<DWORD>(GetBackend().NowMs()); }
std::uint64_t GetTickCount64() { return GetBackend().NowMs(); }
UINT GetDoubleClickTime() { return 500; }

// --- Timers ---

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    return MessageLoop::Instance().SetTimer(hwnd, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return MessageLoop::Instance().KillTimer(hwnd, id) ? TRUE : FALSE; }

// --- Mouse, keyboard, focus ---

HWND SetCapture(HWND hwnd) { return WS().SetCapture(hwnd); }
BOOL ReleaseCapture() { return WS().ReleaseCapture() ? TRUE : FALSE; }
HWND GetCapture() { return WS().Capture(); }
HWND SetFocus(HWND hwnd) { return WS().SetFocus(hwnd); }
HWND GetFocus() { return WS().Focus(); }
HWND SetActiveWindow(HWND hwnd) { return WS().SetActive(hwnd); }
HWND GetActiveWindow() { return WS().Active(); }
HWND GetForegroundWindow() { return WS().Active(); }
// A null from SetActive does not by itself mean failure. The call also succeeds if the window's
// top-level root is the active window afterwards, which covers a child handle too.
BOOL SetForegroundWindow(HWND hwnd) { return WS().SetActive(hwnd) || WS().Active() == WS().RootOf(hwnd); }

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = WS().CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    GetBackend().SetCursorPos(POINT{x, y});
    return TRUE;
}

// Both key queries read the same state from the window system, so they do not differ in timing
// here.
short GetKeyState(int virtualKey) { return WS().KeyState(virtualKey); }
short GetAsyncKeyState(int virtualKey) { return WS().KeyState(virtualKey); }

BOOL SetProcessDefaultLayout(DWORD layout) {
    // Accepts exactly the two layout values; another value, including a combination with further
    // flags, leaves the current default unchanged.
    if (layout != LAYOUT_LTR && layout != LAYOUT_RTL)
        return FALSE;
    WS().SetDefaultLayout(layout);
    return TRUE;
}

BOOL GetProcessDefaultLayout(DWORD* layout) {
    if (!layout)
        return FALSE;
    *layout = WS().DefaultLayout();
    return TRUE;
}

// Screen size is asked of the backend on each call, while the other metrics are fixed pixel
// values. An index not listed gives 0, which a caller cannot tell from a real zero.
int GetSystemMetrics(int index) {
    const SIZE screen = GetBackend().ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
        return screen.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 22;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}
