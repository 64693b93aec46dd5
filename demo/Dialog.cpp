#include "demo/Dialog.h"

#include "demo/App.h"
#include "demo/ControlFit.h"
#include "demo/DemoPaneRecipe.h"
#include "demo/ManageDialog.h"
#include "platform/app/CWinApp.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/widgets/CMenu.h"
#include "platform/widgets/ControlConstants.h"

#include <algorithm>

namespace {

using namespace demo_ids;

static_assert(kItemCount == DemoPaneRecipe::ItemCount);

constexpr DWORD kListStyle = WS_CHILD | WS_CLIPCHILDREN | WS_TABSTOP | LVS_REPORT; // shown by the control

} // namespace

Dialog::Dialog() : CDialog(kMainDialog) {}

int Dialog::OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    // A tab stop whose items' windows follow it in the tab order.
    if (!tabCtrl.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, RECT{0, 0, 0, 0}, kTabCtrl))
        return -1;
    tabCtrl.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // What a screen reader calls the pane.
    tabCtrl.SetWindowText(App::Tr("Navigation pane"));

    InstallStyle(&style2);
    tabCtrl.SetAbility(this);
    tabCtrl.SetNotify(this);
    // Stripes and buttons can be dragged to new places (and moved with Alt+Shift+arrows).
    tabCtrl.SetReorder(true);
    // The pane folds into a bar at its right edge, the options keep their places.
    tabCtrl.SetCollapsible(true);
    tabCtrl.SetCollapseEdge(PelmoraTabCtrl::CollapseToRight);

    DemoPaneRecipe::ApplyLooks(tabCtrl);
    tabCtrl.LoadSplitterCursor();

    // The window ids run from kFirstListId.
    for (int i = 0; i < kItemCount; ++i)
        if (!lists[i].Create(kListStyle, RECT{0, 0, 0, 0}, &tabCtrl, static_cast<UINT>(kFirstListId + i)))
            return -1;
    for (int i = 0; i < kItemCount; ++i)
        DemoPaneRecipe::FillList(lists[i], i);
    for (int i = 0; i < kItemCount; ++i)
        if (!DemoPaneRecipe::AddItem(tabCtrl, i, lists[i].GetSafeHwnd()))
            return -1;

    if (!tabCtrl.LoadState(AfxGetApp())) {
        tabCtrl.ShowLess();
        tabCtrl.ShowLess();
    }
    // A pane saved collapsed is laid out expanded first (OnInitDialog), so that it knows the
    // width its flyout and its expanding take.
    startCollapsed = tabCtrl.IsCollapsed();
    if (startCollapsed)
        tabCtrl.SetCollapsed(false);
    tabCtrl.Update();
    return 0;
}

BOOL Dialog::OnInitDialog() {
    CDialog::OnInitDialog();
    FitTexts();
    PlaceControl();
    if (startCollapsed)
        tabCtrl.SetCollapsed(true);
    if (CWnd* placeholder = GetDlgItem(kPlaceholder))
        placeholder->ShowWindow(SW_HIDE);
    // Tab order: the options, then the pane (made before the template's controls).
    if (CWnd* lastOption = GetDlgItem(kHideEmptyButtonBar))
        tabCtrl.SetWindowPos(lastOption, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (int id : {kStyle2, kCaptionTop, kLayout0, kAlignRight, kShowBorder, kActiveSplitter,
                   kShowButtonText, kShowButtonSeparators, kShowMenuButton})
        SendDlgItemMessage(id, BM_SETCHECK, BST_CHECKED);
    // While the menu button is shown the option changes nothing visible: no Update.
    tabCtrl.SetHideEmptyButtonBar(true);
    SetHideEmptyEnabled(false);
    SendDlgItemMessage(kHideEmptyButtonBar, BM_SETCHECK, BST_CHECKED);
    // The radio groups are tab stops too, yet the program starts on the first check box.
    if (CWnd* first = GetDlgItem(kShowBorder))
        GotoDlgCtrl(first);
    return FALSE;
}

BOOL Dialog::PreTranslateMessage(MSG* msg) {
    // GetKeyState is negative while a key is down. Alt must be up, which also leaves out AltGr,
    // since that reports Ctrl and Alt together. The last test limits the shortcut to this dialog
    // and its descendants, because messages for other windows can pass through here.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam >= '1' && msg->wParam <= '8' &&
        ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0 &&
        (msg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), msg->hwnd))) {
        // n counts the visible items still to skip. For Ctrl+3 with Calendar hidden it starts at
        // 2, Mail makes it 1, Calendar leaves it alone, Contacts makes it 0, and Tasks is
        // activated.
        int n = static_cast<int>(msg->wParam - '1');
        for (int i = 0; i < tabCtrl.GetItemCount(); ++i) {
            PelmoraTabCtrl::Item* item = tabCtrl.GetItem(static_cast<unsigned>(i));
            if (item->visible && n-- == 0) {
                tabCtrl.ActivateItem(item);
                break;
            }
        }
        // The key is used up even when there are fewer visible items than the digit asks for, so
        // it does not reach the focused control.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void Dialog::FitTexts() {
    CWnd* placeholder = GetDlgItem(kPlaceholder);
    if (!placeholder)
        return;
    std::vector<CWnd*> options;
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
        if (c != placeholder && c != &tabCtrl)
            options.push_back(c);
    // The pane keeps its width: it moves over by what the option column grew, and the
    // dialog grows by as much.
    const int grown = ControlFit::WidenRows(this, options);
    if (grown <= 0)
        return;
    RECT p = ControlFit::RectIn(placeholder, this);
    placeholder->MoveWindow(p.left + grown, p.top, RectWidth(p), RectHeight(p), FALSE);
    ControlFit::WidenWindow(this, grown);
}

