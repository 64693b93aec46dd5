// The mouse state machine driven through injected input on the headless window
// system: hover and its poll timer, presses and releases, the owner's calls, the
// splitter cursor, drags and double clicks.

#include "tests/control/CtrlWindowHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using Strings = std::vector<std::string>;
using Hit = PelmoraTabCtrl::HitResult;

// The answer the control is expected to give to WM_NCHITTEST over its splitter. It differs from
// HTCLIENT, so without a capture Windows delivers mouse input there as non-client messages, which
// is why a right release over the splitter reaches no owner callback in the script table.
constexpr LRESULT kHitSplitterCode = 0xFFF0;

// Where a scripted step points, resolved against the current layout.
enum class Where { Stripe0, Stripe1, Stripe2, Button0, Button1, Menu, Splitter, Caption, WindowsArea, Outside };

// Rectangles are read when the step runs, so a point follows whatever layout the earlier steps
// left behind. The item indexes assume the default harness: items 0 to 2 are stripes and items 6
// and 7 are buttons. Another stripe count would make Button0 or Button1 point at something else.
POINT PointOf(CtrlWindowHarness& h, Where w) {
    PelmoraTabCtrl& c = h.ctrl;
    auto item = [&](int i) { return CtrlWindowHarness::Center(h.Item(i)->rect); };
    switch (w) {
    case Where::Stripe0: return item(0);
    case Where::Stripe1: return item(1);
    case Where::Stripe2: return item(2);
    case Where::Button0: return item(6);
    case Where::Button1: return item(7);
    case Where::Menu: return CtrlWindowHarness::Center(c.GetMenuButtonRect());
    case Where::Splitter: return CtrlWindowHarness::Center(c.GetSplitterRect());
    case Where::Caption: return CtrlWindowHarness::Center(c.GetCaptionRect());
    case Where::WindowsArea: return POINT{100, 100}; // under the selected item's window, see below
    case Where::Outside: return POINT{300, 100};     // in the parent, right of the control
    }
    return {};
}

// Besides mouse input, the steps include time passing and changes made behind the mouse's back: a
// capture taken by the parent, an item disabled, an owner that starts refusing.
enum class Act { Move, LDown, LUp, RDown, RUp, MDown, Tick, Wait, CaptureToParent, Disable2, Refuse1 };

// The place matters to Move alone. Button steps act wherever the last Move left the pointer, so a
// script has to move before it presses.
struct Step {
    Act act;
    Where where = Where::Caption;
};

// One row gives a script and the state expected after its last step; nothing is checked in
// between. To pin down an intermediate state, add a row that stops there, as the
// press-without-release rows do.
struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
    Strings calls;           // what the owner heard, in order
    // Compared with the std::string from HitText, so the characters are compared and not the
    // pointers.
    const char* hover;       // "none", "splitter", "menu" or an item text
    const char* pushed;
    const char* selected;
    bool timerRunning;
    // True when the control itself holds the capture. False also covers a capture held by another
    // window, as after CaptureToParent.
    bool captured;
};

// The special hits have to be ruled out before GetItem, because whatever is left is dereferenced
// as an item.
std::string HitText(Hit hit) {
    if (hit.IsNone()) return "none";
    if (hit == PelmoraTabCtrl::HitSplitter) return "splitter";
    if (hit == PelmoraTabCtrl::HitMenuButton) return "menu";
    return hit.GetItem()->text;
}

void RunStep(CtrlWindowHarness& h, const Step& s) {
    switch (s.act) {
    case Act::Move: h.MoveTo(PointOf(h, s.where)); break;
    case Act::LDown: h.LeftDown(); break;
    case Act::LUp: h.LeftUp(); break;
    case Act::RDown: h.RightDown(); break;
    case Act::RUp: h.RightUp(); break;
    case Act::MDown: h.MiddleDown(); break;
    // Ten milliseconds are enough for the hover timer to fire, and its handler then compares the
    // hover with where the pointer really is.
    case Act::Tick: h.Advance(10); break;
    case Act::Wait: h.Advance(1000); break; // past the double-click time
    // The parent takes the capture while the control may still have something pushed. The control
    // has to drop its push, hover and timer on losing it, so a later release over the same stripe
    // selects nothing.
    case Act::CaptureToParent: h.parent.SetCapture(); h.Pump(); break;
    // The flag is written straight into the item with no Update call, so the control has to look
    // at it when the mouse arrives. The row using this step expects neither a hover nor a push on
    // Item 2.
    case Act::Disable2: h.Item(2)->disabled = true; break;
    // The owner refuses by item text. The refused click therefore still records its CanSelect
    // call, but no OnSelect follows.
    case Act::Refuse1: h.owner.refuse.insert("Item 1"); break;
    }
}

