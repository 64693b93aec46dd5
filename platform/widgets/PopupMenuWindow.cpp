#include "platform/widgets/PopupMenuWindow.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/MenuRegistry.h"
#include "platform/widgets/ModalLoop.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/widgets/StandardControls.h"

namespace {

PopupMenuWindow* g_current = nullptr;

CFont* MenuFont() { return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))); }

void RegisterMenuClass() {
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, PopupMenuWindow::kClassName, &wc)) return;
    wc.style = CS_DROPSHADOW | CS_SAVEBITS;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = PopupMenuWindow::kClassName;
    ::RegisterClass(&wc);
}

}  // namespace

PopupMenuWindow* PopupMenuWindow::Current() { return g_current; }

PopupMenuWindow::PopupMenuWindow(HMENU menu, UINT flags) : menu_(menu), flags_(flags) {}

UINT PopupMenuWindow::Track(HMENU menu, UINT flags, POINT at, HWND owner) {
    // One menu at a time: a second request while one is open is refused.
    if (g_current || !MenuRegistry::Instance().Find(menu)) return 0;
    PopupMenuWindow window(menu, flags);
    HWND previousFocus = ::GetFocus();
    if (!window.Open(at, owner)) return 0;
    g_current = &window;
    HWND self = window.m_hWnd;
    ModalLoop::Run([&] { return window.done_ || !::IsWindow(self) || (owner && !::IsWindow(owner)); });
    g_current = nullptr;
    UINT chosen = window.done_ ? window.chosen_ : 0;
    if (::IsWindow(self)) window.DestroyWindow();
    if (previousFocus && ::IsWindow(previousFocus)) ::SetFocus(previousFocus);
    if (flags & TPM_RETURNCMD) return chosen;
    // The command arrives after the menu has gone, as a posted message.
    if (chosen && owner && ::IsWindow(owner)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

bool PopupMenuWindow::Open(POINT at, HWND owner) {
    auto* menu = MenuRegistry::Instance().Find(menu_);
    if (!menu) return false;
    CDC screen;
    screen.AttachToScreen();
    CFont* old = screen.SelectObject(MenuFont());
    std::vector<MenuLayout::Entry> geometry;
    for (const auto& item : menu->items) {
        MenuLayout::Kind kind = item.kind == MenuTemplate::Kind::Separator ? MenuLayout::Kind::Separator
                                : item.popup                                ? MenuLayout::Kind::Popup
                                                                            : MenuLayout::Kind::Command;
        entries_.push_back({kind, item.text, item.grayed, item.checked});
        ids_.push_back(item.id);
        geometry.push_back({kind, kind == MenuLayout::Kind::Separator ? 0 : static_cast<int>(screen.GetTextExtent(item.text).cx)});
    }
    int textHeight = screen.GetTextExtent("Ag").cy;
    if (old) screen.SelectObject(old);
    screen.Detach();
    layout_.emplace(geometry, textHeight);

    auto h = (flags_ & TPM_RIGHTALIGN) ? PopupPlacement::Horizontal::Right
             : (flags_ & TPM_CENTERALIGN) ? PopupPlacement::Horizontal::Center
                                          : PopupPlacement::Horizontal::Left;
    auto v = (flags_ & TPM_BOTTOMALIGN) ? PopupPlacement::Vertical::Bottom
             : (flags_ & TPM_VCENTERALIGN) ? PopupPlacement::Vertical::Center
                                           : PopupPlacement::Vertical::Top;
    RECT r = PopupPlacement::Place(at, layout_->Size(), StandardControls::ScreenRect(), h, v);
    RegisterMenuClass();
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP, r, CWnd::FromHandle(top), 0))
        return false;
    ShowWindow(SW_SHOWNOACTIVATE);
    SetFocus();
    SetCapture();
    return true;
}

bool PopupMenuWindow::Selectable(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) &&
           entries_[index].kind == MenuLayout::Kind::Command && !entries_[index].grayed;
}

void PopupMenuWindow::Highlight(int index) {
    if (index == highlighted_) return;
    highlighted_ = index;
    Invalidate(FALSE);
}

void PopupMenuWindow::Choose(int index) {
    if (!Selectable(index)) return;
    chosen_ = ids_[index];
    done_ = true;
}

void PopupMenuWindow::Dismiss() {
    chosen_ = 0;
    done_ = true;
}

LRESULT PopupMenuWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        CDC* dc = BeginPaint(&ps);
        if (dc && layout_) MenuPainter::Paint(*dc, *layout_, entries_, highlighted_, MenuFont());
        EndPaint(&ps);
        return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE: {
        if (!layout_) return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(&client);
        // Leaving the menu keeps the last highlight, as keyboard users expect.
        if (PtInRect(&client, p)) Highlight(layout_->HitTest(p));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(&client);
        if (!PtInRect(&client, p)) Dismiss();
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (message == WM_RBUTTONUP && !(flags_ & TPM_RIGHTBUTTON)) return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(&client);
        if (PtInRect(&client, p) && layout_) Choose(layout_->HitTest(p));
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_ESCAPE: Dismiss(); break;
        case VK_UP: Highlight(layout_->Next(highlighted_, MenuLayout::Direction::Up)); break;
        case VK_DOWN: Highlight(layout_->Next(highlighted_, MenuLayout::Direction::Down)); break;
        case VK_HOME: Highlight(layout_->Next(-1, MenuLayout::Direction::Down)); break;
        case VK_END: Highlight(layout_->Next(-1, MenuLayout::Direction::Up)); break;
        case VK_RETURN: Choose(highlighted_); break;
        default: break;
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the menu goes.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) Dismiss();
        return 0;
    case WM_KILLFOCUS:
        if (!done_ && reinterpret_cast<HWND>(wParam) != m_hWnd) Dismiss();
        return 0;
    case WM_NCHITTEST: return HTCLIENT;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
