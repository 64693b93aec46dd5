#include "ExampleWindow.h"

#include "platform/gfx/SysColors.h"
#include "platform/widgets/ControlConstants.h"

#include <iostream>

namespace {

enum : UINT { PaneId = 100, InboxId = 101, CalendarId = 102, ContactsId = 103 };

void FillList(CListCtrl& list, const char* heading, std::initializer_list<const char*> rows) {
    list.InsertColumn(0, heading, LVCFMT_LEFT, 240);
    int index = 0;
    for (const char* row : rows)
        list.InsertItem(index++, row);
}

} // namespace

ExampleWindow::~ExampleWindow() {
    // The pane and the item windows are children: destroying this window first takes them
    // down in the right order (items' windows, then the pane, then the frame).
    DestroyWindow();
}

bool ExampleWindow::Open(const RECT& rect) {
    LPCSTR windowClass =
        AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
    return CreateEx(0, windowClass, "PelmoraTabCtrl example", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                    rect, nullptr, 0) != FALSE;
}

int ExampleWindow::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;

    // The pane: created as a child, told its style and who hears about selections, given
    // its pictures and cursor from the program's resources (see CMakeLists.txt).
    if (!pane_.Create(this, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, PaneId))
        return -1;
    pane_.SetDraw(&style_);
    pane_.SetToolTip(&style_);
    pane_.SetRecalc(&style_);
    pane_.SetNotify(this);
    // Without the resources (a build that does not embed them) the pane simply shows no
    // pictures and uses the standard cursor.
    pane_.LoadLargeImages();
    pane_.LoadSmallImages();
    pane_.LoadSplitterCursor();

    if (!CreateItemWindows())
        return -1;
    pane_.AddItem(inbox_, "Inbox", 0, 0);
    pane_.AddItem(calendar_, "Calendar", 1, 1);
    pane_.AddItem(contacts_, "Contacts", 2, 2);
    pane_.SetStripeCount(2); // the last item starts as a button in the bar
    pane_.Update();
    return 0;
}

bool ExampleWindow::CreateItemWindows() {
    // The items' windows are children of the pane, hidden until their item is selected.
    const DWORD listStyle = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL;
    if (!inbox_.Create(listStyle, RECT{0, 0, 0, 0}, &pane_, InboxId) ||
        !contacts_.Create(listStyle, RECT{0, 0, 0, 0}, &pane_, ContactsId) ||
        !calendar_.Create("Static", "No appointments today.", WS_CHILD | SS_CENTER,
                          RECT{0, 0, 0, 0}, &pane_, CalendarId))
        return false;
    FillList(inbox_, "Subject", {"Welcome", "Meeting notes", "Quarterly figures"});
    FillList(contacts_, "Name", {"Ada Lovelace", "Alan Turing", "Grace Hopper"});
    return true;
}

void ExampleWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (pane_.GetSafeHwnd())
        pane_.MoveWindow(0, 0, cx, cy); // the pane lays itself out again on every size change
}

void ExampleWindow::OnDestroy() {
    CWnd::OnDestroy();
    ::PostQuitMessage(0); // closing the window ends the program
}

void ExampleWindow::OnSelect(PelmoraTabCtrl* ctrl) {
    if (PelmoraTabCtrl::Item* item = ctrl->GetSelected())
        std::cout << "selected: " << ctrl->GetItemText(item) << std::endl;
}