// The numbers are the menu button's client rectangle: 22 by 22 pixels in the bottom right corner
// of the 200 by 400 client area, inside the one-pixel border. The string must stay above the
// script table, which copies it during static initialization, and that runs in order of definition
// within a file.
const std::string kMenuClick = "OnMenuButtonClicked 177,377,199,399";

// Eight items, six stripes and two buttons (Item 6, Item 7); Item 0 selected.
const ScriptCase kScripts[] = {
    {"moveOverStripeHoversAndStartsTimer", {{Act::Move, Where::Stripe1}}, {}, "Item 1", "none", "Item 0", true, false},
    {"moveToAnotherElementFollows",
     {{Act::Move, Where::Stripe1}, {Act::Move, Where::Button0}}, {}, "Item 6", "none", "Item 0", true, false},
    {"moveOverNothingKeepsHoverUntilTick",
     {{Act::Move, Where::Stripe1}, {Act::Move, Where::Caption}}, {}, "Item 1", "none", "Item 0", true, false},
    {"tickOverNothingEndsHover",
     {{Act::Move, Where::Stripe1}, {Act::Move, Where::Caption}, {Act::Tick}}, {}, "none", "none", "Item 0", false, false},
    {"tickOverAnElementKeepsHover",
     {{Act::Move, Where::Stripe1}, {Act::Tick}, {Act::Tick}}, {}, "Item 1", "none", "Item 0", true, false},
    {"tickOverTheSplitterEndsHover",
     {{Act::Move, Where::Stripe1}, {Act::Move, Where::Splitter}, {Act::Tick}}, {}, "none", "none", "Item 0", false, false},
    {"tickOutsideTheControlEndsHover",
     {{Act::Move, Where::Stripe1}, {Act::Move, Where::Outside}, {Act::Tick}}, {}, "none", "none", "Item 0", false, false},
    {"clickOnStripeSelects",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::LUp}},
     {"CanSelect Item 1", "OnSelect Item 1"}, "none", "none", "Item 1", false, false},
    {"clickOnButtonSelects",
     {{Act::Move, Where::Button1}, {Act::LDown}, {Act::LUp}},
     {"CanSelect Item 7", "OnSelect Item 7"}, "none", "none", "Item 7", false, false},
    {"refusedClickSelectsNothing",
     {{Act::Refuse1}, {Act::Move, Where::Stripe1}, {Act::LDown}, {Act::LUp}},
     {"CanSelect Item 1"}, "none", "none", "Item 0", false, false},
    {"clickOnSelectedAsksNothing",
     {{Act::Move, Where::Stripe0}, {Act::LDown}, {Act::LUp}}, {}, "none", "none", "Item 0", false, false},
    {"pressHoldsCaptureAndPushes",
     {{Act::Move, Where::Stripe1}, {Act::LDown}}, {}, "Item 1", "Item 1", "Item 0", true, true},
    {"pressMoveOffReleaseSelectsNothing",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::Move, Where::Stripe2}, {Act::LUp}},
     {}, "none", "none", "Item 0", false, false},
    {"releaseOutsideSelectsNothing",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::Move, Where::Outside}, {Act::LUp}},
     {}, "none", "none", "Item 0", false, false},
    {"pressOnDisabledPushesNothing",
     {{Act::Disable2}, {Act::Move, Where::Stripe2}, {Act::LDown}}, {}, "none", "none", "Item 0", false, false},
    {"pressOnNothingPushesNothing",
     {{Act::Move, Where::Caption}, {Act::LDown}, {Act::LUp}}, {}, "none", "none", "Item 0", false, false},
    {"menuButtonClickReportsEveryTime",
     {{Act::Move, Where::Menu}, {Act::LDown}, {Act::LUp}, {Act::Wait}, {Act::LDown}, {Act::LUp}},
     {kMenuClick, kMenuClick}, "none", "none", "Item 0", false, false},
    {"menuPressReleasedElsewhereReportsNothing",
     {{Act::Move, Where::Menu}, {Act::LDown}, {Act::Move, Where::Button1}, {Act::LUp}},
     {}, "none", "none", "Item 0", false, false},
    {"captureHeldOverSplitterHoversItForOneTick",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::Move, Where::Splitter}}, {}, "splitter", "Item 1", "Item 0", true, true},
    {"captureHeldOverSplitterTickEndsHover",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::Move, Where::Splitter}, {Act::Tick}},
     {}, "none", "Item 1", "Item 0", false, true},
    {"captureTakenByAnotherWindowResets",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::CaptureToParent}}, {}, "none", "none", "Item 0", false, false},
    {"releaseAfterLostCaptureDoesNothing",
     {{Act::Move, Where::Stripe1}, {Act::LDown}, {Act::CaptureToParent}, {Act::Move, Where::Stripe1}, {Act::LUp}},
     {}, "none", "none", "Item 0", false, false},
    {"rightReleaseReportsClientPoint",
     {{Act::Move, Where::Caption}, {Act::RDown}, {Act::RUp}}, {"OnRightButtonUp 100,11"}, "none", "none", "Item 0", false, false},
    {"rightReleaseOverSplitterIsNonClient",
     {{Act::Move, Where::Splitter}, {Act::RDown}, {Act::RUp}}, {}, "none", "none", "Item 0", false, false},
    {"rightPressOnStripeSelectsNothing",
     {{Act::Move, Where::Stripe1}, {Act::RDown}, {Act::RUp}},
     {"OnRightButtonUp 100,237"}, "Item 1", "none", "Item 0", true, false},
};

class MouseScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(MouseScript, FollowsTheStateTable) {
    const ScriptCase& c = GetParam();
    CtrlWindowHarness h;
    for (const Step& s : c.steps) RunStep(h, s);
    EXPECT_EQ(h.owner.calls, c.calls);
    EXPECT_EQ(HitText(h.ctrl.GetHover()), c.hover);
    EXPECT_EQ(HitText(h.ctrl.GetPushed()), c.pushed);
    EXPECT_EQ(h.SelectedText(), c.selected);
    EXPECT_EQ(MessageLoop::Instance().HasTimer(h.ctrl.GetSafeHwnd(), PelmoraTabCtrl::HoverTimerId), c.timerRunning);
    EXPECT_EQ(::GetCapture() == h.ctrl.GetSafeHwnd(), c.captured);
}

// The row name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MouseScript, testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, ClickGivesTheNewWindowTheFocusAndShowsIt) {
    CtrlWindowHarness h;
    h.Click(CtrlWindowHarness::Center(h.Item(3)->rect));
    EXPECT_EQ(::GetFocus(), h.Item(3)->wnd);
    EXPECT_TRUE(::IsWindowVisible(h.Item(3)->wnd));
    EXPECT_FALSE(::IsWindowVisible(h.Item(0)->wnd));
}

// The refusal is in place before the click, so the release asks and is turned down. Neither the
// focus nor the visible window may have moved towards Item 3 by then.
TEST(Mouse, RefusedClickKeepsFocusAndWindows) {
    CtrlWindowHarness h;
    ::SetFocus(h.Item(0)->wnd);
    h.owner.refuse.insert("Item 3");
    h.Click(CtrlWindowHarness::Center(h.Item(3)->rect));
    EXPECT_EQ(::GetFocus(), h.Item(0)->wnd);
    EXPECT_TRUE(::IsWindowVisible(h.Item(0)->wnd));
    EXPECT_FALSE(::IsWindowVisible(h.Item(3)->wnd));
}

