/*
 * Runs a popup menu and its submenus as a chain of windows, each owning the next through child_.
 * Track keeps the root on its stack and runs a modal loop until the root's done_ is set, or until
 * the root's window or the owner is gone. The deepest menu holds the capture and the focus, so
 * input arrives there; mouse points are offered to it first and then to its parents. A choice or a
 * dismissal is written to the root only, and Track closes the windows before it reports the
 * result. Once done_ is set, losing the capture or the focus no longer counts as a dismissal.
 */
#include "platform/widgets/PopupMenuWindow.h"

#include "platform/core/Accessibility.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/MenuRegistry.h"
#include "platform/widgets/ModalLoop.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/widgets/StandardControls.h"

namespace {

// Points at a local of Track and is set only while its loop runs, so it must be cleared before
// Track returns. It is also what refuses a second menu.
PopupMenuWindow* g_root = nullptr;

CFont* MenuFont() { return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))); }

// Called at every Open; the lookup ends it early once the class exists.
void RegisterMenuClass() {
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, PopupMenuWindow::kClassName, &wc)) return;
    wc.style = CS_DROPSHADOW | CS_SAVEBITS;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = PopupMenuWindow::kClassName;
    ::RegisterClass(&wc);
}

// Right to left when asked for, or when the menu's owner is (the application's
// default layout for a menu without one).
PopupPlacement::Flow FlowOf(UINT flags, HWND owner) {
    bool rtl = (flags & TPM_LAYOUTRTL) != 0;
    if (owner) {
        rtl = rtl || StandardControls::IsRightToLeft(owner);
    } else {
        DWORD layout = LAYOUT_LTR;
        rtl = rtl || (::GetProcessDefaultLayout(&layout) && (layout & LAYOUT_RTL));
    }
    return rtl ? PopupPlacement::Flow::RightToLeft : PopupPlacement::Flow::LeftToRight;
}

bool IsButtonMessage(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONUP;
}

}  // namespace

PopupMenuWindow* PopupMenuWindow::Current() {
    PopupMenuWindow* m = g_root;
    while (m && m->child_) m = m->child_.get();
    return m;
}

// Makes no window: the entries and the layout stay empty until Open. Submenus get their parent's
// flags and direction, so a whole chain opens the same way.
PopupMenuWindow::PopupMenuWindow(HMENU menu, UINT flags, PopupMenuWindow* parent, PopupPlacement::Flow flow)
    : menu_(menu), flags_(flags), parent_(parent), flow_(flow) {}

// The child goes first, so the deepest window is destroyed before the ones that own it. There is
// no handle when Open failed or the window has already gone.
PopupMenuWindow::~PopupMenuWindow() {
    child_.reset();
    if (GetSafeHwnd()) DestroyWindow();
}

PopupMenuWindow& PopupMenuWindow::Root() { return parent_ ? parent_->Root() : *this; }

