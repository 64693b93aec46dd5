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

TEST_F(MirroredTest, CheckBoxesRadiosCaptionsAndTextsStartAtTheRight) {
    CDialog dlg(kTemplateId, &rtlHost);
    ASSERT_TRUE(dlg.Create(kTemplateId, &rtlHost));
    dlg.SetWindowPos(nullptr, 600, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    dlg.CheckDlgButton(310, BST_CHECKED);
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(320, &dlg));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
    list.InsertColumn(1, "Size", LVCFMT_LEFT, 50);
    for (const char* t : {"Mail", "Calendar", "Contacts", "Tasks", "Notes", "Journal", "Folder List", "Shortcuts"})
        list.InsertItem(list.GetItemCount(), t);
    dlg.GetDlgItem(1)->SetFocus();
    Pump();
    if (std::string path = ShotPath("widgets-dialog-rtl.png"); !path.empty())
        screen->SaveWindowScreenshot(dlg.GetSafeHwnd(), path);

    const COLORREF face = WidgetTheme::DialogFace();
    const int box = WidgetTheme::kCheckSize;
    // The check box's box at its right end, filled while checked; a click on it unchecks it.
    HWND check = dlg.GetDlgItem(310)->GetSafeHwnd();
    const RECT c = WindowRect(check);
    const int boxTop = c.top + (RectHeight(c) - box) / 2;
    const POINT inBox{c.right - 3, boxTop + box - 3};
    EXPECT_EQ(ScreenPixel(inBox), WidgetTheme::Accent());
    EXPECT_EQ(Marks(RECT{c.left, c.top, c.left + 12, c.bottom}, face), 0) << "the text's far end is clear";
    EXPECT_GT(Marks(RECT{c.right - box - 40, c.top, c.right - box - 2, c.bottom}, face), 0) << "text left of the box";
    Click(POINT{c.right - box / 2, boxTop + box / 2});
    EXPECT_EQ(dlg.IsDlgButtonChecked(310), static_cast<UINT>(BST_UNCHECKED));
    MoveTo(POINT{5, 5});  // the hover look goes with the mouse
    screen->Advance(100);
    EXPECT_EQ(ScreenPixel(inBox), WidgetTheme::Window());
    // The radio button's ring at the right as well.
    const RECT r = WindowRect(dlg.GetDlgItem(300)->GetSafeHwnd());
    EXPECT_GT(Marks(RECT{r.right - box, r.top, r.right, r.bottom}, face), 0);
    EXPECT_EQ(Marks(RECT{r.left, r.top, r.left + box, r.bottom}, face), 0);
    // The group box's caption breaks its top line near the right corner.
    const RECT g = WindowRect(dlg.GetDlgItem(315)->GetSafeHwnd());
    int line = g.top;
    while (line < g.bottom && ScreenPixel(POINT{g.left, line}) == face) ++line;
    EXPECT_GT(Marks(RECT{g.right - 40, g.top, g.right - 8, line + 4}, face), 0) << "caption at the right";
    EXPECT_EQ(Marks(line, g.left + 2, g.left + 30, face), 28) << "unbroken line at the left";
    // A left-aligned static text reads from the right.
    const RECT s = WindowRect(dlg.GetDlgItem(316)->GetSafeHwnd());
    EXPECT_GT(Marks(RECT{s.right - 20, s.top, s.right, s.bottom}, face), 0);
    EXPECT_EQ(Marks(RECT{s.left, s.top, s.left + 20, s.bottom}, face), 0);
    // A push button's text stays centred: as much of it left of the middle as right.
    const RECT ok = WindowRect(dlg.GetDlgItem(2)->GetSafeHwnd());
    const int mid = (ok.left + ok.right) / 2;
    const RECT inner{ok.left + 4, ok.top + 4, ok.right - 4, ok.bottom - 4};
    const COLORREF buttonFace = WidgetTheme::Face(WidgetTheme::Look::Normal);
    EXPECT_NEAR(Marks(RECT{inner.left, inner.top, mid, inner.bottom}, buttonFace),
                Marks(RECT{mid, inner.top, inner.right, inner.bottom}, buttonFace), 12);
    list.UnsubclassWindow();
}

// A list of two columns (90 and 50) and twelve rows, more than fit, in the mirrored host.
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

