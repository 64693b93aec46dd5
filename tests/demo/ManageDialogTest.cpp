// The "Item's state" dialog end to end: opened from the popup menu of the running
// program, used with clicks and keys, and judged by what reaches the control.

#include "tests/demo/DemoHarness.h"

#include <cstdlib>

namespace {

using namespace demo_ids;
using Lines = std::vector<std::string>;

class ManageDialogTest : public DemoTest {
protected:
    // Opens the dialog through the popup menu's third command; two steps.
    std::vector<Step> Open() { return ChooseFromMenu(2); }

    static ManageDialog& Open_() {
        ManageDialog* d = OpenManageDialog();
        if (!d) {
            // Every later call would need it: stop here rather than fail on a null object.
            ADD_FAILURE() << "the Item's state dialog is not open";
            std::abort();
        }
        return *d;
    }
    // "text" for each row, "[x]" when ticked, "*" when selected.
    static Lines Rows() {
        CListCtrl& list = Open_().GetList();
        Lines out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemText(i, 0) + (list.GetCheck(i) ? " [x]" : " [ ]") +
                          (list.GetItemState(i, LVIS_SELECTED) ? " *" : ""));
        return out;
    }
    // Clicks row `index` (away from its check box), which selects it and gives it the focus.
    void ClickRow(int index) {
        CListCtrl& list = Open_().GetList();
        RECT r{};
        ASSERT_TRUE(list.GetItemRect(index, &r, 0));
        screen->Click(OnScreen(list.GetSafeHwnd(), POINT{r.right - 8, (r.top + r.bottom) / 2}));
    }
    void Press(int button) { ClickControl(button, &Open_()); }
    // The control's order with "(hidden)" marks.
    static Lines Order() {
        Lines out;
        for (int i = 0; i < Ctrl().GetItemCount(); ++i) {
            Item* item = Ctrl().GetItem(static_cast<unsigned>(i));
            out.push_back(Ctrl().GetItemText(item) + (item->visible ? "" : " (hidden)"));
        }
        return out;
    }
    static Lines InitialOrder() {
        return {"Mail", "Calendar", "Contacts", "Tasks", "Business Affairs", "Notes", "Folder List", "Shortcuts"};
    }
};

TEST_F(ManageDialogTest, ListsEveryItemTickedWithTheSelectedRowSelected) {
    Run(Join({
        Open(),
        {[&] {
            ManageDialog& d = Open_();
            EXPECT_EQ(d.GetWindowTextString(), "Item's state");
            EXPECT_EQ(Rows(), (Lines{"Mail [x] *", "Calendar [x]", "Contacts [x]", "Tasks [x]",
                                     "Business Affairs [x]", "Notes [x]", "Folder List [x]", "Shortcuts [x]"}));
            // Rows carry their item, and the small pictures (none for Business Affairs).
            CListCtrl& list = d.GetList();
            for (int i = 0; i < list.GetItemCount(); ++i) {
                EXPECT_EQ(reinterpret_cast<Item*>(list.GetItemData(i)), Ctrl().GetItem(static_cast<unsigned>(i)));
                LVITEM image{};
                image.mask = LVIF_IMAGE;
                image.iItem = i;
                ASSERT_TRUE(list.GetItem(&image));
                EXPECT_EQ(image.iImage, Ctrl().GetItem(static_cast<unsigned>(i))->imageSmall);
            }
            EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES |
                                                                 LVS_EX_FULLROWSELECT));
            ASSERT_NE(list.GetImageList(LVSIL_SMALL), nullptr);
            EXPECT_EQ(list.GetImageList(LVSIL_SMALL)->GetImageCount(), 7);
            // The main dialog waits, disabled, underneath.
            EXPECT_FALSE(MainDialog()->IsWindowEnabled());
            screen->SaveScreenshot(profile / "items-state.png");
            Press(IDCANCEL);
        }},
    }));
}

TEST_F(ManageDialogTest, UpAndDownMoveTheSelectedRowAndStopAtTheEnds) {
    Run(Join({
        Open(),
        {[&] { Press(kUp); }, // Mail is first: nothing
         [&] {
             EXPECT_EQ(Rows().front(), "Mail [x] *");
             Press(kDown);
         },
         [&] {
             EXPECT_EQ(Rows()[0], "Calendar [x]");
             EXPECT_EQ(Rows()[1], "Mail [x] *");
             ClickRow(7);
         },
         [&] { Press(kDown); }, // the last row: nothing
         [&] {
             EXPECT_EQ(Rows()[7], "Shortcuts [x] *");
             Press(kUp);
         },
         [&] {
             EXPECT_EQ(Rows(), (Lines{"Calendar [x]", "Mail [x]", "Contacts [x]", "Tasks [x]",
                                      "Business Affairs [x]", "Notes [x]", "Shortcuts [x] *", "Folder List [x]"}));
             Press(IDCANCEL);
         }},
    }));
    // Cancel: the control never heard of it.
    Run({[&] { EXPECT_EQ(Order(), InitialOrder()); }});
}