UINT PopupMenuWindow::Track(HMENU menu, UINT flags, POINT at, HWND owner) {
    // One menu at a time: a second request while one is open is refused.
    if (g_root || !MenuRegistry::Instance().Find(menu)) return 0;
    PopupMenuWindow window(menu, flags, nullptr, FlowOf(flags, owner));
    // Read before Open, which moves the focus to the menu.
    HWND previousFocus = ::GetFocus();
    if (!window.Open(at, owner, nullptr)) return 0;
    g_root = &window;
    HWND self = window.m_hWnd;
    ModalLoop::Run([&] { return window.done_ || !::IsWindow(self) || (owner && !::IsWindow(owner)); });
    g_root = nullptr;
    // Without done_ the loop ended through a quit request or a destroyed window, and that counts
    // as no choice.
    UINT chosen = window.done_ ? window.chosen_ : 0;
    window.CloseChild();
    if (::IsWindow(self)) window.DestroyWindow();
    if (previousFocus && ::IsWindow(previousFocus)) ::SetFocus(previousFocus);
    if (flags & TPM_RETURNCMD) return chosen;
    // The command arrives after the menu has gone, as a posted message.
    if (chosen && owner && ::IsWindow(owner)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

bool PopupMenuWindow::Open(POINT at, HWND owner, const RECT* besides) {
    auto* menu = MenuRegistry::Instance().Find(menu_);
    if (!menu) return false;
    owner_ = owner;
    CDC screen;
    screen.AttachToScreen();
    // Must be the font that WM_PAINT hands to the painter, or the measured widths would not fit
    // the drawn text.
    CFont* old = screen.SelectObject(MenuFont());
    std::vector<MenuLayout::Entry> geometry;
    for (const auto& item : menu->items) {
        // What makes an entry a popup is the menu handle it holds, not its template kind; a popup
        // item without a handle is treated as a command.
        MenuLayout::Kind kind = item.kind == MenuTemplate::Kind::Separator ? MenuLayout::Kind::Separator
                                : item.popup                                ? MenuLayout::Kind::Popup
                                                                            : MenuLayout::Kind::Command;
        // These three lists and the geometry grow together, one element for each item, separators
        // included. An index from HitTest or Next therefore fits all of them.
        entries_.push_back({kind, item.text, item.grayed, item.checked});
        ids_.push_back(item.id);
        popups_.push_back(item.popup);
        MenuLayout::Entry measured{kind};
        if (kind != MenuLayout::Kind::Separator) {
            const auto [label, shortcut] = MenuPainter::Split(item.text);
            // Label and shortcut are measured apart because they form separate columns: "Open", a
            // tab and "Ctrl+O" give a text width for "Open" and a shortcut width for "Ctrl+O".
            measured.textWidth = static_cast<int>(screen.GetTextExtent(label).cx);
            if (!shortcut.empty()) measured.shortcutWidth = static_cast<int>(screen.GetTextExtent(shortcut).cx);
        }
        geometry.push_back(measured);
    }
    int textHeight = screen.GetTextExtent("Ag").cy;
    if (old) screen.SelectObject(old);
    screen.Detach();
    layout_.emplace(geometry, textHeight);

    const RECT screenRect = StandardControls::ScreenRect();
    RECT r{};
    if (besides) {
        // A child menu opens beside its parent, with its first entry level with the
        // parent's.
        r = PopupPlacement::PlaceBeside(*besides, at.y, layout_->Size(), screenRect, flow_);
    } else {
        // TPM_LEFTALIGN and TPM_TOPALIGN are zero and cannot be tested for, so they are what
        // remains when no other flag is set. If right and centre are both given, right wins.
        auto h = (flags_ & TPM_RIGHTALIGN)    ? PopupPlacement::End(flow_)
                 : (flags_ & TPM_CENTERALIGN) ? PopupPlacement::Horizontal::Center
                                              : PopupPlacement::Start(flow_);
        auto v = (flags_ & TPM_BOTTOMALIGN) ? PopupPlacement::Vertical::Bottom
                 : (flags_ & TPM_VCENTERALIGN) ? PopupPlacement::Vertical::Center
                                               : PopupPlacement::Vertical::Top;
        r = PopupPlacement::Place(at, layout_->Size(), screenRect, h, v);
    }
    RegisterMenuClass();
    // The owner may be a child control, but a popup window is owned by a top-level one, so the
    // control's root window is used.
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    const DWORD layout = IsRightToLeft() ? WS_EX_LAYOUTRTL : 0;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | layout, kClassName, "", WS_POPUP, r, CWnd::FromHandle(top), 0))
        return false;
    // The window takes the menu's direction, whatever its owner's is.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != layout) ModifyStyleEx(WS_EX_LAYOUTRTL & ~layout, layout);
    // Shown without activation, so that the owner's window keeps its active look; the focus and
    // the capture are then taken explicitly.
    ShowWindow(SW_SHOWNOACTIVATE);
    SetFocus();
    SetCapture();
    return true;
}

