/*
 * Runs a static control by answering its window messages and painting either a black rectangle or
 * a line of wrapped text. Text and style stay with the window and are read again at each paint, so
 * a change only has to invalidate the client area. The control itself holds just the font handle
 * and the accessibility node.
 */
#include "platform/widgets/StaticControl.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ControlClass.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/StandardControls.h"
#include "platform/widgets/WidgetTheme.h"

#include <string>

void StaticControl::RegisterClass() { ControlClass<StaticControl>::Register(kClassName, 0); }

LRESULT StaticControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    // Paint fills the whole client area, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: {
        // The default procedure stores the new text, which Paint later reads back from the window,
        // so it runs before the repaint is requested.
        LRESULT r = ::DefWindowProc(hwnd_, message, wParam, lParam);
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE: ::InvalidateRect(hwnd_, nullptr, FALSE); return 0;
    case WM_SETFONT:
        // The handle is only borrowed: the control never deletes it, so the sender must keep the
        // font alive while it is set here.
        font_ = reinterpret_cast<HFONT>(wParam);
        if (lParam) ::InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_GETOBJECT:
        if (lParam != OBJID_CLIENT) break;
        if (!node_) node_ = std::make_unique<StaticAccessible>(hwnd_);
        // The caller gets a plain pointer while node_ keeps ownership, so it is valid only as long
        // as this control lives.
        return reinterpret_cast<LRESULT>(node_.get());
    default: break;
    }
    return ::DefWindowProc(hwnd_, message, wParam, lParam);
}

void StaticControl::Paint() {
    PAINTSTRUCT ps{};
    HDC hdc = ::BeginPaint(hwnd_, &ps);
    CDC* dc = CDC::FromHandle(hdc);
    if (dc) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        DWORD style = static_cast<DWORD>(::GetWindowLong(hwnd_, GWL_STYLE));
        DWORD type = style & SS_TYPEMASK;
        if (type == SS_BLACKRECT) {
            dc->FillSolidRect(&client, RGB(0, 0, 0));
        } else {
            dc->FillSolidRect(&client, WidgetTheme::DialogFace());
            HFONT font = font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
            CFont* old = dc->SelectObject(CFont::FromHandle(font));
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor((style & WS_DISABLED) ? WidgetTheme::DisabledText() : WidgetTheme::Text());
            std::string text = StandardControls::WindowText(hwnd_);
            // A type other than SS_CENTER, SS_RIGHT or the black rectangle handled above is drawn
            // as left-aligned text.
            UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
            dc->DrawText(text, &client, align | DT_WORDBREAK);
            if (old) dc->SelectObject(old);
        }
    }
    ::EndPaint(hwnd_, &ps);
}
