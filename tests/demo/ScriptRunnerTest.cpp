// Input scripts played into the running dialog: each kind of step arrives as the input
// it stands for, inside whatever modal loop is open at the time.

#include "tests/demo/DemoHarness.h"

#include "demo/Script.h"
#include "demo/ScriptRunner.h"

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

TEST_F(ScriptRunnerTest, CloseEndsTheDialogWhichSavesTheArrangement) {
    closeWhenDone = false;
    Run({[&] { Play("click " + At("Notes") + "\nkey Enter\nclose\n"); }});
    ASSERT_TRUE(runner->Finished());
    // A second run starts where the script left it.
    closeWhenDone = true;
    Run({[&] { EXPECT_EQ(SelectedText(), "Notes"); }});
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