TEST_F(MirroredListTest, ItsColumnsScrollAcrossFromTheRight) {
    list.SetColumnWidth(0, 200);  // 250 in all: wider than the rows
    Pump();
    const int bar = WidgetTheme::kScrollBarWidth;
    const int y = on.bottom - bar / 2;
    // At the start the first divider lies 200 pixels from the right edge, and the bar's
    // thumb sits at its right end.
    EXPECT_EQ(ScreenPixel(POINT{on.right - 200, headerY}), WidgetTheme::GridLine());
    const COLORREF thumb = ThemePalette::Current().scrollThumb[0];
    EXPECT_EQ(ScreenPixel(POINT{on.right - bar - 4, y}), thumb);
    EXPECT_NE(ScreenPixel(POINT{on.left + 2 * bar + 4, y}), thumb);
    if (std::string path = ShotPath("widgets-list-scrolled-rtl.png"); !path.empty()) screen->SaveScreenshot(path);
    // The arrow at the bar's left end (right of the corner under the vertical bar) moves
    // the columns towards their end: the content goes right.
    Click(POINT{on.left + bar + 4, y});
    RECT r{};
    list.GetItemRect(0, &r, LVIR_BOUNDS);
    EXPECT_EQ(r.left, -16);
    EXPECT_EQ(ScreenPixel(POINT{on.right - 184, headerY}), WidgetTheme::GridLine());
    // The arrow at the right end brings them back.
    Click(POINT{on.right - 4, y});
    list.GetItemRect(0, &r, LVIR_BOUNDS);
    EXPECT_EQ(r.left, 0);
    // So do the keys, the way they point: Left towards the columns' end, Right back.
    for (auto [key, expected] : {std::pair{VK_LEFT, -16}, {VK_RIGHT, 0}}) {
        Key(key);
        list.GetItemRect(0, &r, LVIR_BOUNDS);
        EXPECT_EQ(r.left, expected) << key;
    }
}

TEST_F(MirroredListTest, ItsFirstColumnShowsAtTheRightAndItsScrollBarAtTheLeft) {
    if (std::string path = ShotPath("widgets-list-rtl.png"); !path.empty()) screen->SaveScreenshot(path);
    const COLORREF window = WidgetTheme::Window();
    const int headerHeight = layout->HeaderHeight(), rowY = on.top + headerHeight + 3;
    // The dividers after the first column (90) and the second (140) at those distances
    // from the right edge.
    EXPECT_EQ(ScreenPixel(POINT{on.right - 90, headerY}), WidgetTheme::GridLine());
    EXPECT_EQ(ScreenPixel(POINT{on.right - 140, headerY}), WidgetTheme::GridLine());
    EXPECT_NE(ScreenPixel(POINT{on.left + 89, headerY}), WidgetTheme::GridLine());
    // "Name" and the first row's text read from the right of the first column.
    EXPECT_GT(Marks(RECT{on.right - 40, on.top, on.right - 4, on.top + headerHeight}, window), 0);
    EXPECT_EQ(Marks(RECT{on.right - 88, on.top, on.right - 60, on.top + headerHeight - 1}, window), 0);
    EXPECT_GT(Marks(RECT{on.right - 40, rowY, on.right - 4, rowY + layout->RowHeight() - 4}, window), 0);
    // The scroll bar along the left edge; the rows reach the right edge.
    const COLORREF track = ThemePalette::Current().scrollTrack;
    EXPECT_EQ(ScreenPixel(POINT{on.left + 1, on.top + RectHeight(on) / 2}), track);
    EXPECT_EQ(ScreenPixel(POINT{on.right - 2, on.top + RectHeight(on) - 4}), window);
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

    // By mouse: resting on "More" opens the submenu on the left; a click there chooses.
    bool hovered = false, clicked = false;
    screen->SetIdleHandler([&] {
        PopupMenuWindow* m = PopupMenuWindow::Current();
        if (!m) return;
        RECT r{};
        m->GetWindowRect(&r);
        if (!hovered) {
            hovered = true;
            screen->MoveMouse(POINT{r.right - 30, r.bottom - 10});  // the last entry, "More"
        } else if (!clicked && r.right <= outer.left + PopupPlacement::kSubmenuOverlap) {
            clicked = true;
            screen->Click(POINT{r.right - 30, r.top + 10});  // "Deep one"
        }
    });
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 500, 200, &rtlHost));
    screen->SetIdleHandler(nullptr);
    EXPECT_EQ(chosen, 601u);
}

