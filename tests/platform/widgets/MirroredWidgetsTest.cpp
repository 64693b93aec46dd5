// The standard controls, menus, tooltips and boxes in a right-to-left window, on the real
// window system: where they lie on the screen, what their pixels show and how the mouse
// and the keyboard reach them. Screenshots go to PELMORA_SCREENSHOT_DIR when it is set.

#include "platform/core/Accessibility.h"
#include "platform/core/AccessibleNode.h"
#include "platform/gfx/ThemePalette.h"
#include "platform/res/ResourceStore.h"
#include "platform/widgets/CDialog.h"
#include "platform/widgets/CListCtrl.h"
#include "platform/widgets/CMenu.h"
#include "platform/widgets/CToolTipCtrl.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/ListViewLayout.h"
#include "platform/widgets/MenuLayout.h"
#include "platform/widgets/PopupMenuWindow.h"
#include "platform/widgets/ToolTipControl.h"
#include "platform/widgets/WidgetTheme.h"
#include "support/SurfacePixels.h"
#include "WidgetFixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kTemplate = R"(dialog
caption "Mirrored"
size 200 120
font 8 "MS Shell Dlg"
style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT
control 300 Button "one" 8 8 60 10 WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON
control 301 Button "two" 8 20 60 10 WS_VISIBLE | BS_AUTORADIOBUTTON
control 310 Button "Box" 8 36 60 10 WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX
control 315 Button "Group" 4 50 70 40 WS_VISIBLE | BS_GROUPBOX
control 316 Static "Label" 8 62 60 8 WS_VISIBLE | SS_LEFT
control 320 SysListView32 "" 80 8 110 80 WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL
control 2 Button "Cancel" 140 100 50 14 WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON
control 1 Button "OK" 84 100 50 14 WS_VISIBLE | WS_TABSTOP
)";
constexpr int kTemplateId = 930;
const int kControlIds[] = {300, 301, 310, 315, 316, 320, 2, 1};

std::string ShotPath(const char* name) {
    const char* dir = std::getenv("PELMORA_SCREENSHOT_DIR");
    return dir ? std::string(dir) + "/" + name : std::string();
}

class MirroredTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        entries_[0] = ResourceEntry{kTemplateId, "DIALOG", reinterpret_cast<const BYTE*>(kTemplate), std::strlen(kTemplate)};
        registration_ = std::make_unique<ResourceRegistration>(entries_);
        ASSERT_TRUE(rtlHost.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                                     RECT{560, 100, 1000, 420}, nullptr, 0));
        Pump();
    }
    void TearDown() override {
        WidgetFixture::TearDown();
        registration_.reset();
    }

    // The pixel shown at a screen point, whatever window is there.
    COLORREF ScreenPixel(POINT p) const {
        gfx::SurfacePtr shot = screen->ScreenPicture();
        return pixels::Colour(shot.get(), p.x, p.y);
    }
    // How many pixels of the screen row `y` between columns [from, to) differ from `face`.
    int Marks(int y, int from, int to, COLORREF face) const {
        gfx::SurfacePtr shot = screen->ScreenPicture();
        int n = 0;
        for (int x = from; x < to; ++x) n += pixels::Colour(shot.get(), x, y) != face;
        return n;
    }
    // The same over the rows [top, bottom).
    int Marks(const RECT& r, COLORREF face) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) n += Marks(y, r.left, r.right, face);
        return n;
    }
    static RECT WindowRect(HWND h) {
        RECT r{};
        ::GetWindowRect(h, &r);
        return r;
    }
    static RECT ClientOnScreen(HWND h) {
        RECT r{};
        ::GetClientRect(h, &r);
        return StandardControls::ClientToScreen(h, r);
    }

    ResourceEntry entries_[1];
    std::unique_ptr<ResourceRegistration> registration_;
    HostWindow rtlHost;
};

