/*
 * Runs a nine-control dialog template, held as text in memory, through a CDialog subclass and
 * checks the modal loop, keyboard navigation, the default button, sizing and the final look.
 * DialogTest keeps the template registered as a resource for the length of each test. Probe counts
 * its children at creation and at initialisation, and notes which end handlers ran. A callback
 * given to Probe is posted as a private message, so it runs inside the loop that DoModal is
 * turning. The tests that use Create have no such loop and drive the dialog with the fixture's
 * keys and pointer instead.
 */
#include "platform/widgets/CDialog.h"

#include "platform/widgets/CListCtrl.h"
#include "platform/widgets/WidgetTheme.h"

#include "platform/app/CWinApp.h"
#include "platform/res/ResourceStore.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "WidgetFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The order of the controls is the Tab order, and the tests depend on it: Cancel stands before OK.
// WS_GROUP on 300 and on 310 bounds the radio group 300 to 302, of which only 300 has WS_TABSTOP.
// Cancel, not OK, is the default button, so a test can tell the dialog's default from IDOK.
// Positions and sizes are in dialog units.
constexpr const char* kTemplate = R"(dialog
caption "Every control"
size 200 120
font 8 "MS Shell Dlg"
style WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT
control 300 Button "one" 8 8 60 10 WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON
control 301 Button "two" 8 20 60 10 WS_VISIBLE | BS_AUTORADIOBUTTON
control 302 Button "three" 8 32 60 10 WS_VISIBLE | BS_AUTORADIOBUTTON
control 310 Button "Box" 8 48 60 10 WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX
control 311 Button "Off" 8 60 60 10 WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX
control 320 SysListView32 "" 80 8 110 80 WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL
control 2 Button "Cancel" 140 100 50 14 WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON
control 1 Button "OK" 84 100 50 14 WS_VISIBLE | WS_TABSTOP
control -1 Static "Label" 8 76 60 8 WS_VISIBLE | WS_GROUP
)";

constexpr int kTemplateId = 910;

class DialogTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        entries_[0] = ResourceEntry{kTemplateId, "DIALOG", reinterpret_cast<const BYTE*>(kTemplate), std::strlen(kTemplate)};
        registration_ = std::make_unique<ResourceRegistration>(entries_);
    }
    // The reverse of SetUp: the base teardown runs while the template is still registered, and the
    // registration goes last.
    void TearDown() override {
        WidgetFixture::TearDown();
        registration_.reset();
    }
    // Declared before registration_, so the array outlives the registration made from it.
    ResourceEntry entries_[1];
    std::unique_ptr<ResourceRegistration> registration_;
};

// A dialog that records what it sees and runs a callback from inside its own loop.
class Probe : public CDialog {
public:
    explicit Probe(CWnd* parent, UINT id = kTemplateId) : CDialog(id, parent) {}
    // -1 means the handler never ran, which must differ from 0, the count expected at WM_CREATE.
    int childrenAtCreate = -1;
    int childrenAtInit = -1;
    // One entry for each OnOK or OnCancel call, in order, so a key that is handled twice shows as
    // two entries.
    std::vector<std::string> ends;
    std::function<void(Probe&)> onInit;
    std::function<void(Probe&)> inLoop;  // posted from OnInitDialog