TEST_F(ManageDialogTest, ResetBringsBackTheControlsState) {
    Lines before;
    Run(Join({
        Open(),
        {[&] {
             before = Rows();
             Press(kDown);
         },
         [&] { ClickRow(4); },
         [&] { screen->Key(VK_SPACE); }, // untick Business Affairs
         [&] {
             EXPECT_EQ(Rows()[4], "Business Affairs [ ] *");
             EXPECT_NE(Rows(), before);
             Press(kReset);
         },
         [&] {
             EXPECT_EQ(Rows(), before);
             Press(IDOK);
         },
         [&] { EXPECT_EQ(Order(), InitialOrder()); }},
    }));
}

// "Shortcuts" moved to the top while it is a button makes every item a button.
TEST_F(ManageDialogTest, AButtonMovedToTheTopTakesEveryItemAfterIt) {
    std::vector<Step> steps = Join({Open(), {[&] { ClickRow(7); }}});
    for (int i = 0; i < 7; ++i)
        steps.push_back([&] { Press(kUp); });
    steps.push_back([&] {
        EXPECT_EQ(Rows().front(), "Shortcuts [x] *");
        Press(IDOK);
    });
    steps.push_back([&] {
        EXPECT_EQ(Order().front(), "Shortcuts");
        EXPECT_EQ(Ctrl().GetStripeCount(), 0);
        EXPECT_EQ(Ctrl().GetButtonCount(), 8);
        EXPECT_EQ(SelectedText(), "Mail");
    });
    Run(steps);
}

TEST_F(ManageDialogTest, HidingTheSelectedItemSelectsTheNextWithoutAsking) {
    Run(Join({
        Open(),
        {[&] { ClickRow(0); },
         [&] { screen->Key(VK_SPACE); },
         [&] {
             EXPECT_EQ(Rows()[0], "Mail [ ] *");
             Press(IDOK);
         },
         [&] {
             EXPECT_FALSE(ItemNamed("Mail")->visible);
             // Calendar is the first visible item that is not disabled; CanSelect, which
             // refuses it with a box, is not asked.
             EXPECT_EQ(SelectedText(), "Calendar");
             EXPECT_TRUE(MessageBoxLog::Records().empty());
         }},
        // Hidden items stay listed, unticked, in their place.
        Open(),
        {[&] {
             EXPECT_EQ(Rows()[0], "Mail [ ]");
             EXPECT_EQ(Rows()[1], "Calendar [x] *");
             ClickRow(0);
         },
         // ... and can be ticked and moved like the others.
         [&] { screen->Key(VK_SPACE); },
         [&] { Press(kDown); },
         [&] {
             EXPECT_EQ(Rows()[1], "Mail [x] *");
             Press(IDOK);
         },
         [&] {
             EXPECT_TRUE(ItemNamed("Mail")->visible);
             EXPECT_EQ(Ctrl().GetItemIndex(ItemNamed("Mail")), 1);
             EXPECT_EQ(SelectedText(), "Calendar");
         }},
    }));
}

// The window that had the keyboard before the dialog is hidden by it: the keyboard goes
// to the main dialog's first tab stop, not to the dialog's own window, which shows no focus.
TEST_F(ManageDialogTest, HidingTheItemWhoseWindowHadTheKeyboardGivesItToTheFirstTabStop) {
    HWND mailList = nullptr;
    Run(Join({
        {[&] {
            mailList = ItemNamed("Mail")->wnd;
            RECT r{};
            ::GetWindowRect(mailList, &r);
            screen->Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        },
         [&] { ASSERT_EQ(::GetFocus(), mailList); }},
        Open(),
        {[&] { ClickRow(0); },
         [&] { screen->Key(VK_SPACE); },
         [&] { Press(IDOK); },
         [&] {
             ASSERT_FALSE(::IsWindowVisible(mailList));
             const HWND focus = ::GetFocus();
             // The first tab stop: the style group at its checked button.
             EXPECT_EQ(::GetDlgCtrlID(focus), kStyle2);
             EXPECT_TRUE(focus && ::IsWindowVisible(focus) && ::IsChild(MainDialog()->GetSafeHwnd(), focus));
         }},
    }));
}

TEST_F(ManageDialogTest, HidingEveryItemLeavesNoSelectionAndNoSelectedRow) {
    std::vector<Step> steps = Open();
    for (int i = 0; i < 8; ++i) {
        steps.push_back([this, i] { ClickRow(i); });
        steps.push_back([&] { screen->Key(VK_SPACE); });
    }
    steps.push_back([&] { Press(IDOK); });
    steps.push_back([&] {
        for (const std::string& line : Order())
            EXPECT_NE(line.find("(hidden)"), std::string::npos) << line;
        EXPECT_EQ(Ctrl().GetSelected(), nullptr);
    });
    const std::vector<Step> reopen = Open();
    steps.insert(steps.end(), reopen.begin(), reopen.end());
    steps.push_back([&] {
        EXPECT_EQ(Open_().GetList().GetNextItem(-1, LVNI_SELECTED), -1);
        EXPECT_EQ(Open_().GetList().GetSelectedCount(), 0u);
        Press(IDCANCEL);
    });
    Run(steps);
}

} // namespace
