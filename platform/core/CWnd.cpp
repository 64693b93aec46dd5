/*
 * Ties C++ objects to window handles and turns a window's messages into handler calls. The
 * window's record points at the outermost attached object, and superObject_ links lead from there
 * to the objects it subclassed. DispatchToObject puts the message on a stack and calls WindowProc;
 * OnWndMsg picks the handler; a handler's base version calls Default, which reads the top of the
 * stack and passes the message one step down the chain. Much of the rest forwards to the free
 * window functions with m_hWnd.
 */
#include "platform/core/CWnd.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"

#include <vector>

namespace {

WindowSystem& WS() { return WindowSystem::Instance(); }

// The messages being handled, innermost last: Default() answers the innermost one.
std::vector<MSG>& CurrentMessages() {
    // One stack for all objects: when a handler causes another message to be dispatched, that one
    // goes on top, and the outer message is the innermost again once it returns.
    static std::vector<MSG> stack;
    return stack;
}

// The halves are read as signed 16-bit numbers, so points left of or above the origin work: a low
// word of 0xFFFF is x = -1.
CPoint PointOf(LPARAM lp) { return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Only the sole attached object destroys the window. Messages that reach this object from here
    // on run CWnd's own handlers, not a derived class's, since the derived part has already ended.
    WindowRecord* r = WS().Find(m_hWnd);
    if (r && r->attached == this && !superObject_) {
        // The object that owns a window takes it along.
        ::DestroyWindow(m_hWnd);
    }
    // Looked up again instead of using r, because the record may have gone with the window.
    if (WS().Find(m_hWnd))
        Detach(); // a subclassing object leaves the window to the one below it
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    WindowRecord* r = WS().Find(hwnd);
    if (!r)
        return nullptr;
    if (r->attached)
        return r->attached;
    if (!r->standIn) {
        r->standIn = std::make_unique<CWnd>();
        r->standIn->m_hWnd = hwnd;
    }
    return r->standIn.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    // The outermost object of a subclassing chain speaks for the window.
    WindowRecord* r = WS().Find(hwnd);
    return r ? r->attached : nullptr;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void*) {
    // WS_CHILD is added whatever the caller's style, which makes the next overload pass `id` on.
    // The creation parameter is not forwarded.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
    // A child's id travels in the menu argument; for other windows `id` is dropped and null is
    // passed. The rectangle's edges become a position and a size: {10, 20, 110, 70} gives 10, 20,
    // 100, 50.
    const bool child = (style & WS_CHILD) != 0;
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, RectWidth(rect),
                    RectHeight(rect), parent ? parent->m_hWnd : nullptr,
                    child ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)) : nullptr, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, void* param) {
    // Tests for a live window, not just a non-null handle, so an object whose window has gone can
    // create a new one; the stale handle is cleared next.
    if (WS().Find(m_hWnd))
        return FALSE; // already has a window
    m_hWnd = nullptr;
    // The returned handle is only tested here. Tying the object to the window is left to Create,
    // which gets `this` for that.
    const HWND hwnd = WS().Create(exStyle, className, windowName, style, x, y, width, height, parent,
                                  idOrMenu, param, this);
    if (!hwnd) {
        // Create had `this` and may have set the handle before it failed.
        m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

BOOL CWnd::SubclassWindow(HWND hwnd) {
    WindowRecord* r = WS().Find(hwnd);
    // Refused for an unknown window, when this object is already the outermost one, and while this
    // object still serves another live window.
    if (!r || r->attached == this || WS().Find(m_hWnd))
        return FALSE;
    // An object that already has the window (a standard control's own) keeps serving it
    // as this object's default processing.
    superObject_ = r->attached;
    // Must come after superObject_ is set, or the previous object would be lost from the chain. If
    // a control object is attached and a dialog's object subclasses it, `attached` becomes the
    // dialog's object and its superObject_ the control.
    r->attached = this;
    m_hWnd = hwnd;
    // Second choice for default processing: DefWindowProc uses it only when superObject_ is null,
    // which can also come about later, when the object below detaches.
    superProc_ = r->proc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent)
        return FALSE;
    // A missing item needs no check here, since SubclassWindow refuses a handle without a record.
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// Attaching is subclassing: it also works on a window that already has an object, which then does
// the default processing.
BOOL CWnd::Attach(HWND hwnd) { return SubclassWindow(hwnd); }

// Takes this object off its window without destroying the window, and returns the handle it had,
// even if that window no longer exists.
HWND CWnd::Detach() {
    const HWND hwnd = m_hWnd;
    if (WindowRecord* r = WS().Find(hwnd)) {
        // Unlink this object from the subclassing chain wherever it stands.
        if (r->attached == this) {
            r->attached = superObject_;
        } else {
            // This object is not the outermost, so the one directly above it must skip it. In a
            // chain C, B, A with C outermost, detaching B makes C's superObject_ point to A, and C
            // stays attached.
            for (CWnd* w = r->attached; w; w = w->superObject_)
                if (w->superObject_ == this) {
                    w->superObject_ = superObject_;
                    break;
                }
        }
    }
    // Cleared only now, because both branches above still need the link to the object below.
    superObject_ = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

// --- Messages ---

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    if (!msg)
        return FALSE;
    // From the target up through its parents; the walk ends at a top-level window.
    for (HWND h = msg->hwnd; WS().Find(h);) {
        const WindowRecord* r = WS().Find(h);
        // Read before the handler runs, since PreTranslateMessage may destroy the window and its
        // record. For the same reason each round looks its window up afresh, and the walk ends if
        // the parent has gone too.
        const HWND parent = r->parent;
        if (CWnd* w = r->attached)
            if (w->PreTranslateMessage(msg))
                return TRUE;
        // Tested after the handler, so `stop` itself is still asked. A `stop` that is not on the
        // path never matches, and the walk then goes on to the top.
        if (h == stop)
            break;
        h = parent;
    }
    return FALSE;
}

const MSG* CWnd::GetCurrentMessage() {
    auto& stack = CurrentMessages();
    // Outside any handler this is the message loop's last message. A pointer into the stack holds
    // only until the next dispatch, because a push may move the entries.
    return stack.empty() ? &MessageLoop::Instance().LastMessage() : &stack.back();
}

LRESULT CWnd::DispatchToObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // Each object of a subclassing chain gets an entry of its own, so one message may be on the
    // stack several times, once for each step down.
    CurrentMessages().push_back(m);
    // Do not use `wnd` below this call: a handler may have deleted the object.
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    CurrentMessages().pop_back();
    return result;
}

LRESULT CWnd::Default() {
    // The original wParam and lParam are passed on, so changing a handler's arguments does not
    // change the default processing. The fields are copied into the call before a further dispatch
    // can move the stack.
    const MSG* m = GetCurrentMessage();
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may destroy the window and then call Default; the message ends here with 0.
    if (!WS().Find(m_hWnd))
        return 0;
    // The order is the object below, then the procedure found at subclassing, then the system
    // default. The object below runs its own handlers first and gets here again through its own
    // Default, so the message goes down one object at a time.
    if (superObject_)
        return DispatchToObject(superObject_, m_hWnd, message, wParam, lParam);
    if (superProc_)
        return superProc_(m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return OnWndMsg(message, wParam, lParam);
}

LRESULT CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    // Both are worked out for every message but mean something only to the mouse, hit-test and
    // context-menu cases. Following Win32, client mouse messages carry client coordinates and key
    // flags, while the WM_NC ones carry screen coordinates and a hit-test code.
    const CPoint pt = PointOf(lParam);
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    // Cases with a void handler answer 0 whatever the default processing returned. A message whose
    // result matters needs a case that returns it, as WM_ERASEBKGND has.
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_SIZE:
        // Sizes are unsigned halves, unlike the signed position of WM_MOVE: lParam 0x00C80140 is
        // 320 wide and 200 high.
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_MOVE:
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_NCPAINT:
        OnNcPaint();
        return 0;
    case WM_NCHITTEST:
        return OnNcHitTest(pt);
    case WM_SETCURSOR:
        // The hit-test code goes through short to keep its sign: 0xFFFE becomes 0xFFFFFFFE, which
        // equals a UINT cast of -2. Without that step, comparisons with negative codes would fail.
        return OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                           static_cast<UINT>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                           HIWORD(static_cast<std::uintptr_t>(lParam)));
    case WM_NCMOUSEMOVE:
        OnNcMouseMove(flags, pt);
        return 0;
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDown(flags, pt);
        return 0;
    case WM_NCLBUTTONUP:
        OnNcLButtonUp(flags, pt);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        OnNcLButtonDblClk(flags, pt);
        return 0;
    case WM_NCRBUTTONDOWN:
        OnNcRButtonDown(flags, pt);
        return 0;
    case WM_NCRBUTTONUP:
        OnNcRButtonUp(flags, pt);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, pt);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, pt);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, pt);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, pt);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, pt);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, pt);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, pt);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(flags, pt);
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(flags, pt);
        return 0;
    case WM_MOUSEWHEEL:
        // The high word is signed: 0xFF88 is -120, one notch towards the user. The low word holds
        // the key flags.
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
    case WM_TIMER:
        // Passed at full width, because a timer id may be as large as a pointer.
        OnTimer(wParam);
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KEYDOWN:
        // As in Win32, the low word is the repeat count and the high word holds the scan code and
        // key state; the bit for a key that was already down is 0x4000 in the handler's last
        // argument.
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                  HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        return 0;
    case WM_VSCROLL:
        // The position is the 16-bit high word, so it ends at 65535. The scroll bar argument is
        // null for every scroll message dispatched here.
        OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), pt);
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        return 0;
    case WM_COMMAND:
        // Only a command that OnCommand does not claim goes down the chain, so an outer object can
        // keep it from the ones below.
        if (OnCommand(wParam, lParam))
            return 0;
        return Default();
    case WM_NOTIFY: {
        // Starts at 0 so that a handler that claims the notification without writing a result
        // answers 0. When OnNotify returns FALSE, whatever it wrote is dropped and Default's
        // answer counts.
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        return Default();
    }
    default:
        // Messages without a case still go down the chain, so a subclassed object sees them too.
        return Default();
    }
}

