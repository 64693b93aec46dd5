/*
 * Gives the window code its shared vocabulary: plain numbers, the records that go with some
 * messages, and small helpers that pack points, hit codes and wheel turns into message parameters.
 * MessageLoop fills a MSG with these values and tells paints, timers and quits apart by them
 * before anything reaches a window. Some groups are bits to combine, others are single choices or
 * indices, and a few mix both in one word, so how a value may be tested depends on its group.
 * Equal numbers in different groups are unrelated.
 */
#pragma once
// Window messages, window and class styles, hit codes, key codes, cursor ids and
// the records that travel with messages. The numbers are the window system's own
// and stay fixed: saved templates and tests compare against them.

#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/res/ResourceStore.h"

#include <cstdint>

// --- Messages ---
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Not queued by MessageLoop but made up when no posted message, quit or input is waiting. Dispatch
// calls PaintNow for it instead of sending it, and Process keeps it from the pre-translate walk.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Ends a loop rather than reaching a window: MessageLoop::Get builds it from the pending quit,
// with the exit code in wParam, and returns false.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse codes run parallel to the client ones, 0x160 lower: WM_LBUTTONDOWN 0x0201
// matches WM_NCLBUTTONDOWN 0x00A1. They lie outside WM_MOUSEFIRST to WM_MOUSELAST, so a range test
// for mouse messages has to name them separately.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// A bound for range tests, equal to WM_KEYDOWN; the two cannot both be case labels in one switch.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
// The upper bound lies past the last key message named here, WM_SYSCHAR 0x0106.
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
// wParam is the timer's id and lParam its TIMERPROC, or 0 when the window itself is to get the
// message. MessageLoop::Dispatch drops it if the timer is gone by then.
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
// The seven colour requests are consecutive, so subtracting this one gives an index from 0 to 6:
// WM_CTLCOLORSTATIC gives 6.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// A range bound equal to WM_MOUSEMOVE. The range up to WM_MOUSELAST takes in both wheels but not
// WM_MOUSEHOVER or WM_MOUSELEAVE.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button has down, up and double click in a row, left, right, then middle, so the same action
// on the next button is 3 higher: 0x0201, 0x0204, 0x0207.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_PRINTCLIENT = 0x0318;
// Asks a window for its node on the accessibility bus (lParam OBJID_CLIENT): the answer is
// an AccessibleNode* owned by the window, or 0 for the window system's plain node.
constexpr UINT WM_GETOBJECT = 0x003D;
// Negative, so compare it as a signed LPARAM; cut to 32 unsigned bits it would no longer match.
constexpr LPARAM OBJID_CLIENT = -4;
// From here up to WM_APP the numbers belong to each window class, so one number can mean different
// things to different windows.
constexpr UINT WM_USER = 0x0400;
// From here the numbers are the application's. MessageLoop takes WM_APP + 0x3FF0 without a window,
// 0xBFF0, for its tasks: a thread message with that number has its wParam looked up as a task id.
constexpr UINT WM_APP = 0x8000;