// Also the bounds check for Choose, which may be given -1 when no entry is hit or highlighted.
bool PopupMenuWindow::Selectable(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) &&
           entries_[index].kind == MenuLayout::Kind::Command && !entries_[index].grayed;
}

// An index of -1 clears the highlight. The early return spares a repaint for every mouse move
// within one entry.
void PopupMenuWindow::Highlight(int index) {
    if (index == highlighted_) return;
    highlighted_ = index;
    Invalidate(FALSE);
    if (node_) {
        Accessibility::RefreshTree(node_.get());
        Accessibility::FocusMayHaveMoved();
    }
}

// Closes nothing itself: it marks the root as done, and Track's loop ends when it next tests that.
// An entry that cannot be chosen leaves the menus open.
void PopupMenuWindow::Choose(int index) {
    if (!Selectable(index)) return;
    PopupMenuWindow& root = Root();
    root.chosen_ = ids_[index];
    root.done_ = true;
}

void PopupMenuWindow::Dismiss() {
    PopupMenuWindow& root = Root();
    root.chosen_ = 0;
    root.done_ = true;
}

// Hovering over the entry whose submenu is already open changes nothing; another enabled popup
// entry closes that submenu first.
void PopupMenuWindow::OpenChild(int index, bool byKeyboard) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    if (entries_[index].kind != MenuLayout::Kind::Popup || entries_[index].grayed) return;
    if (child_ && childIndex_ == index) return;
    CloseChild();
    RECT entry = layout_->EntryRect(index);
    RECT mine{};
    GetWindowRect(&mine);
    // The child's first entry lies below its own frame and padding, so both are taken off to bring
    // it level with this entry. Open uses only the y here and takes the sideways position from the
    // parent's rectangle.
    POINT at{mine.right, mine.top + entry.top - MenuLayout::kFrame - MenuLayout::kPadding};
    // child_ must be set before Open. Open takes the focus and the capture, and this window's
    // handlers then look for the new window in the chain; not finding it, they would dismiss the
    // whole menu.
    child_.reset(new PopupMenuWindow(popups_[index], flags_, this, flow_));
    childIndex_ = index;
    if (!child_->Open(at, owner_, &mine)) {
        child_.reset();
        childIndex_ = -1;
        SetFocus();
        SetCapture();
        return;
    }
    // Opened from the keyboard, the child's first entry is highlighted at once.
    if (byKeyboard) child_->Highlight(child_->layout_->Next(-1, MenuLayout::Direction::Down));
}

// Works from the deepest menu upwards. When the root is done, the mouse and keyboard are not taken
// back, since the whole chain is about to go.
void PopupMenuWindow::CloseChild() {
    if (!child_) return;
    child_->CloseChild();
    // Mouse and keyboard come back here before the child goes, so that its going is
    // not taken for someone else taking them.
    if (GetSafeHwnd() && !Root().done_) {
        SetFocus();
        SetCapture();
    }
    child_.reset();
    childIndex_ = -1;
}

bool PopupMenuWindow::Mouse(UINT message, POINT screenPoint) {
    RECT mine{};
    GetWindowRect(&mine);
    if (!PtInRect(&mine, screenPoint)) return false;
    POINT p = screenPoint;
    ScreenToClient(&p);
    int hit = layout_->HitTest(p);
    if (message == WM_MOUSEMOVE) {
        Highlight(hit);
        // Moving onto an entry that is not a popup closes the open submenu. Where no entry is hit,
        // hit is negative: the highlight is cleared but the submenu stays.
        if (hit >= 0 && entries_[hit].kind == MenuLayout::Kind::Popup) OpenChild(hit, false);
        else if (child_ && hit >= 0) CloseChild();
        return true;
    }
    // Entries act on release, not on press. A press inside the menu still returns true, which
    // keeps the caller from dismissing it.
    if (message == WM_LBUTTONUP || (message == WM_RBUTTONUP && (Root().flags_ & TPM_RIGHTBUTTON))) {
        if (hit >= 0 && entries_[hit].kind == MenuLayout::Kind::Popup) OpenChild(hit, false);
        else Choose(hit);
    }
    return true;
}