// The pointer rests on the caption, where there is nothing to push, so the focus change can only
// come from the press itself. Giving the parent the focus first makes sure that the selected
// window did not simply have it already.
TEST(Mouse, AnyPressBringsTheFocusBackToTheSelectedWindow) {
    const std::vector<std::pair<const char*, std::function<void(CtrlWindowHarness&)>>> presses = {
        {"left on nothing", [](CtrlWindowHarness& h) { h.LeftDown(); h.LeftUp(); }},
        {"middle", [](CtrlWindowHarness& h) { h.MiddleDown(); h.MiddleUp(); }},
        {"right", [](CtrlWindowHarness& h) { h.RightDown(); h.RightUp(); }},
    };
    for (const auto& [name, press] : presses) {
        CtrlWindowHarness h;
        h.parent.SetFocus();
        h.MoveTo(h.Center(h.ctrl.GetCaptionRect()));
        press(h);
        EXPECT_EQ(::GetFocus(), h.Item(0)->wnd) << name;
    }
}

// With both interfaces null, the stripe click has nobody to ask or tell and still selects. The
// menu click that follows has no listener either and must leave the selection at Item 2.
TEST(Mouse, NoOwnerMeansEverySelectionIsAllowed) {
    CtrlWindowHarness h;
    h.ctrl.SetAbility(nullptr);
    h.ctrl.SetNotify(nullptr);
    h.Click(CtrlWindowHarness::Center(h.Item(2)->rect));
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetMenuButtonRect()));
    EXPECT_EQ(h.SelectedText(), "Item 2");
}

// The second click comes 50 ms after the first at the same point, so its press arrives as a double
// click. Item 2 is already selected by then, hence a single pair of owner calls, and the second
// press must not leave the item pushed.
TEST(Mouse, DoubleClickOnAnItemSelectsOnce) {
    CtrlWindowHarness h;
    const POINT p = CtrlWindowHarness::Center(h.Item(2)->rect);
    h.Click(p);
    h.Advance(50);
    h.Click(p);
    EXPECT_EQ(h.owner.calls, (Strings{"CanSelect Item 2", "OnSelect Item 2"}));
    EXPECT_TRUE(h.ctrl.GetPushed().IsNone());
}

TEST(Mouse, SplitterIsNonClientWhetherActiveOrNot) {
    for (bool active : {true, false}) {
        CtrlWindowHarness h;
        h.ctrl.SetActiveSplitter(active);
        const RECT s = h.ctrl.GetSplitterRect();
        // Rectangles exclude their right and bottom edges, so these are the first and last pixels
        // that belong to the splitter. The row at s.bottom is already outside it.
        const POINT inside[] = {{s.left, s.top}, {s.right - 1, s.bottom - 1}};
        for (POINT p : inside) {
            // WM_NCHITTEST carries screen coordinates in its lParam, unlike client mouse messages,
            // so the point has to be converted first.
            const POINT screen = h.ToScreen(p);
            EXPECT_EQ(h.ctrl.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), kHitSplitterCode);
        }
        const POINT below = h.ToScreen(POINT{s.left, s.bottom});
        EXPECT_EQ(h.ctrl.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(below.x, below.y)), HTCLIENT);
    }
}

// Handles can be compared here because LoadCursor returns the same shared handle for a system
// cursor each time.
TEST(Mouse, SplitterCursorFollowsTheOptionAndTheLoadedCursor) {
    CtrlWindowHarness h;
    const POINT splitter = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
    h.MoveTo(splitter);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS)) << "no splitter cursor loaded";

    h.ctrl.SetActiveSplitter(false);
    // Leaving the splitter and coming back makes the control choose the cursor again under the new
    // option. Without the detour the second move would go to the point where the pointer already
    // is.
    h.MoveTo(h.Center(h.ctrl.GetCaptionRect()));
    h.MoveTo(splitter);
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS)) << "inactive splitter";

    h.MoveTo(h.Center(h.ctrl.GetCaptionRect()));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

// --- Splitter drags and double clicks (stripe pitch 31, eight visible items) ---

struct DragCase {
    const char* name;
    PelmoraTabCtrl::Layout layout;
    bool hideEmptyBar; // with the menu button hidden
    int startStripes;
    std::vector<std::pair<int, int>> moves; // pointer offset from the press, stripe count after it
};

