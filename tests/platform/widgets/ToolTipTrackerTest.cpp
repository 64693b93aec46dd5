/*
 * Plays scripted mouse sessions against the tooltip state machine and checks its phase and the
 * tool that shows. Each step carries its own time, so delays are tested to the millisecond without
 * waiting. A move onto a tool starts Waiting, a tick after the delay turns that into Shown, and a
 * timeout or a press leads to Suppressed, where moving within the same tool does not bring the tip
 * back. Losing the tool leads to Idle.
 */
#include "platform/widgets/ToolTipTracker.h"

#include <gtest/gtest.h>

namespace {

using Phase = ToolTipTracker::Phase;
using Input = ToolTipTracker::Input;

// Turns a number into a distinct handle; it stands for no real window and serves to tell tools
// apart.
HWND Window(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

// Two neighbours in one window, x 0..9 and x 10..19, so a move from 5 to 15 crosses from one to
// the other with no gap between.
ToolTipTracker TwoTools() {
    ToolTipTracker t;
    t.AddTool({Window(1), 1, RECT{0, 0, 10, 10}, "one"});
    t.AddTool({Window(1), 2, RECT{10, 0, 20, 10}, "two"});
    return t;
}

// One step of a scripted session: relay an input (or only advance the clock), then
// check the phase and the tool that shows.
struct Step {
    std::uint64_t time;
    // Empty when the step only advances the clock; point is then not used.
    std::optional<Input> input;
    POINT point;
    Phase phase;
    const char* shown;  // null: no tip
};

void Play(ToolTipTracker& t, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // The input goes in before the tick of the same time, so the checks see the effect of
        // both. It is sent to Window(1), where TwoTools puts its tools.
        if (s.input) t.Relay(*s.input, Window(1), s.point, s.time);
        t.Tick(s.time);
        EXPECT_EQ(t.GetPhase(), s.phase) << "step " << i;
        const auto* shown = t.GetShownTool();
        if (s.shown) {
            // A failed ASSERT leaves Play but not the test that called it, so a second script
            // there still runs.
            ASSERT_NE(shown, nullptr) << "step " << i;
            EXPECT_EQ(shown->text, s.shown) << "step " << i;
        } else {
            EXPECT_EQ(shown, nullptr) << "step " << i;
        }
    }
}

TEST(ToolTipTracker, ShowsAfterTheInitialDelayAndPopsAfterTheAutoPopDelay) {
    ToolTipTracker t = TwoTools();
    // The delay counts from the first move, so the one at 300 does not push 500 back. The tip then
    // stays for 5000, until 5500. After Suppressed the other tool waits the full delay again, from
    // 9100 to 9600.
    Play(t, {{0, Input::Move, {5, 5}, Phase::Waiting, nullptr},
            {300, Input::Move, {6, 5}, Phase::Waiting, nullptr},  // moving inside keeps the timer
            {499, std::nullopt, {}, Phase::Waiting, nullptr},
            {500, std::nullopt, {}, Phase::Shown, "one"},
            {5499, std::nullopt, {}, Phase::Shown, "one"},
            {5500, std::nullopt, {}, Phase::Suppressed, nullptr},
            {9000, Input::Move, {7, 5}, Phase::Suppressed, nullptr},  // same tool: stays away
            {9100, Input::Move, {15, 5}, Phase::Waiting, nullptr},
            {9600, std::nullopt, {}, Phase::Shown, "two"}});
}

TEST(ToolTipTracker, HidesOnLeavePressAndMovingOffTheTools) {
    struct Case {
        const char* name;
        Input input;
        POINT point;
        Phase phase;
    };
    // A press with the mouse still on the tool gives Suppressed, while losing the tool gives Idle.
    const Case cases[] = {{"leave", Input::Leave, {5, 5}, Phase::Idle},
                          {"press", Input::Press, {5, 5}, Phase::Suppressed},
                          {"off every tool", Input::Move, {50, 50}, Phase::Idle}};
    for (const Case& c : cases) {
        ToolTipTracker t = TwoTools();
        Play(t, {{0, Input::Move, {5, 5}, Phase::Waiting, nullptr}, {500, std::nullopt, {}, Phase::Shown, "one"}});
        // Carries on with the same tracker; the step at 2000 shows that the tip does not come back
        // by itself.
        Play(t, {{600, c.input, c.point, c.phase, nullptr}, {2000, std::nullopt, {}, c.phase, nullptr}});
    }
}

TEST(ToolTipTracker, MovingToANeighbourWhileShownUsesTheReshowDelay) {
    ToolTipTracker t = TwoTools();
    // With a tip already showing, the next tool waits only 100, from 600 to 700, and not the
    // initial 500.
    Play(t, {{0, Input::Move, {5, 5}, Phase::Waiting, nullptr},
            {500, std::nullopt, {}, Phase::Shown, "one"},
            {600, Input::Move, {15, 5}, Phase::Waiting, nullptr},
            {699, std::nullopt, {}, Phase::Waiting, nullptr},
            {700, std::nullopt, {}, Phase::Shown, "two"}});
}

TEST(ToolTipTracker, ToolsOfOtherWindowsAndRightEdgesDoNotMatch) {
    ToolTipTracker t = TwoTools();
    t.Relay(Input::Move, Window(2), {5, 5}, 0);
    EXPECT_EQ(t.GetPhase(), Phase::Idle);
    t.Relay(Input::Move, Window(1), {20, 5}, 0);  // right edge is outside
    EXPECT_EQ(t.GetPhase(), Phase::Idle);
    // The last pixel of "two". The input alone starts Waiting, with no tick needed.
    t.Relay(Input::Move, Window(1), {19, 9}, 0);
    EXPECT_EQ(t.GetPhase(), Phase::Waiting);
    EXPECT_EQ(t.GetCurrentTool()->id, 2u);
}

TEST(ToolTipTracker, Bookkeeping) {
    ToolTipTracker t = TwoTools();
    EXPECT_EQ(t.GetToolCount(), 2);
    t.AddTool({Window(1), 2, RECT{10, 0, 30, 10}, "TWO"});  // same window and id: replaced
    EXPECT_EQ(t.GetToolCount(), 2);
    EXPECT_EQ(t.FindTool(Window(1), 2)->text, "TWO");
    // Window and id together identify a tool, so id 1 in another window is a third tool and not a
    // replacement.
    t.AddTool({Window(2), 1, RECT{0, 0, 5, 5}, "other window"});
    EXPECT_EQ(t.GetToolCount(), 3);
    EXPECT_FALSE(t.DelTool(Window(2), 7));
    EXPECT_TRUE(t.DelTool(Window(1), 1));
    EXPECT_EQ(t.GetToolCount(), 2);
    // Removes "TWO", the last tool of Window(1), and must leave the one of Window(2).
    t.DelToolsOf(Window(1));
    EXPECT_EQ(t.GetToolCount(), 1);
    EXPECT_EQ(t.GetTool(0)->text, "other window");
}

TEST(ToolTipTracker, RebuildingTheToolsUnderTheMouseKeepsTheTip) {
    ToolTipTracker t = TwoTools();
    Play(t, {{0, Input::Move, {5, 5}, Phase::Waiting, nullptr}, {500, std::nullopt, {}, Phase::Shown, "one"}});
    // Delete every tool, highest id first, then add them again, as an owner's refresh does.
    t.DelTool(Window(1), 2);
    // No tick comes between the deletes and the adds, so the tip is still Shown at 600, without a
    // new delay.
    t.DelTool(Window(1), 1);
    t.AddTool({Window(1), 1, RECT{0, 0, 10, 10}, "one"});
    t.AddTool({Window(1), 2, RECT{10, 0, 20, 10}, "two"});
    Play(t, {{600, std::nullopt, {}, Phase::Shown, "one"}});

    // Deleted and not added back: the tip goes.
    t.DelTool(Window(1), 1);
    // The shown tool is null right after the delete; the phase is checked after the next tick.
    EXPECT_EQ(t.GetShownTool(), nullptr);
    Play(t, {{700, std::nullopt, {}, Phase::Idle, nullptr}});
}

TEST(ToolTipTracker, AToolWithoutTextShowsNothing) {
    ToolTipTracker t;
    t.AddTool({Window(1), 1, RECT{0, 0, 10, 10}, ""});
    Play(t, {{0, Input::Move, {5, 5}, Phase::Waiting, nullptr}, {500, std::nullopt, {}, Phase::Suppressed, nullptr}});
}

TEST(ToolTipTracker, InactiveShowsNothing) {
    ToolTipTracker t = TwoTools();
    // Switched off before the first move, the tracker stays Idle and starts no delay, so the tick
    // at 500 has nothing to show.
    t.SetActive(false);
    Play(t, {{0, Input::Move, {5, 5}, Phase::Idle, nullptr}, {500, std::nullopt, {}, Phase::Idle, nullptr}});
}

}  // namespace
