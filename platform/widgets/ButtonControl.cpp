/*
 * Turns window messages into button behaviour: mouse, Space and BM_CLICK all end in Click(), which
 * updates the check and then notifies the parent. Press, hover and check state live in members
 * that the message handlers change, each followed by Redraw(); Paint() later derives the look from
 * them. The button's type is read from the window style whenever it is needed, so BM_SETSTYLE
 * takes effect at once. The accessibility node is created on request and refreshed when the check
 * changes.
 */
#include "platform/widgets/ButtonControl.h"

#include "platform/core/Accessibility.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ButtonPainter.h"
#include "platform/widgets/ControlClass.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/StandardControls.h"

#include <string>
#include <vector>

namespace {

// While hovered, the cursor is watched this often so the hover look ends when the
// mouse leaves without a further message to us.
constexpr UINT_PTR kHoverTimer = 0x4B48;
constexpr UINT kHoverWatchMs = 50;

DWORD TypeOf(DWORD style) { return style & BS_TYPEMASK; }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)); }


}  // namespace

void ButtonControl::RegisterClass() { ControlClass<ButtonControl>::Register(kClassName, 0); }

// Only marks the window for painting, so several changes in a row can share one WM_PAINT.
void ButtonControl::Redraw() const { ::InvalidateRect(hwnd_, nullptr, FALSE); }

bool ButtonControl::IsInside(POINT p) const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    // The right and bottom edges lie outside: in a client area 80 wide, x = 79 is inside and x =
    // 80 is not.
    return PtInRect(&client, p) != FALSE;
}

void ButtonControl::SetHover(bool hover) {
    // Mouse moves arrive constantly; without this test each would restart the timer and repaint.
    if (hover_ == hover) return;
    hover_ = hover;
    if (hover_) ::SetTimer(hwnd_, kHoverTimer, kHoverWatchMs, nullptr);
    else ::KillTimer(hwnd_, kHoverTimer);
    Redraw();
}