// Steps are the offset divided by the pitch of 31, rounded to the nearest: 47 gives 2, so 5
// becomes 3; -15 gives 0 and -16 gives 1, so 5 becomes 6. With the splitter between the items
// above and the windows below, the sign turns round and 47 gives 7. When an empty bar hides, 7
// stripes are skipped between 6 and 8: 31 down from 8 gives 6, and 31 up from 6 gives 8.
const DragCase kDrags[] = {
    {"down47From5", PelmoraTabCtrl::WindowsSplitterStripesButtons, false, 5, {{47, 3}}},
    {"up15NoChangeUp16Six", PelmoraTabCtrl::WindowsSplitterStripesButtons, false, 5, {{-15, 5}, {-16, 6}}},
    {"layout1LikeLayout0", PelmoraTabCtrl::WindowsSplitterButtonsStripes, false, 5, {{47, 3}, {-16, 6}}},
    {"layout2Reversed", PelmoraTabCtrl::ButtonsStripesSplitterWindows, false, 5, {{47, 7}, {-16, 4}}},
    {"layout3Reversed", PelmoraTabCtrl::StripesButtonsSplitterWindows, false, 5, {{47, 7}, {-16, 4}}},
    {"hiddenBarFromAllStripes", PelmoraTabCtrl::WindowsSplitterStripesButtons, true, 8, {{15, 8}, {31, 6}}},
    {"hiddenBarLastButtonsGoTogether", PelmoraTabCtrl::WindowsSplitterStripesButtons, true, 6, {{-31, 8}}},
    {"hiddenBarDownWithoutAdjustment", PelmoraTabCtrl::WindowsSplitterStripesButtons, true, 6, {{31, 5}}},
    {"clampAndRecoverWithinOneDrag", PelmoraTabCtrl::WindowsSplitterStripesButtons, false, 5,
     {{250, 0}, {0, 5}, {-200, 8}, {2, 5}}},
};

class SplitterDrag : public testing::TestWithParam<DragCase> {};

// The count is worked out from the press point and the count at that moment, not from the previous
// move. In the clamping row 250 is 8 steps, 5 - 8 stops at 0, and going back to offset 0 gives 5
// again; -200 is 6 steps and stops at 8. Adding up clamped steps would lose the way back.
TEST_P(SplitterDrag, StepsFromTheDragStart) {
    const DragCase& c = GetParam();
    CtrlWindowHarness h(8, c.startStripes);
    h.ctrl.SetLayout(c.layout);
    h.ctrl.SetShowMenuButton(!c.hideEmptyBar);
    h.ctrl.SetHideEmptyButtonBar(c.hideEmptyBar);
    // The layout, menu button and bar options all move the splitter, so the layout is brought up
    // to date before its rectangle is read for the press.
    h.ctrl.Update();
    const POINT start = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
    h.MoveTo(start);
    h.LeftDown();
    EXPECT_EQ(h.ctrl.GetPushed(), PelmoraTabCtrl::HitSplitter);
    // The capture is what keeps a long drag alive. With five stripes in the first layout the
    // splitter's centre is at y 219, so an offset of 250 ends at 469, below the 400-pixel client
    // area.
    EXPECT_EQ(::GetCapture(), h.ctrl.GetSafeHwnd());
    for (auto [dy, stripes] : c.moves) {
        // The start point stays fixed although the splitter itself moves with the count.
        h.MoveTo(POINT{start.x, start.y + dy});
        EXPECT_EQ(h.ctrl.GetStripeCount(), stripes) << "after moving " << dy;
        // Stripes and buttons share the eight visible items, so a drag may only shift items
        // between the two.
        EXPECT_EQ(h.ctrl.GetStripeCount() + h.ctrl.GetButtonCount(), 8);
    }
    EXPECT_TRUE(h.ctrl.GetHover().IsNone()) << "no hover while dragging";
    h.LeftUp();
    EXPECT_TRUE(h.ctrl.GetPushed().IsNone());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(h.owner.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SplitterDrag, testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitterDrag, InactiveSplitterNeitherDragsNorToggles) {
    CtrlWindowHarness h(8, 5);
    h.ctrl.SetActiveSplitter(false);
    h.ctrl.Update();
    const POINT start = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
    h.MoveTo(start);
    h.LeftDown();
    h.MoveTo(POINT{start.x, start.y + 47});
    h.LeftUp();
    EXPECT_EQ(h.ctrl.GetStripeCount(), 5);
    EXPECT_TRUE(h.ctrl.GetPushed().IsNone());
    // Nothing has moved, so the start point is still on the splitter, and these two clicks form
    // the double click that would toggle an active one.
    h.Click(start);
    h.Click(start);
    EXPECT_EQ(h.ctrl.GetStripeCount(), 5);
}

// From a mixed 5 and 3 the toggle goes to all stripes, and from all stripes to all buttons. The
// splitter's rectangle is read anew for each click because the toggle moves it.
TEST(SplitterDrag, DoubleClickTogglesAllStripesAndAllButtons) {
    CtrlWindowHarness h(8, 5);
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetSplitterRect()));
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetSplitterRect()));
    EXPECT_EQ(h.ctrl.GetStripeCount(), 8);
    EXPECT_EQ(h.ctrl.GetButtonCount(), 0);
    // The pause goes past the double-click time, so the next click starts a new pair and does not
    // join the earlier one.
    h.Advance(1000);
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetSplitterRect()));
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetSplitterRect()));
    EXPECT_EQ(h.ctrl.GetStripeCount(), 0);
    EXPECT_EQ(h.ctrl.GetButtonCount(), 8);
}

