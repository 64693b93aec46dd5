// Moving items in the running demo with a script's press, moves and release: the same drags
// give the same order as a user's hand on a desktop (DesktopTest plays them through X), the
// "Item's state" dialog lists the new order, and the next start restores it.

#include "tests/demo/DemoHarness.h"

#include "demo/Script.h"
#include "demo/ScriptRunner.h"

#include <memory>

namespace {

using Lines = std::vector<std::string>;

class ReorderScriptTest : public DemoTest {
protected:
    static std::string At(const std::string& item, int dy = 0) {
        POINT p = ItemPoint(item);
        p.y += dy;
        MainDialog()->ScreenToClient(&p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // Press on `from`, past the drag threshold, on to `to`'s place and release there.
    static std::string Drag(const std::string& from, const std::string& to) {
        return "press " + At(from) + "\nmove " + At(from, 8) + "\nmove " + At(to) + "\nrelease " + At(to) + "\nwait 600\n";
    }
    void Play(const std::string& text) {
        std::string error;
        auto steps = Script::Parse(text, &error);
        ASSERT_TRUE(steps) << error;
        runner = std::make_unique<ScriptRunner>(
            std::move(*steps), [this](const std::string& path) { return screen->SaveScreenshot(path); },
            std::string(), ScriptRunner::AtEnd::KeepRunning);
        ASSERT_TRUE(runner->Start());
    }
    static Lines Order() {
        Lines out;
        for (int i = 0; i < Ctrl().GetItemCount(); ++i) {
            Item* item = Ctrl().GetItem(static_cast<unsigned>(i));
            out.push_back((item->inButtonBar ? "button " : "") + Ctrl().GetItemText(item));
        }
        return out;
    }

    std::unique_ptr<ScriptRunner> runner;
};

// What both drags leave: Calendar dropped on Notes' place, then Shortcuts on Mail's.
const Lines kAfterBothDrags{"Shortcuts", "Mail", "Contacts", "Tasks", "Business Affairs", "Notes",
                            "button Calendar", "button Folder List"};

TEST_F(ReorderScriptTest, AScriptsDragsMoveItemsAndTheStateDialogAndTheNextStartShowThem) {
    Run(Join({
        {[&] { Play(Drag("Calendar", "Notes")); }, WaitUntil([&] { return runner->Finished(); }),
         [&] {
             EXPECT_EQ(Order(), (Lines{"Mail", "Contacts", "Tasks", "Business Affairs", "Notes", "Calendar",
                                       "button Folder List", "button Shortcuts"}));
             Play(Drag("Shortcuts", "Mail"));
         },
         WaitUntil([&] { return runner->Finished(); }),
         [&] {
             EXPECT_TRUE(runner->Error().empty()) << runner->Error();
             EXPECT_EQ(Order(), kAfterBothDrags);
             EXPECT_EQ(SelectedText(), "Mail") << "a drag selects nothing";
             EXPECT_TRUE(MessageBoxLog::Records().empty()) << "no click reached the owner";
         }},
        ChooseFromMenu(2),
        {[&] {
            ManageDialog* d = OpenManageDialog();
            ASSERT_NE(d, nullptr);
            CListCtrl& list = d->GetList();
            Lines rows;
            for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, 0));
            EXPECT_EQ(rows, (Lines{"Shortcuts", "Mail", "Contacts", "Tasks", "Business Affairs", "Notes", "Calendar",
                                   "Folder List"}));
            ClickControl(IDCANCEL, d);
        }},
    }));
    // Closing saved the arrangement; the next start brings it back.
    Run({[&] { EXPECT_EQ(Order(), kAfterBothDrags); }});
}

// The keyboard chord in the dialog: the pane's focus element moves, the dialog takes no part.
TEST_F(ReorderScriptTest, AltShiftArrowsMoveTheFocusedItemInTheDialog) {
    Run({[&] {
             Ctrl().SetFocus();
             Ctrl().SetFocusElement(ItemNamed("Tasks"));
             Play("key alt+shift+up\nkey alt+shift+up\nkey alt+shift+down\n");
         },
         WaitUntil([&] { return runner->Finished(); }),
         [&] {
             EXPECT_EQ(Order(), (Lines{"Mail", "Calendar", "Tasks", "Contacts", "Business Affairs", "Notes",
                                       "button Folder List", "button Shortcuts"}));
             EXPECT_EQ(Ctrl().GetFocusElement(), PelmoraTabCtrl::HitResult(ItemNamed("Tasks")));
             EXPECT_EQ(::GetFocus(), Ctrl().GetSafeHwnd());
         }});
}

} // namespace