TEST_F(MirroredTest, ADialogOfARightToLeftOwnerIsTheLeftToRightOneReflected) {
    CDialog ltr(kTemplateId, &host), rtl(kTemplateId, &rtlHost);
    ASSERT_TRUE(ltr.Create(kTemplateId, &host));
    ASSERT_TRUE(rtl.Create(kTemplateId, &rtlHost));
    EXPECT_FALSE(ltr.GetExStyle() & WS_EX_LAYOUTRTL);
    EXPECT_TRUE(rtl.GetExStyle() & WS_EX_LAYOUTRTL);
    const RECT ltrClient = ClientOnScreen(ltr.GetSafeHwnd()), rtlClient = ClientOnScreen(rtl.GetSafeHwnd());
    ASSERT_EQ(RectWidth(ltrClient), RectWidth(rtlClient));
    const int width = RectWidth(rtlClient);
    for (int id : kControlIds) {
        RECT a = WindowRect(ltr.GetDlgItem(id)->GetSafeHwnd()), b = WindowRect(rtl.GetDlgItem(id)->GetSafeHwnd());
        OffsetRect(&a, -ltrClient.left, -ltrClient.top);
        OffsetRect(&b, -rtlClient.left, -rtlClient.top);
        EXPECT_EQ(b, (RECT{width - a.right, a.top, width - a.left, a.bottom})) << "control " << id;
        EXPECT_TRUE(rtl.GetDlgItem(id)->GetExStyle() & WS_EX_LAYOUTRTL) << "control " << id;
    }
    // Tab walks the controls in the template's order either way.
    std::map<const char*, std::vector<int>> walked;
    for (auto [name, dlg] : {std::pair<const char*, CDialog*>{"ltr", &ltr}, {"rtl", &rtl}}) {
        dlg->ShowWindow(SW_SHOW);
        dlg->GetDlgItem(300)->SetFocus();
        for (int i = 0; i < 4; ++i) {
            Key(VK_TAB);
            CWnd* focus = CWnd::GetFocus();
            walked[name].push_back(focus ? focus->GetDlgCtrlID() : 0);
        }
        dlg->ShowWindow(SW_HIDE);
    }
    EXPECT_EQ(walked["ltr"], (std::vector<int>{310, 320, 2, 1}));
    EXPECT_EQ(walked["rtl"], walked["ltr"]);
    // Without an owner the application's default layout decides.
    DWORD before = LAYOUT_LTR;
    ::GetProcessDefaultLayout(&before);
    ::SetProcessDefaultLayout(LAYOUT_RTL);
    CDialog alone;
    const BOOL made = alone.Create(kTemplateId);
    ::SetProcessDefaultLayout(before);
    ASSERT_TRUE(made);
    EXPECT_EQ(alone.GetOwner(), nullptr);
    EXPECT_TRUE(alone.GetExStyle() & WS_EX_LAYOUTRTL);
    EXPECT_TRUE(alone.GetDlgItem(310)->GetExStyle() & WS_EX_LAYOUTRTL);
}

class MirroredListTest : public MirroredTest {
protected:
    void SetUp() override {
        MirroredTest::SetUp();
        HWND h = ::CreateWindowEx(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 20, 20, 240, 120,
                                  rtlHost.GetSafeHwnd(), nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(list.Attach(h));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
        list.InsertColumn(1, "Size", LVCFMT_LEFT, 50);
        for (int i = 0; i < 12; ++i) list.InsertItem(i, ("Row " + std::to_string(i)).c_str());
        Pump();
        on = WindowRect(h);
        layout.emplace(RECT{0, 0, RectWidth(on), RectHeight(on)}, ListViewLayout::Measures{}, 12);
        ASSERT_TRUE(layout->HasScrollBar());
        headerY = on.top + 6;
    }
    void TearDown() override {
        list.Detach();
        MirroredTest::TearDown();
    }
    CListCtrl list;
    RECT on{};
    std::optional<ListViewLayout> layout;
    int headerY = 0;
};

TEST_F(MirroredListTest, ItsScrollBarAndDividersAreWhereTheyShow) {
    // The down arrow at the bottom of the left edge scrolls.
    Click(POINT{on.left + WidgetTheme::kScrollBarWidth / 2, on.bottom - 4});
    EXPECT_EQ(list.GetTopIndex(), 1);
    // The first divider 90 pixels from the right edge: dragged to the left, the first
    // column widens.
    Press(POINT{on.right - 91, headerY});
    MoveTo(POINT{on.right - 111, headerY});
    Release(POINT{on.right - 121, headerY});
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.GetColumnWidth(1), 50);
    // A reader finds the first row's cells from the right: the first one at the right edge.
    AccessibleNode* table = Accessibility::NodeOf(list.GetSafeHwnd());
    ASSERT_NE(table, nullptr);
    AccessibleNode* row = nullptr;
    for (AccessibleNode* child : table->Children())
        if (!row && child->Role() == AccessibleRole::TableRow) row = child;
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Children().size(), 2u);
    EXPECT_EQ(row->Children()[0]->ScreenRect().right, on.right);
    EXPECT_EQ(row->Children()[0]->ScreenRect().left, on.right - 120);
    EXPECT_EQ(row->Children()[1]->ScreenRect().right, on.right - 120);
}

class MirroredMenuTest : public MirroredTest {
protected:
    void SetUp() override {
        MirroredTest::SetUp();
        ASSERT_TRUE(menu.CreatePopupMenu());
        CMenu more;
        ASSERT_TRUE(more.CreatePopupMenu());
        more.AppendMenu(MF_STRING, 601, "Deep one");
        menu.AppendMenu(MF_STRING | MF_CHECKED, 501, "Show more\tCtrl+M");
        menu.AppendMenu(MF_STRING, 502, "Show less");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more.Detach()), "More");
    }
    void TearDown() override {
        menu.DestroyMenu();
        MirroredTest::TearDown();
    }
    static void Queue(UINT vk) {
        WindowSystem::Instance().KeyChanged(vk, true, false);
        WindowSystem::Instance().KeyChanged(vk, false, false);
    }
    // Tracks the menu, runs `inside` once the open menu has been painted, then dismisses it.
    void Track(UINT flags, POINT at, CWnd* owner, const std::function<void(PopupMenuWindow&)>& inside) {
        bool done = false;
        screen->SetIdleHandler([&] {
            PopupMenuWindow* m = PopupMenuWindow::Current();
            if (done || !m) return;
            done = true;
            inside(*m);
            screen->Key(VK_ESCAPE);
        });
        menu.TrackPopupMenu(flags, at.x, at.y, owner);
        screen->SetIdleHandler(nullptr);
        EXPECT_TRUE(done);
    }
    CMenu menu;
};