    // Walks the sibling chain from the first child, so only direct children count, not their own
    // children.
    static int CountChildren(CWnd* w) {
        int n = 0;
        for (CWnd* c = w->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) ++n;
        return n;
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) override {
        // Counted before the base handler runs, so the number is the one WM_CREATE itself finds.
        childrenAtCreate = CountChildren(this);
        return CDialog::OnCreate(cs);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        childrenAtInit = CountChildren(this);
        if (onInit) onInit(*this);
        // Posted rather than called: the callback has to wait until initialisation is over and a
        // loop fetches the message. Without a callback nothing is posted.
        if (inLoop) PostMessage(WM_APP + 7);
        return TRUE;
    }
    void OnOK() override {
        // Noted before the base call, which may end the dialog.
        ends.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        ends.push_back("cancel");
        CDialog::OnCancel();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 7 && inLoop) {
            inLoop(*this);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// The callback looks at the owner while the modal loop runs, the only time it is disabled. The end
// code 42 is no standard button's id, so it can only come from the EndDialog call.
TEST_F(DialogTest, DoModalCreatesInOrderDisablesTheOwnerAndReturnsTheEndCode) {
    Probe dlg(&host);
    bool ownerDisabledInside = false;
    dlg.inLoop = [&](Probe& d) {
        ownerDisabledInside = !host.IsWindowEnabled();
        d.EndDialog(42);
    };
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_EQ(dlg.childrenAtCreate, 0);  // WM_CREATE comes before the template's controls
    // Three radio buttons, two check boxes, the list, two push buttons and the label make nine. A
    // control added to the template changes this number.
    EXPECT_EQ(dlg.childrenAtInit, 9);    // WM_INITDIALOG after them
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(host.IsWindowEnabled());
    EXPECT_FALSE(::IsWindow(dlg.GetSafeHwnd()));
}

TEST_F(DialogTest, TheFocusComesBackAfterwards) {
    // The focus starts on a child of the host rather than on the host itself, so the test shows
    // that the exact window gets it back.
    HWND button = ::CreateWindowEx(0, "Button", "x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20,
                                   host.GetSafeHwnd(), reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ::SetFocus(button);
    Probe dlg(&host);
    bool focusInDialog = false;
    dlg.inLoop = [&](Probe& d) {
        focusInDialog = ::IsChild(d.GetSafeHwnd(), ::GetFocus()) != FALSE;
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(focusInDialog);
    EXPECT_EQ(::GetFocus(), button);
}

// No template is registered under 9999. The failure must also leave the owner usable, since no
// dialog will come to enable it again.
TEST_F(DialogTest, AMissingTemplateFailsWithMinusOne) {
    Probe dlg(&host, 9999);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(host.IsWindowEnabled());
}

TEST_F(DialogTest, ControlsAreSizedInDialogUnits) {
    Probe dlg(&host);
    // Control 320 of the template as edges: 80 + 110 = 190 and 8 + 80 = 88. These are dialog units
    // until MapDialogRect turns them into pixels in place.
    RECT expected{80, 8, 190, 88};
    dlg.inLoop = [&](Probe& d) {
        d.MapDialogRect(&expected);
        RECT got{};
        CWnd* list = d.GetDlgItem(320);
        list->GetWindowRect(&got);
        // GetWindowRect answers in screen coordinates, while the template places controls relative
        // to the dialog's client area.
        d.ScreenToClient(&got);
        EXPECT_EQ(got, expected);
        EXPECT_GT(d.GetDialogUnits().BaseX(), 3);
        // Heights map as y * base / 8, so a base of 8 would leave units equal to pixels and the
        // comparison above would prove little.
        EXPECT_GT(d.GetDialogUnits().BaseY(), 8);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, KeyboardNavigation) {
    Probe dlg(&host);
    ASSERT_TRUE(dlg.Create(kTemplateId, &host));
    dlg.ShowWindow(SW_SHOW);
    // The focus starts on 300 while 301 is the checked one, so the later wrap into the group can
    // show which of the two Tab chooses.
    dlg.CheckDlgButton(301, BST_CHECKED);
    dlg.GetDlgItem(300)->SetFocus();
    Pump();
    auto focusId = [] { return ::GetDlgCtrlID(::GetFocus()); };
    struct Step {
        const char* what;
        UINT modifier;  // 0 or VK_SHIFT
        UINT key;
        int focus;
        int checkedRadio;  // 0: do not look
    };
    // One continuous walk: each step starts from the focus and the checked button that the last
    // one left, so a step cannot be moved or removed alone.
    const Step steps[] = {
        {"Tab leaves the radio group", 0, VK_TAB, 310, 0},
        {"the disabled box is skipped", 0, VK_TAB, 320, 0},
        {"into the list", 0, VK_TAB, 2, 0},
        {"to OK", 0, VK_TAB, 1, 0},
        {"wraps into the group at its checked button", 0, VK_TAB, 301, 301},
        {"Shift+Tab goes back", VK_SHIFT, VK_TAB, 1, 0},
        {"and back again", VK_SHIFT, VK_TAB, 2, 0},
        {"twice more", VK_SHIFT, VK_TAB, 320, 0},
        {"to the box", VK_SHIFT, VK_TAB, 310, 0},
        {"to the group", VK_SHIFT, VK_TAB, 301, 301},
        {"Down checks the next radio button", 0, VK_DOWN, 302, 302},
        {"Down wraps in the group", 0, VK_DOWN, 300, 300},
        {"Up wraps back", 0, VK_UP, 302, 302},
    };
    for (const Step& s : steps) {
        if (s.modifier) KeyWith(s.modifier, s.key);
        else Key(s.key);
        EXPECT_EQ(focusId(), s.focus) << s.what;
        if (s.checkedRadio) {
            // Looks at all three buttons, so a newly checked one must also have cleared the one
            // before.
            for (int id = 300; id <= 302; ++id)
                EXPECT_EQ(dlg.IsDlgButtonChecked(id), id == s.checkedRadio ? BST_CHECKED : BST_UNCHECKED) << s.what;
        }
    }
    // Space clicks the focused button.
    dlg.GetDlgItem(310)->SetFocus();
    // The walk only passed through box 310, so it is still unchecked and one press must check it.
    Key(VK_SPACE);
    EXPECT_EQ(dlg.IsDlgButtonChecked(310), BST_CHECKED);
    // Arrow keys belong to the list while it has the focus.
    dlg.GetDlgItem(320)->SetFocus();
    // The list is in the same group as 310 and 311, because the next WS_GROUP is on Cancel. A
    // dialog that took the arrow for itself would move the focus away.
    Key(VK_DOWN);
    EXPECT_EQ(focusId(), 320);
}

TEST_F(DialogTest, TheDefaultLookFollowsTheFocusedPushButton) {
    Probe dlg(&host);
    ASSERT_TRUE(dlg.Create(kTemplateId, &host));
    dlg.ShowWindow(SW_SHOW);
    dlg.GetDlgItem(310)->SetFocus();
    Pump();
    // A button reports DLGC_DEFPUSHBUTTON while it has the default style, so the look is read from
    // the control's own answer and not from pixels.
    auto looksDefault = [&](int id) {
        return (dlg.GetDlgItem(id)->SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    struct Step {
        const char* what;
        int focus;
        bool okLooks, cancelLooks;
    };
    // The steps run on one dialog in this order, since the look each button should lose is the one
    // it won in the step before.
    const Step steps[] = {
        {"a check box: the dialog's default", 310, false, true},
        {"OK takes the look from Cancel", IDOK, true, false},
        {"Cancel takes it back", IDCANCEL, false, true},
        {"OK again", IDOK, true, false},
        {"into the list: back to the dialog's default", 320, false, true},
    };
    for (const Step& s : steps) {
        dlg.GetDlgItem(s.focus)->SetFocus();
        EXPECT_EQ(looksDefault(IDOK), s.okLooks) << s.what;
        EXPECT_EQ(looksDefault(IDCANCEL), s.cancelLooks) << s.what;
        // DM_GETDEFID's reply carries the id in its low word and a flag in its high word, hence
        // LOWORD.
        EXPECT_EQ(LOWORD(dlg.GetDefID()), IDCANCEL) << s.what << ": the dialog's default stays Cancel";
    }
    // Enter away from the buttons presses the dialog's default, wherever the look was.
    dlg.GetDlgItem(IDOK)->SetFocus();
    // Passing through OK first moves the look away and back, so Enter is tried just after a
    // change.
    dlg.GetDlgItem(310)->SetFocus();
    Key(VK_RETURN);
    ASSERT_EQ(dlg.ends.size(), 1u);
    EXPECT_EQ(dlg.ends[0], "cancel");
    dlg.DestroyWindow();
}

// A control of the program's own that holds controls of its own and answers the dialog's
// mnemonic search for one letter, as a pane with item mnemonics does.
class MnemonicOwner : public CWnd {
public:
    // Lower case, because WM_SYSCHAR carries the character typed: Alt with the Q key and no Shift
    // arrives as 'q'.
    char letter = 'q';
    std::vector<WPARAM> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_GETDLGCODE) {
            // A dialog that asks about one message passes it in lParam. A general query passes
            // null, which gets the answer 0.
            const MSG* m = reinterpret_cast<const MSG*>(lParam);
            return m && m->message == WM_SYSCHAR && m->wParam == static_cast<WPARAM>(letter) ? DLGC_WANTMESSAGE : 0;
        }
        if (message == WM_SYSCHAR) received.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DialogTest, TabReachesIntoAControlParentAndAltFindsAControlsMnemonic) {
    Probe dlg(&host);
    ASSERT_TRUE(dlg.Create(kTemplateId, &host));
    dlg.ShowWindow(SW_SHOW);
    MnemonicOwner pane;
    CWnd inner;
    const LPCSTR cls = AfxRegisterWndClass(0);
    // WS_EX_CONTROLPARENT is what lets Tab go on from the pane into the controls inside it.
    ASSERT_TRUE(pane.CreateEx(WS_EX_CONTROLPARENT, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 20, 20}, &dlg, 400));
    ASSERT_TRUE(inner.Create(cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 5, 5}, &pane, 401));
    // Tab follows the sibling order, so the pane is put directly after OK. The label behind it is
    // no tab stop, which makes the order OK, 400, 401 and then the start again.
    pane.SetWindowPos(dlg.GetDlgItem(IDOK), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    dlg.GetDlgItem(IDOK)->SetFocus();
    auto focusId = [] { return ::GetDlgCtrlID(::GetFocus()); };
    Key(VK_TAB);
    EXPECT_EQ(focusId(), 400);
    Key(VK_TAB);
    EXPECT_EQ(focusId(), 401) << "the control parent's own control follows it";
    Key(VK_TAB);
    // No radio button is checked in this dialog, so the group is entered at its first button, 300.
    EXPECT_EQ(focusId(), 300) << "and the order wraps";
    KeyWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(focusId(), 401);

    // From anywhere in the dialog; other letters find nothing and change nothing.
    dlg.GetDlgItem(310)->SetFocus();
    KeyWith(VK_MENU, 'Q');
    KeyWith(VK_MENU, 'W');
    EXPECT_EQ(pane.received, (std::vector<WPARAM>{'q'}));
    EXPECT_EQ(focusId(), 310);
    EXPECT_TRUE(dlg.ends.empty());
    pane.EnableWindow(FALSE);
    KeyWith(VK_MENU, 'Q');
    EXPECT_EQ(pane.received.size(), 1u) << "a disabled control is not asked";
    inner.DestroyWindow();
    pane.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(DialogTest, EnterEscapeAndClose) {
    struct Case {
        const char* what;
        int focusId;  // 0: leave the focus where it is
        UINT key;     // 0: a close request instead
        const char* end;
    };
    const Case cases[] = {
        {"Enter on a check box presses the default button (Cancel)", 310, VK_RETURN, "cancel"},
        {"Enter on a push button presses that button", 1, VK_RETURN, "ok"},
        {"Escape cancels", 310, VK_ESCAPE, "cancel"},
        {"the close box cancels", 0, 0, "cancel"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that `ends` holds this case's entry alone.
        Probe dlg(&host);
        ASSERT_TRUE(dlg.Create(kTemplateId, &host));
        dlg.ShowWindow(SW_SHOW);
        if (c.focusId) dlg.GetDlgItem(c.focusId)->SetFocus();
        if (c.key) {
            Key(c.key);
        } else {
            screen->RequestClose(dlg.GetSafeHwnd());
        }
        ASSERT_EQ(dlg.ends.size(), 1u) << c.what;
        EXPECT_EQ(dlg.ends[0], c.end) << c.what;
        dlg.DestroyWindow();
    }
}

TEST_F(DialogTest, QuitPassesThroughNestedLoops) {
    Probe outer(&host);
    INT_PTR innerResult = 0;
    // The inner dialog runs wholly within the outer one's callback. Its loop meets the quit first
    // and must leave it in place, or the outer DoModal would never return.
    outer.inLoop = [&](Probe& d) {
        Probe inner(&d);
        inner.inLoop = [](Probe&) { ::PostQuitMessage(3); };
        innerResult = inner.DoModal();
    };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    // The quit is still pending after both dialogs, with its code, for whatever loop runs below
    // them.
    EXPECT_TRUE(MessageLoop::Instance().QuitPending());
    EXPECT_EQ(MessageLoop::Instance().ExitCode(), 3);
    EXPECT_TRUE(host.IsWindowEnabled());
}

TEST_F(DialogTest, ADialogDestroyedByOthersEndsItsLoop) {
    Probe dlg(&host);
    // This goes past EndDialog, so no result was set. DoModal has to notice that its window is
    // gone and answer IDCANCEL.
    dlg.inLoop = [](Probe& d) { ::DestroyWindow(d.GetSafeHwnd()); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(host.IsWindowEnabled());
}

TEST_F(DialogTest, WithoutAParentTheMainWindowOwnsIt) {
    struct App : CWinApp {
        App() : CWinApp("widgets-test") {}
    };
    CWinApp* app = AfxGetApp();
    std::unique_ptr<App> own;
    // An application object may already exist in the process; one is made only if not, and `own`
    // keeps it until the test ends.
    if (!app) {
        own = std::make_unique<App>();
        app = own.get();
    }
    CWnd* previous = app->m_pMainWnd;
    app->m_pMainWnd = &host;
    Probe dlg(nullptr);
    HWND owner = nullptr;
    dlg.inLoop = [&](Probe& d) {
        // Read while the dialog is open, since the window no longer exists after DoModal.
        owner = ::GetWindow(d.GetSafeHwnd(), GW_OWNER);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(owner, host.GetSafeHwnd());
    // The application object can outlive this test, and `host` does not. The checks above are
    // EXPECTs, so a failed one still gets here.
    app->m_pMainWnd = previous;
}

TEST_F(DialogTest, EveryControlLooksRight) {
    Probe dlg(&host);
    ASSERT_TRUE(dlg.Create(kTemplateId, &host));
    dlg.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    dlg.CheckDlgButton(301, BST_CHECKED);
    dlg.CheckDlgButton(311, BST_CHECKED);
    CListCtrl list;
    // Attaches the object to the list window that the template made, so that it can be filled
    // through CListCtrl.
    ASSERT_TRUE(list.SubclassDlgItem(320, &dlg));
    list.InsertColumn(0, "Items", LVCFMT_LEFT, 120);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    for (const char* t : {"Mail", "Calendar", "Contacts", "Tasks", "Business Affairs", "Notes", "Folder List", "Shortcuts"})
        list.InsertItem(list.GetItemCount(), t);
    list.SetCheck(0, TRUE);
    list.SetCheck(2, TRUE);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dlg.GetDlgItem(310)->SetFocus();
    MoveTo(Center(dlg.GetDlgItem(1)->GetSafeHwnd()));  // hover on OK
    Pump();
    if (const char* dir = std::getenv("PELMORA_SCREENSHOT_DIR"))
        screen->SaveWindowScreenshot(dlg.GetSafeHwnd(), std::string(dir) + "/widgets-dialog.png");
    // The controls begin 8 units in from the left and the top, so this point shows the dialog's
    // own face.
    EXPECT_EQ(screen->Pixel(dlg.GetSafeHwnd(), POINT{2, 2}), WidgetTheme::DialogFace());
    // The list scrolls: eight rows do not fit its 80 units.
    EXPECT_LT(list.GetCountPerPage(), 8);
    // Detached while the dialog's window still exists and before `list` goes out of scope.
    list.UnsubclassWindow();
}

}  // namespace
