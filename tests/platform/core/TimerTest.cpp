// Window timers on the virtual clock.

#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

// Tests window timers by stepping a virtual clock with screen->Advance, which makes each expiry
// exact and also delivers the messages, so no Pump() follows it. SetUp leaves one visible popup
// and an empty log. The tests set or kill timers, advance by a number of milliseconds and read the
// timer ids back through Ticks().
class TimerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
        screen->Pump();
        log.Clear();
    }
    // The ids of the WM_TIMER messages so far, in order.
    std::vector<WPARAM> Ticks() const {
        std::vector<WPARAM> ids;
        for (const auto& e : log.Of(WM_TIMER)) ids.push_back(e.wParam);
        return ids;
    }
    MessageRecorder log;
    RecordingWnd wnd{log, "w"};
};

TEST_F(TimerTest, DueTimersFireInOrderOfTheirDueTimes) {
    EXPECT_EQ(wnd.SetTimer(1, 30), 1u);
    EXPECT_EQ(wnd.SetTimer(2, 20), 2u);
    screen->Advance(19);
    EXPECT_TRUE(Ticks().empty());
    screen->Advance(1);  // 20: timer 2
    screen->Advance(10); // 30: timer 1
    screen->Advance(10); // 40: timer 2
    screen->Advance(15); // 55: nothing (timer 1 is next due at 60)
    // Timer 2 is due at 20, 40 and 60, timer 1 at 30 and 60. Stopping at 55 avoids the moment when
    // both are due.
    EXPECT_EQ(Ticks(), (std::vector<WPARAM>{2, 1, 2}));
}

TEST_F(TimerTest, OneAdvanceStepsThroughEveryExpiry) {
    wnd.SetTimer(7, 10);
    screen->Advance(55);
    // Expiries at 10, 20, 30, 40 and 50 each give a message of their own; they are not merged into
    // one.
    EXPECT_EQ(Ticks().size(), 5u);
}

TEST_F(TimerTest, KilledInsideItsOwnHandlerItDoesNotFireAgain) {
    wnd.SetHook([&](UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        // Left alone, the timer would fire ten times in the 100 ms below.
        if (m == WM_TIMER) wnd.KillTimer(id);
        return std::nullopt;
    });
    wnd.SetTimer(1, 10);
    screen->Advance(100);
    EXPECT_EQ(Ticks().size(), 1u);
}

TEST_F(TimerTest, SettingAgainRestartsAndKillStops) {
    wnd.SetTimer(1, 10);
    screen->Advance(8);
    wnd.SetTimer(1, 10);  // restarts at 8: due at 18
    // The clock is now at 17, past the first due time of 10, so an empty list shows that the old
    // schedule was replaced.
    screen->Advance(9);
    EXPECT_TRUE(Ticks().empty());
    screen->Advance(1);
    EXPECT_EQ(Ticks().size(), 1u);
    EXPECT_TRUE(wnd.KillTimer(1));
    EXPECT_FALSE(wnd.KillTimer(1));
    screen->Advance(100);
    EXPECT_EQ(Ticks().size(), 1u);
}

TEST_F(TimerTest, TimersDieWithTheirWindow) {
    RecordingWnd child(log, "child");
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &wnd, 1));
    child.SetTimer(1, 10);
    wnd.SetTimer(2, 10);
    // Saved before the window goes, because the CWnd no longer holds the handle afterwards.
    const HWND childHandle = child.GetSafeHwnd();
    wnd.DestroyWindow();
    screen->Advance(50);
    // Both windows write to the same log, so this covers the child's timer and the parent's.
    EXPECT_TRUE(Ticks().empty());
    EXPECT_EQ(::SetTimer(childHandle, 3, 10, nullptr), 0u);
}

TEST_F(TimerTest, TimerOfNoWindowGetsAnIdAndRunsItsProcedure) {
    // Static because the timer procedure is a plain function pointer and its lambda cannot
    // capture. The reset below keeps a repeated run from starting at an old count.
    static int calls;
    calls = 0;
    const UINT_PTR id = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    EXPECT_NE(id, 0u);
    screen->Advance(35);
    // 35 ms hold the expiries at 10, 20 and 30.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(::KillTimer(nullptr, id));
    screen->Advance(35);
    EXPECT_EQ(calls, 3);
}

}  // namespace