// --- Window styles ---
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and cannot be tested with &; a window is overlapped when neither this bit nor
// WS_CHILD is set.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, so compare the whole mask: a window with WS_BORDER alone gives a nonzero style &
// WS_CAPTION but has no caption.
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The box meaning applies to
// windows with a caption, the other to controls in a dialog, so look at the kind of window before
// reading either bit.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// Comes to 0x00CF0000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Comes to 0x80880000; it has WS_BORDER without WS_DLGFRAME, hence no caption.
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended styles are a word of their own, carried in dwExStyle. Their bits overlap the plain
// ones: WS_EX_CONTROLPARENT has the value of WS_TABSTOP, so the two words must not be mixed.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// A window laid out right to left: its client x runs from its right edge, its children are
// placed mirrored and its DCs draw mirrored. Children inherit it unless they have
// WS_EX_NOINHERITLAYOUT.
constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Dialog template styles (the frame part; the controls' own styles live with the controls).
constexpr DWORD DS_SETFONT = 0x00000040;
// Dialog styles stay in the low 16 bits and the WS_ styles in the high 16, so both can share one
// style word.
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD DS_FIXEDSYS = 0x00000008;
constexpr DWORD DS_3DLOOK = 0x00000004;
constexpr DWORD DS_CENTER = 0x00000800;
// Both bits together, 0x48; DS_SETFONT alone does not make a shell font, so compare against the
// whole mask.
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// --- Class styles ---
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;
// Above the low 16 bits, so class styles must not be narrowed to a WORD.
constexpr UINT CS_DROPSHADOW = 0x00020000;

// --- ShowWindow ---
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Show commands are single values, not bits: SW_SHOWMAXIMIZED is 3, yet it is not SW_NORMAL
// combined with SW_SHOWMINIMIZED. Some commands have two names for one number.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// --- SetWindowPos ---
constexpr UINT SWP_NOSIZE = 0x0001;
// The NO flags switch parts of the call off, so flags of 0 apply size, position and z-order
// together. A call that only moves a window must pass SWP_NOSIZE and SWP_NOZORDER.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// These stand in for a window in the insert-after place and name no real one. HWND_TOP equals a
// null handle, so an insert-after left null asks for the top. A cast from integer to pointer is no
// constant expression, hence inline const and not constexpr.
inline HWND const HWND_TOP = reinterpret_cast<HWND>(0);
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// --- WM_SIZE types ---
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// --- WM_ACTIVATE states ---
constexpr UINT WA_INACTIVE = 0;
constexpr UINT WA_ACTIVE = 1;
constexpr UINT WA_CLICKACTIVE = 2;

// --- WM_MOUSEACTIVATE results ---
constexpr int MA_ACTIVATE = 1;
// The ANDEAT results also discard the mouse press, so the window never sees the click that
// activated it.
constexpr int MA_ACTIVATEANDEAT = 2;
constexpr int MA_NOACTIVATE = 3;
constexpr int MA_NOACTIVATEANDEAT = 4;

// --- System commands ---
constexpr UINT SC_SIZE = 0xF000;
// The low four bits are zero in each command because WM_SYSCOMMAND may use them for its own
// detail. Mask wParam with 0xFFF0 before comparing: 0xF012 becomes 0xF010, SC_MOVE.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// --- Hit codes (WM_NCHITTEST results) ---
constexpr LRESULT HTERROR = -2;
// Negative hit codes need a signed reading once packed into a word; see MakeSetCursorLParam.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
constexpr LRESULT HTSIZE = HTGROWBOX;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
// The eight sizing edges and corners run from 10 to 17, so HTLEFT to HTBOTTOMRIGHT works as a
// range test; HTBORDER, a frame that cannot be sized, falls just outside.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;
constexpr LRESULT HTHELP = 21;

// --- Key and button flags of mouse messages ---
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// One notch of the wheel. Finer wheels send smaller steps, so add the turns up before dividing by
// this.
constexpr int WHEEL_DELTA = 120;
// The cast to short keeps the direction: one notch back arrives as 0xFF88 and reads as -120, where
// the plain high word would be 65416.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

// --- Virtual keys (letters and digits are their upper-case ASCII codes) ---
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
// Key codes for the buttons are not the MK_ bits: the middle button is 4 here but 0x10 there,
// where 4 means Shift.
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
// Key codes outside letters and digits are not characters: 0x2E is also the ASCII full stop.
// WM_KEYDOWN carries key codes and WM_CHAR characters, so the two must not be compared with each
// other.
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
// The other keypad digits follow without names: digit n is VK_NUMPAD0 + n, so 9 is 0x69, just
// below VK_MULTIPLY.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1: F10 is 0x70 + 9, or 0x79.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
// The sided codes tell left from right; VK_SHIFT, VK_CONTROL and VK_MENU stand for either side.
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;

// MAKEINTRESOURCE and IS_INTRESOURCE come with the resource store.

// --- System cursors ---
inline LPCTSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
// A number dressed as a string pointer: test it with IS_INTRESOURCE before treating such a name as
// text, since reading through it would fault.
inline LPCTSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCTSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCTSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCTSTR const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCTSTR const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline LPCTSTR const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline LPCTSTR const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCTSTR const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline LPCTSTR const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline LPCTSTR const IDC_NO = MAKEINTRESOURCE(32648);
inline LPCTSTR const IDC_HAND = MAKEINTRESOURCE(32649);
inline LPCTSTR const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline LPCTSTR const IDC_HELP = MAKEINTRESOURCE(32651);

// --- Dialog and message box results ---
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
// Shared by controls nobody looks up, so it does not identify one. Narrowed to a WORD it reads as
// 0xFFFF, not -1.
constexpr int IDC_STATIC = -1;

// --- Message box styles ---
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// The low four bits hold one choice from a list, not flags: MB_YESNOCANCEL is 3, though 1 and 2
// are choices too. Mask first, then compare. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124,
// which the three masks split into 4, 0x20 and 0x100.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
// Equals MB_ICONHAND | MB_ICONQUESTION, so testing single icon bits would mistake it for either;
// compare after MB_ICONMASK.
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;

// --- GetWindow relations ---
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// --- Window data indices ---
constexpr int GWL_STYLE = -16;
// Negative, because offsets from 0 up address the window's own extra bytes (cbWndExtra).
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_ID = -12;
constexpr int GWLP_USERDATA = -21;
constexpr int GWLP_HWNDPARENT = -8;

// --- RedrawWindow flags ---
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
// Undoes RDW_INVALIDATE; the internal paint, erase and frame flags have such opposites too, and a
// call should pass only one of each pair.
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// --- PeekMessage ---
constexpr UINT PM_NOREMOVE = 0x0000;
// PM_NOREMOVE is 0, so leaving a message in the queue is the absence of this bit.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// --- System metrics ---
constexpr int SM_CXSCREEN = 0;
// These are indices to ask for, not sizes. A CX name is a width and a CY name a height.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
// A second name for the same index, as are the three below.
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CMOUSEBUTTONS = 43;

// --- Keyboard cues: WM_CHANGEUISTATE / WM_UPDATEUISTATE take MAKEWPARAM(action, flags) ---
constexpr WORD UIS_SET = 1;        // hide the cues named by the flags
constexpr WORD UIS_CLEAR = 2;      // show them
constexpr WORD UIS_INITIALIZE = 3; // hide them, as for a window the mouse works
// The flags go in the high word and the action in the low: clearing both cues is
// MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), or 0x00030002. Since the flags say hide,
// clearing them shows the cues.
constexpr WORD UISF_HIDEFOCUS = 0x1;
constexpr WORD UISF_HIDEACCEL = 0x2;

// --- WM_GETDLGCODE results ---
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS; the two answers cannot be told apart.
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// --- Records ---

// One message as the queue holds it; `pt` is the cursor in screen coordinates
// and `time` the clock in milliseconds when it was queued.
struct MSG {
    // Null for a thread message, which MessageLoop::Dispatch handles itself or drops.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // MessageLoop cuts its 64-bit clock to a DWORD here, so it wraps after about 49.7 days.
    // Compare two times by unsigned subtraction, not with <.
    DWORD time = 0;
    // Left at 0,0 in the WM_PAINT and WM_QUIT messages that MessageLoop::Get makes up.
    POINT pt{};
};
using LPMSG = MSG*;

// What a window is created with; WM_NCCREATE and WM_CREATE carry a pointer to it.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;  // the child id for child windows
    HWND hwndParent = nullptr;
    // Height comes before width and y before x, so a positional initialiser must follow that
    // order.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    // Signed, while the WS_ constants are unsigned: WS_POPUP sets the top bit, so convert to DWORD
    // before comparing or widening.
    LONG style = 0;
    LPCTSTR lpszName = nullptr;
    LPCTSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Filled by BeginPaint: the DC to paint with, whether the background must still be
// erased, and the bounding box of the area to repaint (client coordinates).
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32]{};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED; x and y in the parent's client
// coordinates (screen for top-level windows).
struct WINDOWPOS {
    HWND hwnd = nullptr;
    // A window to be placed behind, or one of the HWND_TOP family.
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    // SWP_ flags. They tell which other fields count: with SWP_NOMOVE x and y mean nothing, with
    // SWP_NOSIZE cx and cy.
    UINT flags = 0;
};
using LPWINDOWPOS = WINDOWPOS*;