void PopupMenuWindow::Key(UINT key) {
    switch (key) {
    case VK_ESCAPE:
        if (parent_) parent_->CloseChild();
        else Dismiss();
        break;
    // Left to right, Right gives true == true and opens. Right to left, Left gives false == false
    // and opens too, while Right gives true == false and closes this menu.
    case VK_LEFT:
    case VK_RIGHT:
        // Towards the side submenus open on opens one; the other way closes this one.
        if ((key == VK_RIGHT) == (flow_ == PopupPlacement::Flow::LeftToRight)) OpenChild(highlighted_, true);
        else if (parent_) parent_->CloseChild();
        break;
    case VK_UP: Highlight(layout_->Next(highlighted_, MenuLayout::Direction::Up)); break;
    case VK_DOWN: Highlight(layout_->Next(highlighted_, MenuLayout::Direction::Down)); break;
    // Starting from -1 means from outside the list, so Down yields the first entry and Up the
    // last.
    case VK_HOME: Highlight(layout_->Next(-1, MenuLayout::Direction::Down)); break;
    case VK_END: Highlight(layout_->Next(-1, MenuLayout::Direction::Up)); break;
    case VK_RETURN:
        // With nothing highlighted, or a greyed command, Choose does nothing and the menu stays
        // open.
        if (highlighted_ >= 0 && entries_[highlighted_].kind == MenuLayout::Kind::Popup) OpenChild(highlighted_, true);
        else Choose(highlighted_);
        break;
    default: break;
    }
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
    // Claims the erasing as done, so that a repaint after a highlight change does not flash the
    // background first.
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (!layout_) return 0;
        // The coordinates are read as signed: with the capture held, a point left of or above this
        // window is negative.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(&p);
        // The deepest menu holds the capture; the point may lie over one of its parents.
        bool handled = false;
        // The first menu containing the point takes it, so a child lying over its parent wins. A
        // parent that takes it may close the child this code runs in, so no member may be used
        // after that.
        for (PopupMenuWindow* m = this; m && !handled; m = m->parent_) {
            handled = m->Mouse(message, p);
            if (handled && m != this && message == WM_MOUSEMOVE) break;
        }
        // A press outside every menu dismisses them all; leaving keeps the last highlight.
        if (!handled && IsButtonMessage(message) && message != WM_LBUTTONUP && message != WM_RBUTTONUP) Dismiss();
        return 0;
    }
    case WM_KEYDOWN:
        if (layout_) Key(static_cast<UINT>(wParam));
        return 0;
    case WM_CAPTURECHANGED: {
        // Someone else took the mouse: the menus go. A child menu taking it is ours.
        HWND to = reinterpret_cast<HWND>(lParam);
        // The whole chain is searched because the capture moves down to a child and also back up
        // to a parent. After done_ nothing is dismissed, which would reset a choice already made
        // to 0.
        bool ours = false;
        for (PopupMenuWindow* m = &Root(); m; m = m->child_.get()) ours = ours || m->m_hWnd == to;
        if (!ours && !Root().done_) Dismiss();
        return 0;
    }
    case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wParam);
        bool ours = false;
        for (PopupMenuWindow* m = &Root(); m; m = m->child_.get()) ours = ours || m->m_hWnd == to;
        if (!ours && !Root().done_) Dismiss();
        return 0;
    }
    // Every point counts as client area, the frame included, so the mouse messages handled above
    // arrive instead of their non-client forms.
    case WM_NCHITTEST: return HTCLIENT;
    case WM_GETOBJECT:
        if (lParam != OBJID_CLIENT) break;
        if (!node_) node_ = std::make_unique<MenuAccessible>(m_hWnd, *this);
        return reinterpret_cast<LRESULT>(node_.get());
    // The node refers to this object and its window, so it is dropped with the window; CWnd still
    // gets the message.
    case WM_NCDESTROY: node_.reset(); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
