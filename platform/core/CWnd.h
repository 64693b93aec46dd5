#pragma once
// CWnd: an object attached to a window of the window system. Messages for an attached window
// arrive in WindowProc, which calls the virtual handler named after the message; a handler
// that is not overridden (or that calls its base version) gets the default processing of the
// window's class (Default()).
//
// A CWnd may be destroyed while its window lives on only through DestroyWindow: the
// destructor destroys a window that still exists. Calls on a CWnd without a window fail
// harmlessly.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/CRect.h"
#include "platform/core/Messages.h"
#include "platform/core/WindowApi.h"

#include <string>

class CDC;
class CMenu;

class PELMORA_API CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The attached window; null while there is none.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // The object attached to a window, or a lasting stand-in object for a window without
    // one (owned by the window system, gone with the window); null for a dead handle.
    static CWnd* FromHandle(HWND hwnd);
    // The attached object only, never a stand-in.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // --- Creation ---
    // Creates a window of the registered class `className` and attaches it to this object;
    // `rect` is in the parent's client coordinates (screen ones without a parent). `context`
    // or `param` arrives in the CREATESTRUCT of WM_CREATE. FALSE when no window was made.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, void* param = nullptr);
    // Destroys the window and its children; this object stays and may create another.
    virtual BOOL DestroyWindow();
    // Attaches this object to an existing window so that its messages reach WindowProc; the
    // window's own class procedure stays the default processing.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Undoes SubclassWindow and returns the window.
    HWND UnsubclassWindow();
    // Attach only ties the object to the window (its messages keep their procedure); Detach
    // unties it and returns the window, which lives on.
    BOOL Attach(HWND hwnd);
    HWND Detach();

    // --- Messages ---
    // SendMessage delivers at once and returns the result; PostMessage queues the message
    // for the message loop; SendDlgItemMessage sends to the child with control id `id`.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // A message from the loop on its way to this window; TRUE when it was used here and is
    // not to be dispatched. The base version uses none.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers the message to PreTranslateMessage of the target and then of each parent up to
    // (and including) `stop`, until one takes it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    // The message currently handled by this thread.
    static const MSG* GetCurrentMessage();

    // --- Tree and attributes ---
    // The parent, the owner and the top-level window above; null where there is none.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The child with control id `id`; null when there is none.
    CWnd* GetDlgItem(int id) const;
    // The control id among the parent's children; SetDlgCtrlID returns the previous one.
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    // The window in `relation` (GW_CHILD, GW_HWNDNEXT, GW_OWNER, ...); null when none.
    CWnd* GetWindow(UINT relation) const;
    // TRUE when `wnd` is a child or a deeper descendant of this window.
    BOOL IsChild(const CWnd* wnd) const;
    // The WS_ and WS_EX_ style bits. ModifyStyle clears `remove`, sets `add`, and with
    // `swpFlags` also applies SetWindowPos so a frame change shows.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    // The window's text (a caption, a control's label). The buffer form copies at most
    // `size` - 1 characters and returns how many it copied.
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(std::string& text) const;
    std::string GetWindowTextString() const;
    int GetWindowTextLength() const;
    // The font the window draws its text with (WM_SETFONT); null for the system font. The
    // font is not owned.
    void SetFont(class CFont* font, BOOL redraw = TRUE);
    class CFont* GetFont() const;

    // --- Geometry ---
    // The client area (origin 0, 0) and the whole window in screen coordinates.
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    // Between this window's client coordinates and the screen's.
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    // From this window's client coordinates to those of `to` (the screen when null).
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    // Moves and sizes the window, in the parent's client coordinates.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    // Place, size and stacking order at once; the SWP_ flags say which of them apply.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Centres the window over its owner (or `alternateOwner`), else over the screen.
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // --- State ---
    // Shows or hides the window (SW_SHOW, SW_HIDE, ...); TRUE when it was visible before.
    // Visible means shown with every ancestor.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    // A disabled window gets no mouse or keyboard input; EnableWindow returns TRUE when it
    // was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;

    // --- Painting ---
    // Adds the client area, or `rect` of it (all of it when null), to the part that WM_PAINT
    // repaints; `erase` asks for WM_ERASEBKGND first. ValidateRect takes a part out again.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    // Paints the invalid part now instead of when the message loop is idle.
    void UpdateWindow();
    // Invalidates, validates or paints `rect` or `region` as the RDW_ flags say.
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = 0);
    // The device context of one WM_PAINT, clipped to the invalid part; EndPaint validates it.
    CDC* BeginPaint(LPPAINTSTRUCT ps);
    void EndPaint(LPPAINTSTRUCT ps);
    // A device context of the client area or of the whole window, to paint outside
    // WM_PAINT; each one goes back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // --- Timers, capture, focus ---
    // A WM_TIMER (or a call of `proc`) every `elapseMs`; setting an `id` again restarts it.
    // SetTimer returns the id, 0 on failure.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    // All mouse input goes to this window until ReleaseCapture; returns the previous holder.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    // The window that gets the keyboard input; SetFocus returns the one that had it.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // The active top-level window; SetActiveWindow returns the one active before.
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();

    // --- Dialog helpers usable on any parent ---
    // The check state (BST_CHECKED, BST_UNCHECKED) of the button child `id`.
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks `checkId` and unchecks every other button from `firstId` to `lastId`.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The text of child `id` read as a number; `translated` tells whether it was one.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    // Sets the text of child `id`.
    void SetDlgItemText(int id, LPCSTR text);

    // A modal message box owned by this window (standard controls).
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // --- Processing ---
    // Every message for the window arrives here and goes on to the handler named after it
    // (OnSize for WM_SIZE, ...), or to the default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the current message: the class procedure of the window.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Called after the window is gone (WM_NCDESTROY) and this object detached.
    virtual void PostNcDestroy() {}
    // Returns TRUE when the command was handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Message handlers. Each base version performs the default processing.
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnNcPaint();
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual void OnNcMouseMove(UINT hitTest, CPoint point);
    virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
    virtual void OnNcLButtonUp(UINT hitTest, CPoint point);
    virtual void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    virtual void OnNcRButtonDown(UINT hitTest, CPoint point);
    virtual void OnNcRButtonUp(UINT hitTest, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT flags, CPoint point);
    virtual void OnMButtonUp(UINT flags, CPoint point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnCaptureChanged(CWnd* wnd);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    virtual void OnChar(UINT ch, UINT repeatCount, UINT flags);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnEnable(BOOL enable);
    virtual void OnVScroll(UINT code, UINT pos, class CScrollBar* bar);
    virtual void OnHScroll(UINT code, UINT pos, class CScrollBar* bar);
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual UINT OnGetDlgCode();
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnContextMenu(CWnd* wnd, CPoint point);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);

private:
    friend class WindowSystem;
    // How the window system delivers a message to an attached object.
    static LRESULT DispatchToObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam);
    // The class procedure of the window as it was when this object attached.
    WNDPROC superProc_ = nullptr;
    // The object that had the window before this one subclassed it; it gets Default().
    CWnd* superObject_ = nullptr;
    // Temporary DCs handed out by GetDC/BeginPaint.
    CDC* paintDC_ = nullptr;
};