// A metric that gives no stripe pitch must not stop the control, only the drag.
TEST(SplitterDrag, NoStepWithoutStripePitch) {
    // The metric is changed only after the press, so the drag starts from a normal layout and the
    // splitter is where the pointer expects it. With the usual pitch of 31 the two moves would
    // give 3 and 7 stripes; here the count has to stay at 5 both ways.
    for (int stripeHeight : {-1, -31}) {
        CtrlWindowHarness h(8, 5);
        const POINT start = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
        h.MoveTo(start);
        h.LeftDown();
        h.metrics.stripe = stripeHeight;
        h.MoveTo(POINT{start.x, start.y + 47});
        h.MoveTo(POINT{start.x, start.y - 60});
        EXPECT_EQ(h.ctrl.GetStripeCount(), 5) << stripeHeight;
        h.LeftUp();
    }
}

} // namespace

namespace {

// An owner that closes the control from inside one of its callbacks, as a dialog
// that ends on a click would.
class ClosingOwner : public PelmoraTabCtrl::Ability, public PelmoraTabCtrl::Notify {
public:
    std::string closeIn;
    std::vector<std::string> calls;

    bool CanSelect(PelmoraTabCtrl* c, PelmoraTabCtrl::Item*) override {
        // The owner still answers true after closing the control. The expected calls end with
        // CanSelect, so the control must notice that its window is gone and not go on to OnSelect.
        Maybe(c, "CanSelect");
        return true;
    }
    void OnSelect(PelmoraTabCtrl* c) override { Maybe(c, "OnSelect"); }
    void OnRightButtonUp(PelmoraTabCtrl* c, POINT) override { Maybe(c, "OnRightButtonUp"); }
    void OnMenuButtonClicked(PelmoraTabCtrl* c, const RECT*) override { Maybe(c, "OnMenuButtonClicked"); }

private:
    void Maybe(PelmoraTabCtrl* c, const std::string& what) {
        // The call is recorded before the window is destroyed, so the callback that closes the
        // control is itself part of the expected list.
        calls.push_back(what);
        if (what == closeIn) c->DestroyWindow();
    }
};

// Only the window goes away; the control object belongs to the harness and can still be asked for
// its state. It must come back from the callback without items, without a capture taken by the
// press, and with its hover timer stopped.
TEST(Mouse, OwnerMayCloseTheControlFromAnyCallback) {
    struct Case {
        const char* callback;
        Where where;
        bool right;
        Strings calls;
    };
    const Case cases[] = {
        {"CanSelect", Where::Stripe1, false, {"CanSelect"}},
        {"OnSelect", Where::Stripe1, false, {"CanSelect", "OnSelect"}},
        {"OnMenuButtonClicked", Where::Menu, false, {"OnMenuButtonClicked"}},
        {"OnRightButtonUp", Where::Stripe1, true, {"OnRightButtonUp"}},
    };
    for (const Case& c : cases) {
        CtrlWindowHarness h;
        ClosingOwner closing;
        closing.closeIn = c.callback;
        h.ctrl.SetAbility(&closing);
        h.ctrl.SetNotify(&closing);
        h.MoveTo(PointOf(h, c.where));
        if (c.right) {
            h.RightDown();
            h.RightUp();
        } else {
            h.LeftDown();
            h.LeftUp();
        }
        EXPECT_EQ(closing.calls, c.calls) << c.callback;
        EXPECT_FALSE(::IsWindow(h.ctrl.GetSafeHwnd())) << c.callback;
        EXPECT_EQ(h.ctrl.GetItemCount(), 0) << c.callback;
        EXPECT_EQ(::GetCapture(), nullptr) << c.callback;
        h.Advance(50); // no timer of the closed control fires
    }
}

} // namespace

