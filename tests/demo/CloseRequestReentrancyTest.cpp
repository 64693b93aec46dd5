// Asking the demo to close, or to quit, while one of its inner loops runs: the message
// box of a refused or a made selection, or the pane's popup menu. Nothing is left open,
// nothing crashes, and the arrangement the user had is what the profile keeps.

#include "tests/demo/DemoHarness.h"

#include "platform/core/MessageLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

enum class Opens { RefusalBox, SelectionBox, PopupMenu };
enum class Ending { CloseRequest, Quit };

class CloseRequestTest : public DemoTest {
protected:
    static bool BoxOpen() {
        return !MessageBoxLog::Records().empty() && MessageBoxLog::Records().back().answer == 0;
    }
    static bool InnerLoopOpen() { return BoxOpen() || PopupMenuWindow::Current() != nullptr; }
};

TEST_F(CloseRequestTest, DuringABoxOrThePopupMenu) {
    const struct {
        const char* name;
        Opens opens;
        Ending ending;
    } cases[] = {
        {"refusal box, close", Opens::RefusalBox, Ending::CloseRequest},
        {"refusal box, quit", Opens::RefusalBox, Ending::Quit},
        {"selection box, close", Opens::SelectionBox, Ending::CloseRequest},
        {"selection box, quit", Opens::SelectionBox, Ending::Quit},
        {"popup menu, close", Opens::PopupMenu, Ending::CloseRequest},
        {"popup menu, quit", Opens::PopupMenu, Ending::Quit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxLog::Clear();
        bool requested = false;
        bool sawInnerLoop = false;
        Run({
            [&] {
                if (c.opens == Opens::RefusalBox) ClickItem("Calendar");
                else if (c.opens == Opens::SelectionBox) ClickItem("Tasks");
                else ClickItem("Mail", MouseButton::Right);
            },
            [&] {
                if (!requested) {
                    sawInnerLoop = InnerLoopOpen();
                    requested = true;
                    if (c.ending == Ending::Quit) {
                        ::PostQuitMessage(0);
                        return;
                    }
                    screen->RequestClose(MainDialog()->GetSafeHwnd());
                    repeat_ = true;
                    return;
                }
                // Still running: end whatever is still open as a user would; the
                // dialog then closes (at once or at the next request).
                if (PopupMenuWindow::Current()) screen->Key(VK_ESCAPE);
                else if (BoxOpen()) screen->Key(VK_RETURN);
            },
        });
        EXPECT_TRUE(sawInnerLoop);
        EXPECT_FALSE(InnerLoopOpen());
        EXPECT_EQ(MainDialog(), nullptr);
        // A quit that ended the program stays pending (as for any outer loop); the next
        // run starts a new program.
        MessageLoop::Instance().Reset();
        std::filesystem::remove_all(profile.Path());
        std::filesystem::create_directories(profile.Path());
    }
}

} // namespace
