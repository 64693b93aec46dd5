// Input scripts played into the running dialog: each kind of step arrives as the input
// it stands for, inside whatever modal loop is open at the time.

#include "tests/demo/DemoHarness.h"

#include "demo/Script.h"
#include "demo/ScriptRunner.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowSystem.h"

#include <filesystem>
#include <memory>

namespace {

class ScriptRunnerTest : public DemoTest {
protected:
    // Parses `text` and starts it at once; the points are the dialog's client points.
    void Play(const std::string& text) {
        std::string error;
        auto steps = Script::Parse(text, &error);
        ASSERT_TRUE(steps) << error;
        runner = std::make_unique<ScriptRunner>(
            std::move(*steps), [this](const std::string& path) { return screen->SaveScreenshot(path); },
            std::string(), ScriptRunner::AtEnd::KeepRunning);
        ASSERT_TRUE(runner->Start());
    }
    static std::string At(const std::string& item) {
        POINT p = ItemPoint(item);
        MainDialog()->ScreenToClient(&p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // The same as the program plays a script: once it is over, the program is to end.
    void PlayToTheEnd(const std::string& text, ScriptRunner::ScreenshotFunction probe) {
        std::string error;
        auto steps = Script::Parse(text, &error);
        ASSERT_TRUE(steps) << error;
        runner = std::make_unique<ScriptRunner>(std::move(*steps), std::move(probe), std::string(),
                                                ScriptRunner::AtEnd::CloseMainWindow);
        ASSERT_TRUE(runner->Start());
    }
    Step Finished() {
        return WaitUntil([this] { return runner && runner->Finished(); });
    }

    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, ClicksKeysAndWaitsReachTheDialogAndItsMessageBoxes) {
    Run({
        [&] { Play("move " + At("Calendar") + "\nclick " + At("Calendar") + "\nwait 100\nkey Enter\n"
                   "click " + At("Tasks") + "\nkey Space\n"); },
        Finished(),
        [&] {
            EXPECT_TRUE(runner->Error().empty()) << runner->Error();
            // The refusal was answered by the script's Enter, Tasks' notice by its Space.
            ASSERT_EQ(MessageBoxLog::Records().size(), 2u);
            EXPECT_EQ(MessageBoxLog::Records()[0].answer, IDOK);
            EXPECT_EQ(MessageBoxLog::Records()[1].answer, IDOK);
            EXPECT_EQ(SelectedText(), "Tasks");
        },
    });
}

// Modifiers are held around the key: Ctrl+4 selects Tasks (its notice answered by Enter),
// Shift+Tab goes back from Tasks' window to the pane, Ctrl+Up moves the splitter up.
TEST_F(ScriptRunnerTest, KeysWithModifiersArriveHeld) {
    Run({
        [&] { Play("key ctrl+4\nkey Enter\nkey shift+tab\nkey ctrl+up\ntype x\n"); },
        Finished(),
        [&] {
            EXPECT_TRUE(runner->Error().empty()) << runner->Error();
            EXPECT_EQ(SelectedText(), "Tasks");
            EXPECT_EQ(MessageBoxLog::Records().size(), 1u);
            EXPECT_EQ(::GetFocus(), Ctrl().GetSafeHwnd());
            EXPECT_EQ(Ctrl().GetStripeCount(), 7);
            EXPECT_GE(::GetKeyState(VK_CONTROL), 0) << "released again";
            EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
        },
    });
}

TEST_F(ScriptRunnerTest, ResizeSetsTheClientSize) {
    Run({
        [&] { Play("resize 520 410\n"); },
        Finished(),
        [&] {
            RECT client{};
            MainDialog()->GetClientRect(&client);
            EXPECT_EQ(client.right, 520);
            EXPECT_EQ(client.bottom, 410);
        },
    });
}

// A size past what a window may take is cut to the limit, at a large scale too, and the
// program goes on: it paints, and its screenshot is written.
TEST_F(ScriptRunnerTest, AHugeResizeIsCutToTheLimit) {
    for (const double scale : {1.0, 8.0}) {
        SCOPED_TRACE(scale);
        auto scaled = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, scale);
        SetBackend(scaled.get());
        screen = std::move(scaled);
        const std::string shot = profile / "huge.png";
        Run({
            [&] { Play("resize 32000 32000\nscreenshot " + shot + "\n"); },
            Finished(),
            [&] {
                EXPECT_TRUE(runner->Error().empty()) << runner->Error();
                RECT window{};
                MainDialog()->GetWindowRect(&window);
                EXPECT_EQ(RectWidth(window), WindowSystem::MaxTopLevelSide());
                EXPECT_EQ(RectHeight(window), WindowSystem::MaxTopLevelSide());
                EXPECT_TRUE(std::filesystem::exists(shot));
            },
        });
    }
}

// A script that ends, or closes, while a modal window or a menu is open ends the program
// all the same: every loop ends, nothing stays open, and the arrangement is saved.
TEST_F(ScriptRunnerTest, TheEndOfAScriptEndsTheProgramWhateverIsOpen) {
    enum class Opens { ItemsState, ContextMenu, MessageBox };
    const std::string itemsState = "rclick 415 448\nkey Down\nkey Down\nkey Down\nkey Enter\n";
    const std::string contextMenu = "rclick 312 448\n";
    const std::string messageBox = "click 315 355\n"; // Calendar, which refuses the selection
    const struct {
        const char* name;
        std::string script;
        Opens opens;
    } cases[] = {
        {"Item's state, the script ends", itemsState, Opens::ItemsState},
        {"Item's state, close", itemsState + "screenshot probe\nclose\n", Opens::ItemsState},
        {"context menu, the script ends", contextMenu, Opens::ContextMenu},
        {"context menu, close", contextMenu + "screenshot probe\nclose\n", Opens::ContextMenu},
        {"message box, the script ends", messageBox, Opens::MessageBox},
        {"message box, close", messageBox + "screenshot probe\nclose\n", Opens::MessageBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxLog::Clear();
        closeWhenDone = false;
        // What is open just before the close, or at the end (the last step's probe).
        auto open = [] {
            if (OpenManageDialog())
                return std::string("Item's state");
            if (PopupMenuWindow::Current())
                return std::string("context menu");
            if (!MessageBoxLog::Records().empty() && MessageBoxLog::Records().back().answer == 0)
                return std::string("message box");
            return std::string("nothing");
        };
        std::string seen;
        const std::string script = c.script.find("probe") == std::string::npos ? c.script + "screenshot probe\n" : c.script;
        Run({[&] {
            PlayToTheEnd(script, [&](const std::string&) {
                seen = open();
                return true;
            });
        }});
        const char* expected = c.opens == Opens::ItemsState    ? "Item's state"
                               : c.opens == Opens::ContextMenu ? "context menu"
                                                               : "message box";
        EXPECT_EQ(seen, expected);
        ASSERT_TRUE(runner->Finished());
        EXPECT_TRUE(runner->Error().empty()) << runner->Error();
        EXPECT_EQ(MainDialog(), nullptr);
        EXPECT_EQ(open(), "nothing");
        // The program saved its arrangement on the way out.
        bool saved = false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(profile.Path()))
            saved = saved || (entry.is_regular_file() && entry.path().extension() == ".ini");
        EXPECT_TRUE(saved);
        // A quit that ended the program stays pending, as for any outer loop; the next run
        // starts a new program.
        runner.reset();
        MessageLoop::Instance().Reset();
        std::filesystem::remove_all(profile.Path());
        std::filesystem::create_directories(profile.Path());
    }
}

TEST_F(ScriptRunnerTest, CloseEndsTheDialogWhichSavesTheArrangement) {
    closeWhenDone = false;
    Run({[&] { Play("click " + At("Notes") + "\nkey Enter\nclose\n"); }});
    ASSERT_TRUE(runner->Finished());
    EXPECT_EQ(runner->Unplayed(), "");
    // A second run starts where the script left it.
    closeWhenDone = true;
    Run({[&] { EXPECT_EQ(SelectedText(), "Notes"); }});
}

// Steps after the dialog has gone are not played, and the runner says so with the line they
// start at, so a script cut short does not pass for a whole one.
TEST_F(ScriptRunnerTest, StepsAfterTheDialogClosedAreReportedNotRun) {
    closeWhenDone = false;
    Run({[&] { Play("close\nkey Down\n\nclick 1 1\n"); }});
    EXPECT_FALSE(runner->Finished());
    EXPECT_EQ(runner->Error(), "");
    EXPECT_EQ(runner->Unplayed(), "the dialog closed before line 2; 2 steps were not run");
}

TEST_F(ScriptRunnerTest, AScreenshotThatCannotBeWrittenStopsTheScriptWithItsLine) {
    const std::string good = profile / "good.png";
    // The failed step ends the dialog too, so the run ends with the script.
    closeWhenDone = false;
    Run({[&] { Play("screenshot " + good + "\n\nscreenshot /nonexistent/folder/x.png\nclick 1 1\n"); }});
    ASSERT_TRUE(runner->Finished());
    EXPECT_TRUE(std::filesystem::exists(good));
    EXPECT_EQ(runner->Error(), "line 3: cannot write the screenshot '/nonexistent/folder/x.png'");
}

// A path from the script reaches the terminal with its control characters spelled out.
TEST_F(ScriptRunnerTest, AScreenshotPathIsQuotedInTheMessage) {
    closeWhenDone = false;
    Run({[&] { Play("screenshot /nonexistent/\x1b]2;owned\x07/x.png\n"); }});
    ASSERT_TRUE(runner->Finished());
    EXPECT_EQ(runner->Error(), "line 1: cannot write the screenshot '/nonexistent/\\x1B]2;owned\\x07/x.png'");
}

} // namespace