// Goes with WM_STYLECHANGING and WM_STYLECHANGED. The record does not say which style word it
// describes; wParam does, as GWL_STYLE or GWL_EXSTYLE.
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

// Goes with WM_GETMINMAXINFO; the window edits the limits in place.
struct MINMAXINFO {
    POINT ptReserved{};
    POINT ptMaxSize{};
    POINT ptMaxPosition{};
    // The track sizes bound what dragging the frame can reach, whereas ptMaxSize and ptMaxPosition
    // describe the maximised window.
    POINT ptMinTrackSize{};
    POINT ptMaxTrackSize{};
};

// The common head of every WM_NOTIFY record.
struct NMHDR {
    // A specific record has this head as its first member, so a pointer to the record also serves
    // as an NMHDR pointer. Read the sender and `code` first, and only then cast to the larger
    // type.
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using ATOM = WORD;

struct WNDCLASS {
    UINT style = 0;
    // Receives the messages of each window of the class, so it has to tell the windows apart by
    // the handle.
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

// Class indices are a separate set from the window ones: -12 is the cursor here but the id as
// GWLP_ID.
constexpr int GCL_STYLE = -26;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr UINT GA_PARENT = 1;
// Follows parents only; GA_ROOTOWNER goes on through owners as well, so for an owned dialog the
// two differ.
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

// Hit codes travel in the low word of WM_SETCURSOR's lParam; negative codes keep their sign there.
constexpr LPARAM MakeSetCursorLParam(LRESULT hitCode, UINT mouseMessage) {
    // HTERROR, -2, is stored as 0xFFFE. The reader must cast the low word to short to get -2 back;
    // taken as unsigned it is 65534 and matches no hit code.
    return MAKELPARAM(static_cast<WORD>(hitCode), static_cast<WORD>(mouseMessage));
}
// Screen or client points packed into an LPARAM the way mouse messages carry them.
constexpr LPARAM MakePointLParam(POINT pt) {
    // Each coordinate keeps 16 bits, so only -32768 to 32767 survives the trip: -5 is stored as
    // 0xFFFB and comes back as -5, but 40000 comes back as -25536.
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}
// Uses the signed readers because points left of or above the origin are normal, with several
// screens or a captured mouse; LOWORD would turn -5 into 65531.
constexpr POINT PointFromLParam(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }
