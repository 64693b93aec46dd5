// The queue and the loops: order of posted messages, the PreTranslateMessage walk,
// nested modal loops and quitting through them.

#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Three windows nested top > middle > leaf share one log, so the order of entries across windows
// can be checked as well as those of a single window.
class MessageLoopTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const LPCSTR cls = AfxRegisterWndClass(0);
        ASSERT_TRUE(top.CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
        ASSERT_TRUE(middle.Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &top, 1));
        ASSERT_TRUE(leaf.Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &middle, 2));
        // Creating and showing the windows causes messages of its own. They are pumped out before
        // pre-translate recording starts and the log is cleared last, so each test begins with an
        // empty log and nothing pending from the setup.
        screen->Pump();
        for (RecordingWnd* w : {&top, &middle, &leaf}) w->RecordPreTranslate(true);
        log.Clear();
    }
    // Declared before the windows because they are constructed with it; members are destroyed in
    // reverse order, so the log also outlives them.
    MessageRecorder log;
    RecordingWnd top{log, "top"}, middle{log, "middle"}, leaf{log, "leaf"};
};

TEST_F(MessageLoopTest, PostedMessagesArriveInOrderThroughTheLoop) {
    // Without the "pre" lines the log holds just the dispatches. WM_USER is 0x0400, so WM_USER + 1
    // shows as 0x0401.
    for (RecordingWnd* w : {&top, &middle, &leaf}) w->RecordPreTranslate(false);
    leaf.PostMessage(WM_USER + 1);
    top.PostMessage(WM_USER + 2);
    leaf.PostMessage(WM_USER + 3);
    EXPECT_TRUE(log.Log({WM_USER + 1, WM_USER + 2, WM_USER + 3}).empty());  // nothing before the loop runs
    screen->Pump();
    EXPECT_EQ(log.Log({WM_USER + 1, WM_USER + 2, WM_USER + 3}), (Lines{"leaf 0x0401", "top 0x0402", "leaf 0x0403"}));
}

TEST_F(MessageLoopTest, PreTranslateWalksFromTheTargetUpToItsTopLevelWindow) {
    leaf.PostMessage(WM_USER);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_USER}), (Lines{"leaf pre 0x0400", "middle pre 0x0400", "top pre 0x0400", "leaf 0x0400"}));
}

TEST_F(MessageLoopTest, APreTranslateThatTakesTheMessageEndsTheWalkAndTheDispatch) {
    // The walk asks leaf, then middle, and stops there: top is not asked and leaf's own handler
    // does not run, which leaves two lines instead of four.
    middle.SetPreTranslateResult(TRUE);
    leaf.PostMessage(WM_USER);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_USER}), (Lines{"leaf pre 0x0400", "middle pre 0x0400"}));
}

// A watcher sees what every loop takes before the PreTranslateMessage walk; one that takes a
// message ends it there, and one may remove itself while it runs.
TEST_F(MessageLoopTest, AWatcherSeesMessagesBeforeTheWalkAndMayTakeThem) {
    std::vector<UINT> seen;
    bool take = false;
    // Declared ahead of the lambda that captures it by reference: the id is assigned when
    // AddWatcher returns, and the lambda reads it later, while a loop runs.
    std::uint64_t second = 0;
    const std::uint64_t first = MessageLoop::Instance().AddWatcher([&](const MSG& m) {
        if (m.message == WM_USER) seen.push_back(m.message);
        // Limited to WM_USER so that WM_USER + 1 still gets past this watcher and reaches the
        // second one, which then removes itself.
        return take && m.message == WM_USER;
    });
    second = MessageLoop::Instance().AddWatcher([&](const MSG& m) {
        if (m.message == WM_USER + 1) MessageLoop::Instance().RemoveWatcher(second);
        return false;
    });
    leaf.PostMessage(WM_USER);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_USER}), (Lines{"leaf pre 0x0400", "middle pre 0x0400", "top pre 0x0400", "leaf 0x0400"}));
    log.Clear();
    // The first watcher now takes WM_USER, so neither pre-translation nor dispatch is logged, yet
    // it still counts the message: seen grows from 1 to 2.
    take = true;
    leaf.PostMessage(WM_USER);
    leaf.PostMessage(WM_USER + 1);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_USER}), Lines{});
    EXPECT_EQ(seen.size(), 2u);
    MessageLoop::Instance().RemoveWatcher(first);
    MessageLoop::Instance().RemoveWatcher(second); // gone already: nothing happens
    leaf.PostMessage(WM_USER);
    screen->Pump();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(log.Log({WM_USER}).back(), "leaf 0x0400");
}

TEST_F(MessageLoopTest, InputIsOfferedToPreTranslateToo) {
    // The point (10, 10) lies inside all three windows, and leaf is the innermost. Four entries
    // are three pre-translate calls plus one dispatch.
    screen->MoveMouse(POINT{10, 10});
    const Lines seen = log.Log({WM_MOUSEMOVE});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.front(), "leaf pre WM_MOUSEMOVE");
    EXPECT_EQ(seen.back(), "leaf WM_MOUSEMOVE");
}

TEST_F(MessageLoopTest, SentMessagesSkipTheQueueAndPreTranslation) {
    // No Pump follows: the handler has run by the time SendMessage returns. The unfiltered log
    // proves that no pre-translate line was added.
    leaf.SendMessage(WM_USER + 5, 1, 2);
    EXPECT_EQ(log.Log(), (Lines{"leaf 0x0405"}));
    EXPECT_EQ(log.Entries()[0].wParam, 1u);
    EXPECT_EQ(log.Entries()[0].lParam, 2);
}

TEST_F(MessageLoopTest, ModalLoopRunsUntilItsConditionHoldsWhileTimersAndPaintsGoOn) {
    bool done = false;
    int ticks = 0;
    top.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The count rises for WM_TIMER alone, because && skips the increment for other messages.
        // The third tick sets done, and a final count of exactly 3 shows that no further tick was
        // dispatched after that.
        if (m == WM_TIMER && ++ticks == 3) done = true;
        return std::nullopt;
    });
    top.SetTimer(1, 10);
    top.Invalidate(FALSE);
    EXPECT_TRUE(MessageLoop::Instance().RunModal([&] { return done; }));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(log.Log({WM_PAINT}).empty());
    top.KillTimer(1);
}

TEST_F(MessageLoopTest, QuitLeavesEveryNestedLoopAndReachesTheOuterOne) {
    bool innerEndedByQuit = false;
    top.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            // A modal loop inside a handler (a message box, a menu) sees the quit first.
            top.PostMessage(WM_USER + 1);
            // The condition never holds, so the loop can end here only by the quit: it dispatches
            // WM_USER + 1, whose handler posts quit code 7, and RunModal returns false. The outer
            // Run must still see that quit and return 7.
            innerEndedByQuit = !MessageLoop::Instance().RunModal([] { return false; });
            return 0;
        }
        if (m == WM_USER + 1) {
            ::PostQuitMessage(7);
            return 0;
        }
        return std::nullopt;
    });
    top.PostMessage(WM_USER);
    EXPECT_EQ(MessageLoop::Instance().Run(), 7);
    EXPECT_TRUE(innerEndedByQuit);
}

TEST_F(MessageLoopTest, IdleHandlerDrivesAModalLoopAsAUserWould) {
    bool clicked = false;
    // The handler uninstalls itself after one click, so later idle moments add no input.
    screen->SetIdleHandler([&] {
        // Runs when the loop has nothing to do: the "user" clicks the leaf.
        screen->Click(POINT{5, 5});
        screen->SetIdleHandler(nullptr);
    });
    leaf.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The button-up ends the click, so the modal condition turns true only after the
        // button-down has been delivered too.
        if (m == WM_LBUTTONUP) clicked = true;
        return std::nullopt;
    });
    EXPECT_TRUE(MessageLoop::Instance().RunModal([&] { return clicked; }));
}

TEST_F(MessageLoopTest, LoopWithNothingThatCanEverArriveGivesUpInsteadOfHanging) {
    // No message, timer or idle handler is set up here that could change the condition. RunModal
    // returns false, the same result as after a quit.
    EXPECT_FALSE(MessageLoop::Instance().RunModal([] { return false; }));
}

}  // namespace