// A case that returns has dealt with the message; one that breaks out hands it to DefWindowProc.
LRESULT ButtonControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: {
        DWORD t = TypeOf(StyleOf(hwnd_));
        // CDialog relies on these codes to move the default look between push buttons and to let
        // Enter click the focused one.
        if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (t == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_NCHITTEST:
        // Lets the mouse through to what lies beneath, so the frame does not block the controls it
        // surrounds.
        if (TypeOf(StyleOf(hwnd_)) == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    // A second quick press that arrives as a double click counts as an ordinary press, so two fast
    // clicks toggle a check box twice.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetFocus(hwnd_);
        ::SetCapture(hwnd_);
        tracking_ = true;
        pressedLook_ = true;
        Redraw();
        return 0;
    case WM_MOUSEMOVE: {
        // With the capture held, the cursor may be left of or above the window, so the coordinates
        // must be read as signed.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool inside = IsInside(p);
        // Dragging off the button lifts the pressed look and dragging back restores it; the click
        // is decided only on release.
        if (tracking_ && inside != pressedLook_) {
            pressedLook_ = inside;
            Redraw();
        }
        SetHover(inside);
        return 0;
    }
    case WM_LBUTTONUP: {
        // The press began elsewhere or the capture was lost, so this release is no click.
        if (!tracking_) return 0;
        bool inside = IsInside(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        ::ReleaseCapture();  // WM_CAPTURECHANGED ends the tracking
        tracking_ = false;
        pressedLook_ = false;
        Redraw();
        // Click() comes last, after all state is settled, because the parent may destroy the
        // button during it.
        if (inside) Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture in mid-press: the press is dropped, and the later
        // release finds tracking_ false.
        if (tracking_) {
            tracking_ = false;
            pressedLook_ = false;
            Redraw();
        }
        return 0;
    case WM_TIMER:
        if (wParam == kHoverTimer) {
            POINT p{};
            ::GetCursorPos(&p);
            if (::WindowFromPoint(p) != hwnd_ || !::IsWindowEnabled(hwnd_)) SetHover(false);
            return 0;
        }
        break;
    case WM_MOUSELEAVE: SetHover(false); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && TypeOf(StyleOf(hwnd_)) != BS_GROUPBOX) {
            // A held key repeats WM_KEYDOWN; only the first one changes anything.
            if (!spaceDown_) {
                spaceDown_ = true;
                Redraw();
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        // Clicks only if the key also went down here, so a Space pressed in another control and
        // released after the focus moved does nothing.
        if (wParam == VK_SPACE && spaceDown_) {
            spaceDown_ = false;
            Redraw();
            Click();
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // A focus change in mid-press cancels the Space click.
        spaceDown_ = false;
        Redraw();
        const DWORD t = TypeOf(StyleOf(hwnd_));
        // Tells the dialog which push button has the focus. CDialog gives that button the default
        // look, and returns the look to its home button when the focus leaves.
        if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON)
            if (HWND parent = ::GetParent(hwnd_))
                ::SendMessage(parent, DM_PUSHBUTTONFOCUS, message == WM_SETFOCUS,
                              reinterpret_cast<LPARAM>(hwnd_));
        return 0;
    }
    case WM_ENABLE:
        if (!wParam) {
            SetHover(false);
            spaceDown_ = false;
        }
        Redraw();
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text first; the repaint then shows it.
        LRESULT r = ::DefWindowProc(hwnd_, message, wParam, lParam);
        Redraw();
        return r;
    }
    case WM_SETFONT:
        // The handle is only borrowed: the font must outlive its use here, and a null one makes
        // Paint() fall back to the stock font.
        font_ = reinterpret_cast<HFONT>(wParam);
        if (lParam) Redraw();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case BM_GETCHECK: return check_;
    case BM_SETCHECK: {
        int check = static_cast<int>(wParam);
        // Setting the same value again causes no repaint or accessibility event. No WM_COMMAND is
        // sent either, so a check set by the program does not look like a click.
        if (check != check_) {
            check_ = check;
            Redraw();
            if (node_) Accessibility::Refresh(node_.get());
        }
        return 0;
    }
    case BM_GETSTATE:
        // The low two bits carry the check. A checked button held down with the focus gives 1 | 4
        // | 8 = 13.
        return (check_ & 3) | (pressedLook_ && tracking_ ? BST_PUSHED : 0) | (::GetFocus() == hwnd_ ? BST_FOCUS : 0);
    case BM_SETSTATE:
        pressedLook_ = wParam != 0;
        Redraw();
        return 0;
    case BM_SETSTYLE: {
        // Replaces the type bits alone, so WS_GROUP, WS_DISABLED and the other styles survive.
        DWORD style = (StyleOf(hwnd_) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        ::SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(style));
        if (lParam) Redraw();
        return 0;
    }
    case BM_CLICK:
        Click();
        return 0;
    case WM_GETOBJECT:
        if (lParam != OBJID_CLIENT) break;
        // The button owns the node; the caller receives a plain pointer and must not delete it.
        if (!node_) node_ = std::make_unique<ButtonAccessible>(hwnd_);
        return reinterpret_cast<LRESULT>(node_.get());
    default: break;
    }
    return ::DefWindowProc(hwnd_, message, wParam, lParam);
}

void ButtonControl::UncheckGroupSiblings() {
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    // The group runs from the nearest control at or before us with WS_GROUP up to
    // the next control with WS_GROUP.
    std::vector<HWND> siblings;
    // Sibling order is z-order, which CDialog::CreateControls keeps equal to the template's order,
    // so groups come out as laid out there.
    for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) siblings.push_back(w);
    int self = -1;
    for (int i = 0; i < static_cast<int>(siblings.size()); ++i)
        if (siblings[i] == hwnd_) self = i;
    if (self < 0) return;
    // With WS_GROUP on siblings 0 and 3 and this button at 2, first walks back to 0 and last stops
    // at 2, before the next group. Without any WS_GROUP, the group is all the siblings.
    int first = self;
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP)) --first;
    int last = self;
    while (last + 1 < static_cast<int>(siblings.size()) && !(StyleOf(siblings[last + 1]) & WS_GROUP)) ++last;
    for (int i = first; i <= last; ++i) {
        HWND w = siblings[i];
        if (w == hwnd_) continue;
        // Asking for the dialog code skips labels, check boxes and other controls in the group.
        // BM_SETCHECK does not reach Click(), so the siblings send no commands.
        if (::SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) ::SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void ButtonControl::Click() {
    DWORD style = StyleOf(hwnd_);
    // BM_CLICK can reach a disabled button, so the state is checked here as well as by the
    // callers' input rules.
    if (style & WS_DISABLED) return;
    DWORD t = TypeOf(style);
    if (t == BS_GROUPBOX) return;
    // Sent as a message so that the BM_SETCHECK case does the repaint and accessibility refresh.
    // The non-automatic types keep their check; changing it is up to the parent.
    if (t == BS_AUTOCHECKBOX) ::SendMessage(hwnd_, BM_SETCHECK, check_ ? BST_UNCHECKED : BST_CHECKED, 0);
    if (t == BS_AUTORADIOBUTTON) {
        ::SendMessage(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
        // The siblings are cleared before the parent hears of the click, so it finds the group
        // already settled.
        UncheckGroupSiblings();
    }
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    // The parent may destroy this button while it handles the command; nothing of
    // ours is touched afterwards.
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hwnd_)), BN_CLICKED),
                  reinterpret_cast<LPARAM>(hwnd_));
}

void ButtonControl::Paint() {
    PAINTSTRUCT ps{};
    HDC hdc = ::BeginPaint(hwnd_, &ps);
    CDC* dc = CDC::FromHandle(hdc);
    // Without a device context nothing is drawn, but EndPaint still closes the BeginPaint.
    if (dc) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        DWORD style = StyleOf(hwnd_);
        ButtonPainter::Visual v;
        v.kind = ButtonPainter::KindOfStyle(style);
        v.text = StandardControls::WindowText(hwnd_);
        v.mark = check_ ? WidgetTheme::Mark::On : WidgetTheme::Mark::Off;
        bool enabled = !(style & WS_DISABLED);
        // The first match wins: disabled beats pressed, and pressed beats hover. A press dragged
        // off the button shows hover, since tracking_ is still set.
        if (!enabled) v.look = WidgetTheme::Look::Disabled;
        else if ((tracking_ && pressedLook_) || spaceDown_) v.look = WidgetTheme::Look::Pressed;
        else if (hover_ || tracking_) v.look = WidgetTheme::Look::Hover;
        v.focus = enabled && ::GetFocus() == hwnd_ ? ButtonPainter::Focus::With : ButtonPainter::Focus::Without;
        HFONT font = font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        ButtonPainter::Paint(*dc, client, v, CFont::FromHandle(font));
    }
    ::EndPaint(hwnd_, &ps);
}
