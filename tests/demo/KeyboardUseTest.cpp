// The demonstration program without a mouse: the tab order, Ctrl+1 ... Ctrl+8, the pane's
// keys with the owner's message boxes and menu, mnemonics from anywhere, and the "Item's
// state" dialog's rows from the keyboard.

#include "tests/demo/DemoHarness.h"

namespace {

using namespace demo_ids;
using Lines = std::vector<std::string>;

// Drives the demo program by key presses alone and checks where the focus, the selection, the
// splitter, the menu and the message boxes end up. Each test hands Run a list of steps: one step
// sends keys, and a later one checks the result and sends the next keys, so the order of steps is
// part of each test. The fixture turns focus into readable names and answers message boxes in a
// step of their own. Two tests compare the complete list of box texts after Run, so an unexpected
// extra box fails them too.
class KeyboardUseTest : public DemoTest {
protected:
    // The modifier is released before returning, so a plain Key() later in the same step goes out
    // without it.
    void KeyWith(UINT modifier, UINT vk) {
        screen->KeyDown(modifier);
        screen->Key(vk);
        screen->KeyUp(modifier);
    }
    // What has the focus: "pane", "list of ITEM", or the option control's id.
    static std::string FocusName() {
        // Item texts are used raw, so a mnemonic's ampersand shows up in the name, as in "list of
        // &Folder List".
        const HWND f = ::GetFocus();
        if (f == Ctrl().GetSafeHwnd()) return "pane";
        for (int i = 0; i < Ctrl().GetItemCount(); ++i) {
            Item* item = Ctrl().GetItem(static_cast<unsigned>(i));
            if (item->wnd == f) return "list of " + Ctrl().GetItemText(item);
        }
        return std::to_string(::GetDlgCtrlID(f));
    }
    // The menu button is tested first because it is not an item; an element that is neither gives
    // "none".
    static std::string FocusElementName() {
        const PelmoraTabCtrl::HitResult e = Ctrl().GetFocusElement();
        if (e == PelmoraTabCtrl::HitMenuButton) return "menu";
        return e.GetItem() ? Ctrl().GetItemText(e.GetItem()) : "none";
    }
    // A message box is open: record it and answer it with Enter.
    Step AnswerBox() {
        // The checks run when the step runs, not when the list is built. Without a record the
        // ASSERT leaves the step before back() touches an empty list, and no Enter is sent. An
        // answer of 0 marks a box still open.
        return [this] {
            ASSERT_FALSE(MessageBoxLog::Records().empty()) << "no message box";
            EXPECT_EQ(MessageBoxLog::Records().back().answer, 0) << "not open";
            screen->Key(VK_RETURN);
        };
    }
};

TEST_F(KeyboardUseTest, TabGoesThroughTheOptionsThenThePaneThenTheSelectedWindow) {
    Lines order;
    std::vector<Step> steps;
    for (int i = 0; i < 11; ++i)
        steps.push_back([&] {
            // The name is taken before Tab is pressed, so the first entry is the starting focus
            // and the eleventh Tab should lead back to it.
            order.push_back(FocusName());
            screen->Key(VK_TAB);
        });
    steps.push_back([&] {
        // The radio groups at their checked buttons, the check boxes but the disabled one;
        // the program starts on the first check box.
        EXPECT_EQ(order, (Lines{"313", "314", "315", "316", "317", "pane", "list of Mail", "301", "305", "307", "311"}));
        EXPECT_EQ(FocusName(), "313") << "and round again";
        // Going backwards from the first stop must reach the last one, 311.
        KeyWith(VK_SHIFT, VK_TAB);
    });
    steps.push_back([&] { EXPECT_EQ(FocusName(), "311"); });
    Run(steps);
}

TEST_F(KeyboardUseTest, CtrlDigitSelectsTheNthVisibleItemAsAClickWould) {
    Run({
        [&] { KeyWith(VK_CONTROL, '2'); }, // Calendar: refused with a box
        AnswerBox(),
        [&] {
            EXPECT_EQ(SelectedText(), "Mail");
            KeyWith(VK_CONTROL, '3'); // Contacts: disabled, nothing
        },
        [&] {
            EXPECT_EQ(SelectedText(), "Mail");
            // Numbers count visible items, disabled ones included: with Tasks hidden, Mail,
            // Calendar and Contacts are 1 to 3 and Business Affairs moves from 5 to 4.
            ItemNamed("Tasks")->visible = false;
            Ctrl().Update();
            KeyWith(VK_CONTROL, '4'); // with Tasks hidden the fourth visible item is Business Affairs
        },
        [&] {
            EXPECT_EQ(SelectedText(), "Business Affairs");
            EXPECT_EQ(FocusName(), "list of Business Affairs");
            KeyWith(VK_CONTROL, '8'); // only seven are visible
            screen->Key('8');         // and without Ctrl a digit is no shortcut
        },
        [&] {
            // One check covers both keys of the step before: neither Ctrl+8 nor the plain 8 may
            // change the selection.
            EXPECT_EQ(SelectedText(), "Business Affairs");
            KeyWith(VK_CONTROL, '7');
        },
        [&] { EXPECT_EQ(SelectedText(), "Shortcuts"); },
    });
    // Only Calendar's refusal raises a box; disabled Contacts and the unused number 8 stay silent.
    EXPECT_EQ(MessageTexts(), (Lines{"PelmoraTabCtrl::Ability: You can not select this item."}));
}

TEST_F(KeyboardUseTest, ThePaneSelectsMovesTheSplitterAndOpensTheMenuFromTheKeyboard) {
    Run({
        [&] { Ctrl().SetFocus(); },
        [&] {
            screen->Key(VK_DOWN); // Calendar
            screen->Key(VK_RETURN);
        },
        AnswerBox(),
        [&] {
            EXPECT_EQ(SelectedText(), "Mail") << "the veto holds";
            EXPECT_EQ(FocusName(), "pane");
            EXPECT_EQ(FocusElementName(), "Calendar");
            // Two presses from Calendar pass through Contacts, so a disabled item still takes the
            // focus element although it can't be selected.
            for (int i = 0; i < 2; ++i) screen->Key(VK_DOWN); // Tasks
            screen->Key(VK_SPACE);
        },
        AnswerBox(),
        [&] {
            EXPECT_EQ(SelectedText(), "Tasks");
            // Selecting can move the focus into the item's window, as the Ctrl+digit test shows,
            // so the pane takes it back before its own keys are used.
            Ctrl().SetFocus();
            EXPECT_EQ(FocusElementName(), "Tasks");
            KeyWith(VK_CONTROL, VK_UP); // the splitter up: Folder List becomes a stripe
        },
        [&] {
            EXPECT_EQ(Ctrl().GetStripeCount(), 7);
            KeyWith(VK_CONTROL, VK_DOWN);
            KeyWith(VK_CONTROL, VK_DOWN);
        },
        [&] {
            // Each press moves the splitter by one item: 7 stripes less two presses down leaves 5.
            EXPECT_EQ(Ctrl().GetStripeCount(), 5);
            KeyWith(VK_SHIFT, VK_F10);
        },
        [&] {
            ASSERT_NE(PopupMenuWindow::Current(), nullptr) << "the menu opens at the element";
            RECT menu{};
            ::GetWindowRect(PopupMenuWindow::Current()->GetSafeHwnd(), &menu);
            // The item's rectangle is in the pane's client points and the menu's in screen points,
            // so the centre is converted before comparing.
            const RECT& r = ItemNamed("Tasks")->rect;
            const POINT centre = OnScreen(Ctrl().GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            EXPECT_EQ(menu.left, centre.x);
            EXPECT_EQ(menu.top, centre.y);
            screen->Key(VK_ESCAPE);
        },
        [&] {
            EXPECT_EQ(PopupMenuWindow::Current(), nullptr);
            screen->Key(VK_END); // the menu button
            screen->Key(VK_RETURN);
        },
        [&] {
            EXPECT_NE(PopupMenuWindow::Current(), nullptr);
            screen->Key(VK_ESCAPE);
        },
        [&] { EXPECT_NE(MainDialog(), nullptr) << "Escape closed only the menu"; },
    });
    EXPECT_EQ(MessageTexts(), (Lines{"PelmoraTabCtrl::Ability: You can not select this item.",
                                     "PelmoraTabCtrl::Notify: You selected item: \"Tasks\""}));
}

TEST_F(KeyboardUseTest, AltWithAnItemsMnemonicWorksFromAnyControl) {
    Run({
        [&] {
            // The ampersand makes F the mnemonic. The focus then goes to a check box outside the
            // pane, so the key has to reach the pane from another control.
            ItemNamed("Folder List")->text = "&Folder List";
            Ctrl().Update();
            MainDialog()->GetDlgItem(kShowBorder)->SetFocus();
            KeyWith(VK_MENU, 'F');
        },
        [&] {
            EXPECT_EQ(SelectedText(), "&Folder List");
            EXPECT_EQ(FocusName(), "list of &Folder List");
            EXPECT_TRUE(Checked(kShowBorder)) << "the check box heard nothing";
            KeyWith(VK_MENU, 'Q'); // no item's mnemonic: nothing
        },
        [&] { EXPECT_EQ(SelectedText(), "&Folder List"); },
    });
    // Neither selecting Folder List nor the unmatched Alt+Q may raise a box.
    EXPECT_TRUE(MessageBoxLog::Records().empty());
}

TEST_F(KeyboardUseTest, TheItemsStateRowsFollowTheArrowsFromTheSelectedRow) {
    Run(Join({
        {[&] { KeyWith(VK_CONTROL, '5'); }}, // Business Affairs
        {[&] {
             Ctrl().SetFocus();
             screen->Key(VK_APPS);
         },
         [&] {
             ASSERT_NE(PopupMenuWindow::Current(), nullptr);
             for (int i = 0; i < 3; ++i) screen->Key(VK_DOWN);
             screen->Key(VK_RETURN); // "Item's state..."
         },
         [&] {
             ASSERT_NE(OpenManageDialog(), nullptr);
             // The list starts on the selected item's row: Ctrl+5 chose Business Affairs, row 4
             // counting from 0, so one Down gives row 5, Notes.
             OpenManageDialog()->GetList().SetFocus();
             screen->Key(VK_DOWN);
         },
         [&] {
             CListCtrl& list = OpenManageDialog()->GetList();
             EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5) << "one down from Business Affairs";
             EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 5);
             screen->Key(VK_SPACE); // Notes unticked
         },
         [&] {
             EXPECT_FALSE(OpenManageDialog()->GetList().GetCheck(5));
             // Moves Notes from row 5 to row 4, which puts Business Affairs on row 5.
             ClickControl(kUp, OpenManageDialog());
         },
         [&] {
             CListCtrl& list = OpenManageDialog()->GetList();
             EXPECT_EQ(list.GetItemText(4, 0), "Notes");
             EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4) << "the focus row moves with the row";
             list.SetFocus();
             screen->Key(VK_UP);
         },
         [&] {
             // Up from row 4 gives 3; had the focus row stayed at 5 after the move, it would give
             // 4.
             EXPECT_EQ(OpenManageDialog()->GetList().GetNextItem(-1, LVNI_SELECTED), 3);
             screen->Key(VK_ESCAPE);
         }},
    }));
}

} // namespace