void Dialog::PlaceControl() {
    CWnd* placeholder = GetDlgItem(kPlaceholder);
    if (!placeholder || !tabCtrl.GetSafeHwnd())
        return; // a WM_SIZE during creation, before the template's controls exist
    RECT p{};
    placeholder->GetWindowRect(&p);
    ScreenToClient(&p);
    RECT d{};
    GetClientRect(&d);
    const int top = d.top + p.top;
    const int right = d.right - p.top;
    const int bottom = d.bottom - p.top;
    const int expandedLeft = d.left + p.left;
    // Collapsed, the bar keeps the pane's right edge.
    const int left =
        tabCtrl.IsCollapsed() ? std::max(expandedLeft, right - tabCtrl.GetCollapsedWidth()) : expandedLeft;
    // A minimised dialog has an empty client area; an empty control is the sound answer.
    tabCtrl.MoveWindow(left, top, std::max(0, right - left), std::max(0, bottom - top), TRUE);
}

void Dialog::OnSize(UINT type, int cx, int cy) {
    PlaceControl();
    CDialog::OnSize(type, cx, cy);
}

void Dialog::OnDestroy() {
    // The control's window and items still exist here.
    tabCtrl.SaveState(AfxGetApp());
    CDialog::OnDestroy();
}

BOOL Dialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == 0) { // a button click or a menu command
        switch (id) {
        case kStyle1:
        case kStyle2:
        case kStyle3:
        case kStyle4:
        case kStyle5: OnStyle(id); return TRUE;
        case kCaptionHidden:
        case kCaptionTop:
        case kCaptionBottom: OnCaption(id); return TRUE;
        case kLayout0:
        case kLayout1:
        case kLayout2:
        case kLayout3: OnLayout(id); return TRUE;
        case kAlignRight:
        case kAlignLeft: OnButtonsAlign(id); return TRUE;
        case kShowBorder: OnShowBorder(); return TRUE;
        case kActiveSplitter: OnActiveSplitter(); return TRUE;
        case kShowButtonText: OnShowButtonText(); return TRUE;
        case kShowButtonSeparators: OnShowButtonSeparators(); return TRUE;
        case kShowMenuButton: OnShowMenuButton(); return TRUE;
        case kHideEmptyButtonBar: OnHideEmptyButtonBar(); return TRUE;
        case kShowMore: OnShowMore(); return TRUE;
        case kShowLess: OnShowLess(); return TRUE;
        case kItemsState: OnItemsState(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// One object supplies tooltips, drawing and measuring. Replace all three together, or the layout
// would be measured by one style and drawn by another. Update is left to the caller, so that
// OnCreate can do it once at the end.
void Dialog::InstallStyle(PelmoraTabCtrlCustom1* style) {
    tabCtrl.SetToolTip(style);
    tabCtrl.SetDraw(style);
    tabCtrl.SetRecalc(style);
}

// Handlers read the box's state instead of flipping the option, so the two cannot drift apart. An
// id without a control reads as unchecked.
bool Dialog::IsChecked(int id) {
    return SendDlgItemMessage(id, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED);
}

// Changing the style bit does not repaint the box, hence the Invalidate at the end.
void Dialog::SetHideEmptyEnabled(bool enabled) {
    CWnd* box = GetDlgItem(kHideEmptyButtonBar);
    if (!box)
        return;
    if (enabled)
        box->ModifyStyle(WS_DISABLED, 0);
    else
        box->ModifyStyle(0, WS_DISABLED);
    box->Invalidate(TRUE);
}

void Dialog::OnStyle(int id) {
    PelmoraTabCtrlCustom1* const styles[] = {&style1, &style2, &style3, &style4};
    InstallStyle(id == kStyle5 ? &style5 : styles[id - kStyle1]);
    tabCtrl.Update();
}

void Dialog::OnCaption(int id) {
    if (id == kCaptionHidden) {
        tabCtrl.SetShowCaption(false);
    } else {
        // The alignment shows only with a visible caption, so choosing top or bottom also brings
        // back a hidden one.
        if (!tabCtrl.GetShowCaption())
            tabCtrl.SetShowCaption(true);
        tabCtrl.SetCaptionAlign(id == kCaptionTop ? PelmoraTabCtrl::CaptionAlignTop
                                                  : PelmoraTabCtrl::CaptionAlignBottom);
    }
    tabCtrl.Update();
}

// As with the styles, the table's order must follow the consecutive ids from kLayout0 on.
void Dialog::OnLayout(int id) {
    constexpr PelmoraTabCtrl::Layout layouts[] = {
        PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::WindowsSplitterButtonsStripes,
        PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::StripesButtonsSplitterWindows};
    tabCtrl.SetLayout(layouts[id - kLayout0]);
    tabCtrl.Update();
}

void Dialog::OnButtonsAlign(int id) {
    tabCtrl.SetButtonsAlign(id == kAlignRight ? PelmoraTabCtrl::ButtonsAlignRight
                                              : PelmoraTabCtrl::ButtonsAlignLeft);
    tabCtrl.Update();
}

void Dialog::OnShowBorder() {
    tabCtrl.SetShowBorder(IsChecked(kShowBorder));
    tabCtrl.Update();
    // The border is the control's frame: have it recomputed and redrawn.
    tabCtrl.SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void Dialog::OnActiveSplitter() {
    tabCtrl.SetActiveSplitter(IsChecked(kActiveSplitter));
    tabCtrl.Update();
}

void Dialog::OnShowButtonText() {
    tabCtrl.SetShowButtonText(IsChecked(kShowButtonText));
    tabCtrl.Update();
}

void Dialog::OnShowButtonSeparators() {
    tabCtrl.SetShowButtonSeparators(IsChecked(kShowButtonSeparators));
    tabCtrl.Update();
}

void Dialog::OnShowMenuButton() {
    const bool checked = IsChecked(kShowMenuButton);
    // The box is usable only while the menu button is hidden. Its check mark is not touched, so
    // the earlier choice is still there when it is enabled again.
    SetHideEmptyEnabled(!checked);
    tabCtrl.SetShowMenuButton(checked);
    tabCtrl.Update();
}

void Dialog::OnHideEmptyButtonBar() {
    tabCtrl.SetHideEmptyButtonBar(IsChecked(kHideEmptyButtonBar));
    tabCtrl.Update();
}

void Dialog::OnShowMore() {
    tabCtrl.ShowMore();
    tabCtrl.Update();
}

void Dialog::OnShowLess() {
    tabCtrl.ShowLess();
    tabCtrl.Update();
}

// ManageDialog writes to the items only in its OnOK, so a cancelled dialog leaves nothing to
// update here.
void Dialog::OnItemsState() {
    ManageDialog dialog(&tabCtrl);
    if (dialog.DoModal() == IDOK)
        tabCtrl.Update();
}

bool Dialog::CanSelect(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item) {
    if (ctrl && item && ctrl->GetItemText(item) == App::Tr("Calendar")) {
        MessageBox(App::Tr("You can not select this item."), "PelmoraTabCtrl::Ability", MB_OK);
        return false;
    }
    return true;
}

void Dialog::OnSelect(PelmoraTabCtrl* ctrl) {
    if (!ctrl)
        return;
    const std::string text = ctrl->GetItemText(ctrl->GetSelected());
    if (text == App::Tr("Tasks") || text == App::Tr("Notes")) {
        // TRANSLATORS: %s is the item's text.
        std::string message = App::Tr("You selected item: \"%s\"");
        if (auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, text);
        MessageBox(message.c_str(), "PelmoraTabCtrl::Notify", MB_OK);
    }
}

void Dialog::OnRightButtonUp(PelmoraTabCtrl* ctrl, POINT pt) {
    if (!ctrl)
        return;
    ctrl->ClientToScreen(&pt);
    TrackPaneMenu(ctrl, pt);
}

void Dialog::TrackPaneMenu(PelmoraTabCtrl* ctrl, POINT onScreen) {
    CMenu menu;
    if (!menu.LoadMenu(kPopupMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return; // the loaded menu goes with `menu`
    // Greyed afresh each time, from the distribution as it is now.
    if (ctrl->GetButtonCount() <= 0)
        popup->EnableMenuItem(kShowMore, MF_BYCOMMAND | MF_GRAYED);
    if (ctrl->GetStripeCount() <= 0)
        popup->EnableMenuItem(kShowLess, MF_BYCOMMAND | MF_GRAYED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, onScreen.x, onScreen.y, this);
    menu.DestroyMenu();
}

void Dialog::OnCollapsedChanged(PelmoraTabCtrl*, bool, int) {
    // The dialog knows its own geometry; the width asked for is the one it gives.
    PlaceControl();
}

void Dialog::OnMenuButtonClicked(PelmoraTabCtrl* ctrl, const RECT* rect) {
    if (!ctrl || !rect)
        return;
    // The menu opens beside the button's far side. Its edge is mapped as an edge, not as a
    // pixel, so that the menu meets the button in a mirrored pane too (its far side on the
    // screen is then its left).
    RECT onScreen = *rect;
    ctrl->ClientToScreen(&onScreen);
    const bool mirrored = (ctrl->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    TrackPaneMenu(ctrl, POINT{mirrored ? onScreen.left : onScreen.right, onScreen.top});
}