// These two report "not handled" and leave the call of Default to OnWndMsg. An override that calls
// them has therefore not run the default processing, unlike one that calls the handlers below.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

// The base handlers ignore their arguments because Default takes the message from the stack. Call
// them only while their own message is being handled: at another time they would forward whichever
// message is innermost. An override chooses when the default processing runs by where it calls the
// base.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }

// --- Tree and attributes ---

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, id)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE; }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    if (!WS().Find(m_hWnd))
        return FALSE;
    const DWORD old = GetStyle();
    // `remove` is applied before `add`, so a bit in both ends up set: old 0110, remove 0010 and
    // add 0011 give 0111.
    const DWORD next = (old & ~remove) | add;
    // FALSE also means that nothing changed, and then SetWindowPos is not called even if swpFlags
    // is given.
    if (next == old)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
    // The fixed flags keep size, place, order and activation, so only what swpFlags asks for takes
    // effect, such as SWP_FRAMECHANGED. With 0, the style is stored and no SetWindowPos follows.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    if (!WS().Find(m_hWnd))
        return FALSE;
    const DWORD old = GetExStyle();
    // Same rule as in ModifyStyle: a bit in both masks ends up set.
    const DWORD next = (old & ~remove) | add;
    if (next == old)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(next));
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }

void CWnd::GetWindowText(std::string& text) const { text = GetWindowTextString(); }

