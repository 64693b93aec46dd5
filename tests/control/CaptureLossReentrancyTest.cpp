// The mouse capture taken away from the control in the middle of a splitter drag or an
// item press, in each way it happens: the control hears of it once, forgets the press
// and the hover, keeps the arrangement the last drag step left, and takes no further
// steps from the same gesture.

#include "tests/control/CountingPane.h"

#include "platform/core/WindowApi.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "platform/widgets/MessageBoxLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ctrltest::Center;
using ctrltest::Pane;

struct LossCase {
    const char* name;
    std::function<void(Pane&)> lose;
    bool destroysCtrl = false;
};

const LossCase kLosses[] = {
    {"anotherWindowTakesIt", [](Pane& p) { p.other.SetCapture(); }},
    {"released", [](Pane&) { ::ReleaseCapture(); }},
    {"hidden", [](Pane& p) { p.ctrl.ShowWindow(SW_HIDE); }},
    {"disabled", [](Pane& p) { p.ctrl.EnableWindow(FALSE); }},
    {"messageBoxOpens",
     [](Pane& p) {
         ScopedMessageBoxObserver answer([](const MessageBoxLog::Record&) -> std::optional<int> { return IDOK; });
         ::MessageBox(p.parent.GetSafeHwnd(), "Interrupted", "Pane", MB_OK);
     }},
    {"destroyed", [](Pane& p) { p.ctrl.DestroyWindow(); }, true},
};

class CaptureLoss : public testing::TestWithParam<LossCase> {};

TEST_P(CaptureLoss, MidDragKeepsTheLastStepAndTakesNoMore) {
    const LossCase& c = GetParam();
    Pane p;
    const POINT start = Center(p.ctrl.GetSplitterRect());
    p.MoveTo(start);
    p.screen->Press(MouseButton::Left);
    ASSERT_EQ(::GetCapture(), p.ctrl.GetSafeHwnd());
    p.MoveTo(POINT{start.x, start.y + 47});
    ASSERT_EQ(p.ctrl.GetStripeCount(), 3);

    c.lose(p);
    p.screen->Pump();
    EXPECT_EQ(p.ctrl.captureChanges, 1);
    EXPECT_TRUE(p.ctrl.GetPushed().IsNone());
    EXPECT_TRUE(p.ctrl.GetHover().IsNone());
    if (c.destroysCtrl) {
        EXPECT_EQ(::GetCapture(), nullptr);
    } else {
        EXPECT_NE(::GetCapture(), p.ctrl.GetSafeHwnd());
        EXPECT_EQ(p.ctrl.GetStripeCount(), 3);

        // The rest of the gesture moves nothing.
        p.MoveTo(POINT{start.x, start.y - 60});
        p.screen->Release(MouseButton::Left);
        p.screen->Pump();
        EXPECT_EQ(p.ctrl.GetStripeCount(), 3);
        EXPECT_EQ(p.ctrl.GetStripeCount() + p.ctrl.GetButtonCount(), 8);
        EXPECT_EQ(p.ctrl.captureChanges, 1);
    }
    EXPECT_EQ(p.owner.calls, std::vector<std::string>{});
}

TEST_P(CaptureLoss, MidPressOfAnItemSelectsNothing) {
    const LossCase& c = GetParam();
    Pane p;
    PelmoraTabCtrl::Item* target = p.ctrl.GetItem(2);
    PelmoraTabCtrl::Item* selected = p.ctrl.GetSelected();
    ASSERT_NE(target, selected);
    p.MoveTo(Center(target->rect));
    p.screen->Press(MouseButton::Left);
    ASSERT_EQ(p.ctrl.GetPushed().GetItem(), target);

    c.lose(p);
    p.screen->Pump();
    EXPECT_EQ(p.ctrl.captureChanges, 1);
    EXPECT_TRUE(p.ctrl.GetPushed().IsNone());
    EXPECT_TRUE(p.ctrl.GetHover().IsNone());
    if (!c.destroysCtrl) {
        p.screen->Release(MouseButton::Left); // over the item it pressed
        p.screen->Pump();
        EXPECT_EQ(p.ctrl.GetSelected(), selected);
    }
    EXPECT_EQ(p.owner.calls, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureLoss, testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