TEST_F(MirroredMenuTest, OpenedAtAPointItEndsThereAndStaysOnTheScreen) {
    const RECT screenRect = StandardControls::ScreenRect();
    struct Case {
        const char* what;
        UINT flags;
        bool rtlOwner;
        POINT at;
        int left, right;  // expected edges; kAny: not checked
    };
    constexpr int kAny = 0;
    const Case cases[] = {
        {"an RTL owner: the right edge at x", TPM_LEFTALIGN, true, {600, 200}, kAny, 600},
        {"TPM_LAYOUTRTL does the same for an LTR owner", TPM_LEFTALIGN | TPM_LAYOUTRTL, false, {600, 200}, kAny, 600},
        {"right-aligned in RTL: the left edge at x", TPM_RIGHTALIGN, true, {600, 200}, 600, kAny},
        {"no room at the left: flipped to the right of x", TPM_LEFTALIGN, true, {30, 200}, 30, kAny},
        {"left to right unchanged", TPM_LEFTALIGN, false, {600, 200}, 600, kAny},
    };
    for (const Case& c : cases) {
        RECT seen{};
        bool mirrored = false;
        Track(c.flags, c.at, c.rtlOwner ? static_cast<CWnd*>(&rtlHost) : &host, [&](PopupMenuWindow& m) {
            m.GetWindowRect(&seen);
            mirrored = (m.GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        });
        ASSERT_FALSE(IsRectEmpty(&seen)) << c.what;
        if (c.left != kAny) {
            EXPECT_EQ(seen.left, c.left) << c.what;
        }
        if (c.right != kAny) {
            EXPECT_EQ(seen.right, c.right) << c.what;
        }
        EXPECT_GE(seen.left, screenRect.left) << c.what;
        EXPECT_EQ(mirrored, c.rtlOwner || (c.flags & TPM_LAYOUTRTL)) << c.what;
    }
}

TEST_F(MirroredMenuTest, ItsSubmenuOpensToTheLeftWithLeftAndClosesWithRight) {
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        int chosen;
    };
    const Case cases[] = {
        {"Left opens the submenu at its first entry", {VK_UP, VK_LEFT, VK_RETURN}, 601},
        {"Right closes it again", {VK_UP, VK_LEFT, VK_RIGHT, VK_UP, VK_RETURN}, 502},
        {"Right opens nothing", {VK_UP, VK_RIGHT, VK_UP, VK_RETURN}, 502},
    };
    for (const Case& c : cases) {
        for (UINT vk : c.keys) Queue(vk);
        const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 500, 200, &rtlHost));
        EXPECT_EQ(chosen, static_cast<UINT>(c.chosen)) << c.what;
    }
    // The submenu lies left of its parent, its top level with its entry.
    RECT outer{}, inner{};
    rtlHost.onApp = [&] {
        PopupMenuWindow* m = PopupMenuWindow::Current();
        m->GetWindowRect(&outer);
        Queue(VK_UP);
        Queue(VK_LEFT);
    };
    rtlHost.PostMessage(WM_APP);
    screen->SetIdleHandler([&] {
        PopupMenuWindow* child = PopupMenuWindow::Current();
        if (!child || IsRectEmpty(&outer) || !IsRectEmpty(&inner)) return;
        child->GetWindowRect(&inner);
        if (std::string path = ShotPath("widgets-menu-rtl.png"); !path.empty()) screen->SaveScreenshot(path);
        screen->Key(VK_ESCAPE);
        screen->Key(VK_ESCAPE);
    });
    menu.TrackPopupMenu(0, 500, 200, &rtlHost);
    screen->SetIdleHandler(nullptr);
    rtlHost.onApp = nullptr;
    ASSERT_FALSE(IsRectEmpty(&inner));
    EXPECT_EQ(inner.right, outer.left + PopupPlacement::kSubmenuOverlap);
}

TEST_F(MirroredTest, AToolTipOfARightToLeftToolLiesLeftOfTheCursor) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&rtlHost, TTS_ALWAYSTIP));
    RECT tool{0, 0, 200, 100};
    ASSERT_TRUE(tip.AddTool(&rtlHost, "Folder List", &tool, 1));
    const POINT cursor = ToScreen(rtlHost.GetSafeHwnd(), POINT{50, 50});
    MSG msg{};
    msg.hwnd = rtlHost.GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(50, 50);
    MoveTo(cursor);
    tip.RelayEvent(&msg);
    screen->Advance(600);
    ASSERT_STREQ(ToolTipControl::Find(tip.GetSafeHwnd())->GetShownText(), "Folder List");
    const RECT at = WindowRect(tip.GetSafeHwnd());
    EXPECT_EQ(at.right, cursor.x + 1);
    EXPECT_GT(at.top, cursor.y);
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_LAYOUTRTL);
}

}  // namespace