std::string CWnd::GetWindowTextString() const {
    const int n = ::GetWindowTextLength(m_hWnd);
    // One byte more than the length, because GetWindowText also writes a terminating null and
    // counts it in the size: for "Yes", n is 3 and the buffer 4.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    const int got = ::GetWindowText(m_hWnd, text.data(), n + 1);
    // Drops the null and any rest the call did not fill.
    text.resize(static_cast<std::size_t>(got));
    return text;
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // A null `font` is sent as a null handle, which in Win32 asks for the default font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
}

// --- Geometry ---

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ClientToScreen(LPRECT rect) const {
    // Maps the rectangle as two points, its corners, which relies on left, top, right and bottom
    // lying in memory like two POINTs. The null target stands for the screen.
    if (rect)
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
    if (rect)
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
    // A null `to` maps to screen coordinates.
    if (rect)
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect)
        ::MoveWindow(m_hWnd, rect->left, rect->top, RectWidth(*rect), RectHeight(*rect), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // The special positions (HWND_TOP, HWND_BOTTOM, ...) travel as pseudo-objects.
    const HWND after = insertAfter ? reinterpret_cast<HWND>(const_cast<CWnd*>(insertAfter)) : nullptr;
    // The special values must be compared before anything is read through insertAfter, since they
    // are not addresses of objects. HWND_TOP is null, so it takes the last branch and stays null.
    const HWND real = (after == HWND_BOTTOM || after == HWND_TOPMOST || after == HWND_NOTOPMOST)
                          ? after
                          : (insertAfter ? insertAfter->m_hWnd : nullptr);
    return ::SetWindowPos(m_hWnd, real, x, y, cx, cy, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT me;
    GetWindowRect(&me);
    RECT around{};
    const CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
    // A missing or hidden owner gives no useful place, so the window is centred on the screen
    // instead.
    if (owner && owner->m_hWnd && ::IsWindowVisible(owner->m_hWnd)) {
        owner->GetWindowRect(&around);
    } else {
        const SIZE screen = GetBackend().ScreenSize();
        around = RECT{0, 0, screen.cx, screen.cy};
    }
    // On a 1280 by 800 screen, a 300 by 200 window goes to 490, 300. A window wider than its owner
    // gets a negative offset: an owner at 10 that is 100 wide gives 10 - 100 = -90, which the call
    // below raises to 0. Only the left and top edges are limited this way.
    const int x = around.left + (RectWidth(around) - RectWidth(me)) / 2;
    const int y = around.top + (RectHeight(around) - RectHeight(me)) / 2;
    ::SetWindowPos(m_hWnd, nullptr, std::max(0, x), std::max(0, y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- State ---

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// --- Painting ---

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }
// The caller must hand this DC back through ReleaseDC; CClientDC does that by itself.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0; }

// --- Timers, capture, focus ---

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    // Without a window the call is not made, because in Win32 a null handle asks for a timer that
    // belongs to no window. The result 0 means no timer.
    return m_hWnd ? ::SetTimer(m_hWnd, id, elapseMs, proc) : 0;
}
BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE; }
// As in Win32, this returns the window that held the capture before, not this one; SetFocus and
// SetActiveWindow likewise return the previous holder.
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

// --- Dialog helpers ---

namespace {
constexpr UINT kButtonSetCheck = 0x00F1; // BM_SETCHECK
constexpr UINT kButtonGetCheck = 0x00F0; // BM_GETCHECK
} // namespace

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, kButtonSetCheck, check, 0); }

UINT CWnd::IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(SendDlgItemMessage(id, kButtonGetCheck, 0, 0));
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    // Goes by number, so the group's ids must be consecutive. For 101 to 103 with checkId 102 the
    // buttons get 0, 1, 0; a checkId outside the range clears them all.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? 1 : 0);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    const CWnd* item = GetDlgItem(id);
    // Set first so that each early return below reports failure. The result 0 alone does not tell
    // a failure from the text "0".
    if (translated)
        *translated = FALSE;
    if (!item)
        return 0;
    const std::string text = item->GetWindowTextString();
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // `end` still at the start means no number was found, as with "" or "px". Text after the
    // digits is accepted: "12 px" gives 12. A negative number fails unless isSigned is set.
    if (end == text.c_str() || (!isSigned && value < 0))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative value comes back in unsigned form, -5 as 4294967291, so a caller that passed
    // isSigned casts the result to int.
    return static_cast<UINT>(value);
}

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) { return ::MessageBox(m_hWnd, text, caption, type); }