TEST_F(MirroredMenuTest, ItsTextsAreRightAlignedWithShortcutsCheckMarksAndArrowsMirrored) {
    Track(0, POINT{700, 200}, &rtlHost, [&](PopupMenuWindow& m) {
        const RECT on = WindowRect(m.GetSafeHwnd());
        const COLORREF face = WidgetTheme::MenuFace();
        // Entry 0 ("Show more", checked, Ctrl+M), entry 3 ("More", a popup); the entries lie
        // kFrame + kPadding in from each side.
        const int inset = MenuLayout::kFrame + MenuLayout::kPadding;
        const int rowH = (RectHeight(on) - 2 * inset - MenuLayout::kSeparatorHeight) / 3;
        const RECT first{on.left + inset, on.top + inset, on.right - inset, on.top + inset + rowH};
        const RECT popup{first.left, first.top + 2 * rowH + MenuLayout::kSeparatorHeight, first.right,
                         first.top + 3 * rowH + MenuLayout::kSeparatorHeight};
        // The check mark in the gutter at the right.
        EXPECT_GT(Marks(RECT{first.right - MenuLayout::kGutter, first.top, first.right, first.bottom}, face), 0);
        EXPECT_EQ(Marks(RECT{first.left, first.top, first.left + MenuLayout::kArrowRoom, first.bottom}, face), 0);
        // "Show more" ends at the gutter; "Ctrl+M" starts after the arrows' room at the left.
        EXPECT_GT(Marks(RECT{first.right - MenuLayout::kGutter - 12, first.top, first.right - MenuLayout::kGutter,
                             first.bottom}, face), 0);
        EXPECT_GT(Marks(RECT{first.left + MenuLayout::kArrowRoom, first.top, first.left + MenuLayout::kArrowRoom + 12,
                             first.bottom}, face), 0);
        // The popup's arrow at the left, its point towards the left edge: one pixel high
        // at its leftmost column, seven at its rightmost.
        gfx::SurfacePtr shot = screen->ScreenPicture();
        int leftmost = -1, rightmost = -1;
        auto height = [&](int x) {
            int n = 0;
            for (int y = popup.top; y < popup.bottom; ++y) n += pixels::Colour(shot.get(), x, y) != face;
            return n;
        };
        for (int x = popup.left; x < popup.left + MenuLayout::kArrowRoom; ++x)
            if (height(x) > 0) {
                if (leftmost < 0) leftmost = x;
                rightmost = x;
            }
        ASSERT_GE(leftmost, 0);
        EXPECT_EQ(height(leftmost), 1);
        EXPECT_EQ(height(rightmost), 7);
    });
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

TEST_F(MirroredTest, AMessageBoxOfARightToLeftOwnerIsMirrored) {
    RECT ok{}, cancel{}, text{}, box{};
    bool mirrored = false, seen = false;
    int textAtRight = 0, textAtLeft = 0;
    // Once the box is up and painted its loop waits: measure it then and click OK.
    screen->SetIdleHandler([&] {
        HWND h = nullptr;
        for (HWND w = ::GetWindow(rtlHost.GetSafeHwnd(), GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
            if (::GetWindow(w, GW_OWNER) == rtlHost.GetSafeHwnd() && ::IsWindowVisible(w)) h = w;
        if (!h || seen) return;
        seen = true;
        mirrored = StandardControls::IsRightToLeft(h);
        box = WindowRect(h);
        ok = WindowRect(::GetDlgItem(h, IDOK));
        cancel = WindowRect(::GetDlgItem(h, IDCANCEL));
        text = WindowRect(::GetDlgItem(h, 0xFFFF));
        textAtRight = Marks(RECT{text.right - 30, text.top, text.right, text.bottom}, WidgetTheme::DialogFace());
        textAtLeft = Marks(RECT{text.left, text.top, text.left + 30, text.bottom}, WidgetTheme::DialogFace());
        if (std::string path = ShotPath("widgets-messagebox-rtl.png"); !path.empty()) screen->SaveWindowScreenshot(h, path);
        screen->Click(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    });
    // A long caption makes the box wider than its text.
    EXPECT_EQ(rtlHost.MessageBox("Saved.", "The navigation pane's own long caption", MB_OKCANCEL), IDOK);
    screen->SetIdleHandler(nullptr);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(mirrored);
    // OK first from the right: at the right of Cancel, the pair at the box's left.
    EXPECT_GT(ok.left, cancel.right);
    EXPECT_LT(cancel.left - box.left, box.right - ok.right);
    EXPECT_GT(textAtRight, 0);
    EXPECT_EQ(textAtLeft, 0);
}

}  // namespace
