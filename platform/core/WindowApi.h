#pragma once
// The window system's functions on window handles. A handle of a destroyed window (or a
// null one) is never dereferenced: every call on it fails with the usual failure value
// (FALSE, 0, null) and does nothing.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/core/Messages.h"

#include <cstdint>

// --- Classes ---
PELMORA_API ATOM RegisterClass(const WNDCLASS* wc);
// A class whose windows are C++ objects: `factory` makes the object for every window created
// with the class name; the window system owns it and deletes it after WM_NCDESTROY.
class CWnd;
PELMORA_API ATOM RegisterClassWithFactory(const WNDCLASS* wc, CWnd* (*factory)());
PELMORA_API BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
PELMORA_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
// Registers (or reuses) an anonymous class with these attributes and returns its name.
PELMORA_API LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
PELMORA_API DWORD GetClassLong(HWND hwnd, int index);
PELMORA_API DWORD SetClassLong(HWND hwnd, int index, LONG value);
PELMORA_API ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
PELMORA_API int GetClassName(HWND hwnd, LPSTR buffer, int size);

// --- Creation and destruction ---
PELMORA_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}
PELMORA_API BOOL DestroyWindow(HWND hwnd);
PELMORA_API BOOL IsWindow(HWND hwnd);
PELMORA_API LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PELMORA_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- Tree ---
PELMORA_API HWND GetParent(HWND hwnd);
// Moves a child window under another parent; the old parent, null on failure (see
// WindowSystem::Reparent).
PELMORA_API HWND SetParent(HWND child, HWND newParent);
PELMORA_API HWND GetAncestor(HWND hwnd, UINT flags);
PELMORA_API HWND GetWindow(HWND hwnd, UINT relation);
PELMORA_API HWND GetDlgItem(HWND parent, int id);
PELMORA_API int GetDlgCtrlID(HWND hwnd);
PELMORA_API BOOL IsChild(HWND parent, HWND hwnd);
PELMORA_API HWND GetDesktopWindow();
// The deepest visible window under a screen point (disabled windows included).
PELMORA_API HWND WindowFromPoint(POINT screenPoint);
// The child of `parent` (hidden and disabled ones included) at a point of its client area,
// `parent` itself where no child is, null outside the client area.
PELMORA_API HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// --- Attributes ---
PELMORA_API LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
PELMORA_API LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}
PELMORA_API BOOL SetWindowText(HWND hwnd, LPCSTR text);
PELMORA_API int GetWindowText(HWND hwnd, LPSTR buffer, int size);
PELMORA_API int GetWindowTextLength(HWND hwnd);

// --- Geometry ---
PELMORA_API BOOL GetClientRect(HWND hwnd, RECT* rect);
PELMORA_API BOOL GetWindowRect(HWND hwnd, RECT* rect);
// A point names a pixel: in a right-to-left window (WS_EX_LAYOUTRTL) client x = 0 is the
// client area's rightmost column.
PELMORA_API BOOL ClientToScreen(HWND hwnd, POINT* point);
PELMORA_API BOOL ScreenToClient(HWND hwnd, POINT* point);
// Converts points from one window's client coordinates to another's (null = the screen).
// Where a right-to-left window takes part, two points are a rectangle: its edges are mapped
// and left and right swapped back, so that left < right stays. Returns the offset packed as
// MAKELONG(dx, dy) (for a mirroring the place of x = 0), 0 on failure.
PELMORA_API int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
PELMORA_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PELMORA_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PELMORA_API BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// --- State ---
PELMORA_API BOOL ShowWindow(HWND hwnd, int command);
PELMORA_API BOOL IsWindowVisible(HWND hwnd);
PELMORA_API BOOL EnableWindow(HWND hwnd, BOOL enable);
PELMORA_API BOOL IsWindowEnabled(HWND hwnd);

// --- Painting ---
PELMORA_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PELMORA_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
PELMORA_API BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
PELMORA_API BOOL UpdateWindow(HWND hwnd);
PELMORA_API BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
PELMORA_API HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
PELMORA_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
PELMORA_API HDC GetDC(HWND hwnd);
PELMORA_API HDC GetWindowDC(HWND hwnd);
PELMORA_API int ReleaseDC(HWND hwnd, HDC hdc);

// --- Messages ---
PELMORA_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
PELMORA_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts to the application's queue itself (hwnd null in the retrieved MSG).
PELMORA_API BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
PELMORA_API void PostQuitMessage(int exitCode);
// Waits for the next message; FALSE when it is WM_QUIT.
PELMORA_API BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
PELMORA_API BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
PELMORA_API BOOL TranslateMessage(const MSG* msg);
PELMORA_API LRESULT DispatchMessage(const MSG* msg);
PELMORA_API DWORD GetMessageTime();
PELMORA_API DWORD GetMessagePos();
// Milliseconds of the window system's clock (virtual in the headless backend).
PELMORA_API DWORD GetTickCount();
PELMORA_API std::uint64_t GetTickCount64();
PELMORA_API UINT GetDoubleClickTime();

// --- Timers ---
PELMORA_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
PELMORA_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- Mouse, keyboard, focus ---
PELMORA_API HWND SetCapture(HWND hwnd);
PELMORA_API BOOL ReleaseCapture();
PELMORA_API HWND GetCapture();
PELMORA_API HWND SetFocus(HWND hwnd);
PELMORA_API HWND GetFocus();
PELMORA_API HWND SetActiveWindow(HWND hwnd);
PELMORA_API HWND GetActiveWindow();
PELMORA_API HWND GetForegroundWindow();
PELMORA_API BOOL SetForegroundWindow(HWND hwnd);
PELMORA_API BOOL GetCursorPos(POINT* point);
PELMORA_API BOOL SetCursorPos(int x, int y);
// High bit set while the key is down.
PELMORA_API short GetKeyState(int virtualKey);
PELMORA_API short GetAsyncKeyState(int virtualKey);

// --- Cursors ---
PELMORA_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
PELMORA_API HCURSOR SetCursor(HCURSOR cursor);
PELMORA_API HCURSOR GetCursor();
PELMORA_API BOOL DestroyCursor(HCURSOR cursor);
// Gives image cursor `cursor` a copy of `doubled`'s picture (exactly twice its size), shown
// instead on desktops at scale 1.5 and above; `doubled` itself stays the caller's to destroy.
PELMORA_API BOOL AttachDoubledCursor(HCURSOR cursor, HCURSOR doubled);
// Platform-internal: a cursor from 32-bit straight ARGB pixels (row-major, width * height).
PELMORA_API HCURSOR CreateCursorFromImage(int width, int height, POINT hotSpot, const std::uint32_t* argb);

// --- Layout ---
// LAYOUT_RTL makes every window created later without a parent right to left
// (WS_EX_LAYOUTRTL); LAYOUT_LTR (the start) does not.
PELMORA_API BOOL SetProcessDefaultLayout(DWORD layout);
PELMORA_API BOOL GetProcessDefaultLayout(DWORD* layout);

// --- System metrics ---
PELMORA_API int GetSystemMetrics(int index);

// --- Message boxes (implemented by the standard controls) ---
PELMORA_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