namespace {

// Which interaction steps repaint: hover changes, pushes and count-changing drag steps
// do; moves that change nothing, drag steps within the same count and the splitter
// press do not.
TEST(Mouse, RepaintsOnlyWhatChanges) {
    struct Case {
        const char* name;
        std::function<void(CtrlWindowHarness&)> before;
        std::function<void(CtrlWindowHarness&)> step;
        bool repaints;
    };
    auto at = [](CtrlWindowHarness& h, Where w) { return PointOf(h, w); };
    // The offset counts from the splitter's present centre. After a press that has not moved it
    // yet, this equals the offset from the drag start: 10 rounds to no step and paints nothing,
    // while 31 is one whole step.
    auto splitterBy = [](CtrlWindowHarness& h, int dy) {
        const POINT s = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
        return POINT{s.x, s.y + dy};
    };
    const Case cases[] = {
        {"hoverStarts", [](CtrlWindowHarness&) {}, [&](CtrlWindowHarness& h) { h.MoveTo(at(h, Where::Stripe1)); }, true},
        {"sameElement", [&](CtrlWindowHarness& h) { h.MoveTo(at(h, Where::Stripe1)); },
         [&](CtrlWindowHarness& h) { h.MoveTo(POINT{at(h, Where::Stripe1).x + 3, at(h, Where::Stripe1).y}); }, false},
        {"overNothing", [&](CtrlWindowHarness& h) { h.MoveTo(at(h, Where::Stripe1)); },
         [&](CtrlWindowHarness& h) { h.MoveTo(at(h, Where::Caption)); }, false},
        {"tickOverElement", [&](CtrlWindowHarness& h) { h.MoveTo(at(h, Where::Stripe1)); },
         [](CtrlWindowHarness& h) { h.Advance(10); }, false},
        {"tickOverNothing",
         [&](CtrlWindowHarness& h) {
             h.MoveTo(at(h, Where::Stripe1));
             // The caption takes no hover, so Item 1 keeps its hover look until the timer's tick
             // removes it. That tick is the step being measured.
             h.MoveTo(at(h, Where::Caption));
         },
         [](CtrlWindowHarness& h) { h.Advance(10); }, true},
        {"pressOnNothing", [&](CtrlWindowHarness& h) { h.MoveTo(at(h, Where::Caption)); },
         [](CtrlWindowHarness& h) { h.LeftDown(); }, false},
        {"splitterPress", [&](CtrlWindowHarness& h) { h.MoveTo(splitterBy(h, 0)); },
         [](CtrlWindowHarness& h) { h.LeftDown(); }, false},
        {"dragWithinOneStep",
         [&](CtrlWindowHarness& h) {
             h.MoveTo(splitterBy(h, 0));
             h.LeftDown();
         },
         [&](CtrlWindowHarness& h) { h.MoveTo(splitterBy(h, 10)); }, false},
        {"dragOneStep",
         [&](CtrlWindowHarness& h) {
             h.MoveTo(splitterBy(h, 0));
             h.LeftDown();
         },
         [&](CtrlWindowHarness& h) { h.MoveTo(splitterBy(h, 31)); }, true},
    };
    for (const Case& c : cases) {
        CtrlWindowHarness h;
        ctrltest::RecordingDraw draw;
        h.ctrl.SetDraw(&draw);
        c.before(h);
        // Pending paints from the setup, the first full one included, are worked off before the
        // recording is cleared. Otherwise they would be counted as the step's own.
        h.Pump();
        draw.calls.clear();
        c.step(h);
        h.Pump();
        EXPECT_EQ(!draw.calls.empty(), c.repaints) << c.name;
    }
}

// What each step repaints: the elements whose looks it changes (and the border, which
// spans the client area), not the whole control.
TEST(Mouse, RepaintsTheElementsThatChangeOnly) {
    struct Case {
        const char* name;
        Where from;
        Where to;
        Strings drawn;
    };
    // The lists follow the painting order, not the order of the change: moving from Item 7 to the
    // menu button names the menu button first, then the bar, then the button lying on it.
    const Case cases[] = {
        {"hoverStarts", Where::Caption, Where::Stripe2, {"Begin", "Border", "Stripe Item 2", "End"}},
        {"nextStripe", Where::Stripe1, Where::Stripe2, {"Begin", "Border", "Stripe Item 1", "Stripe Item 2", "End"}},
        {"toTheMenuButton", Where::Button1, Where::Menu, {"Begin", "Border", "MenuButton", "ButtonBar", "Button Item 7", "End"}},
    };
    // The element names without rectangles and separator flags.
    auto names = [](const ctrltest::RecordingDraw& draw) {
        Strings out;
        for (std::string n : draw.Names()) {
            // The flag goes first, because it would hide the last word examined next. The leading
            // blank keeps " sep" from matching the end of "nosep", and the length check keeps the
            // subtraction from wrapping on short names.
            for (const char* flag : {" sep", " nosep"})
                if (n.size() > std::strlen(flag) && n.compare(n.size() - std::strlen(flag), std::string::npos, flag) == 0)
                    n.resize(n.size() - std::strlen(flag));
            // The last word is cut only if it holds a comma, which marks a rectangle: "Border
            // 0,0,200,400" becomes "Border", while "Button Item 7" keeps its number.
            const std::size_t cut = n.rfind(' ');
            if (cut != std::string::npos && n.find(',', cut) != std::string::npos) n.resize(cut);
            out.push_back(n);
        }
        return out;
    };
    for (const Case& c : cases) {
        CtrlWindowHarness h;
        ctrltest::RecordingDraw draw;
        h.ctrl.SetDraw(&draw);
        h.MoveTo(PointOf(h, c.from));
        h.Pump();
        draw.calls.clear();
        h.MoveTo(PointOf(h, c.to));
        h.Pump();
        EXPECT_EQ(names(draw), c.drawn) << c.name;
    }

    // A press changes the pressed item and the selected one (Item 0); the click that
    // selects it adds the caption, which shows its text.
    CtrlWindowHarness h;
    ctrltest::RecordingDraw draw;
    h.ctrl.SetDraw(&draw);
    h.MoveTo(PointOf(h, Where::Stripe2));
    h.Pump();
    draw.calls.clear();
    h.LeftDown();
    h.Pump();
    const Strings pressed = names(draw);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "Stripe Item 0"), 1) << "the selected item";
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "Stripe Item 2"), 1) << "the pressed item";
    // Items 0 to 2 cover y 191 to 284 and Item 5 starts at 346, so even one rectangle around both
    // changed stripes would not reach it. Item 1, lying between them, is left unchecked.
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "Stripe Item 5"), 0) << "an item below both";
    draw.calls.clear();
    h.LeftUp();
    h.Pump();
    // The checks below only make sense once the release has really changed the selection, so the
    // test stops here if it has not.
    ASSERT_EQ(h.ctrl.GetSelected(), h.Item(2));
    const Strings released = names(draw);
    EXPECT_EQ(std::count(released.begin(), released.end(), "Caption"), 1);
    EXPECT_EQ(std::count(released.begin(), released.end(), "Stripe Item 2"), 1);
    EXPECT_EQ(std::count(released.begin(), released.end(), "Stripe Item 5"), 0);
}

} // namespace
