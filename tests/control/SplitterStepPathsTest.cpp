// The splitter moves by one step rule whichever way it is asked: a mouse drag of k stripe
// pitches, k presses of Ctrl+Up/Down and the accessibility bus setting the splitter's value
// to the count k items away all leave the same stripes, buttons and splitter place.

#include "tests/control/CtrlWindowHarness.h"

#include "platform/core/AccessibleNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctrltest::CtrlWindowHarness;

struct Arrangement {
    PelmoraTabCtrl::Layout layout;
    bool hiddenBar; // no menu button and the empty bar hidden: the bar comes and goes whole
    int start;
};

void Arrange(CtrlWindowHarness& h, const Arrangement& a) {
    h.ctrl.SetLayout(a.layout);
    h.ctrl.SetShowMenuButton(!a.hiddenBar);
    h.ctrl.SetHideEmptyButtonBar(a.hiddenBar);
    h.ctrl.SetStripeCount(a.start);
    h.ctrl.Update();
    h.Pump();
}

bool SplitterBelow(PelmoraTabCtrl::Layout layout) {
    return layout == PelmoraTabCtrl::ButtonsStripesSplitterWindows ||
           layout == PelmoraTabCtrl::StripesButtonsSplitterWindows;
}

std::string Bars(CtrlWindowHarness& h) {
    std::string s;
    for (int i = 0; i < h.ctrl.GetItemCount(); ++i) s += h.Item(i)->inButtonBar ? 'b' : 's';
    return s + " splitter@" + std::to_string(h.ctrl.GetSplitterRect().top);
}

// A fresh pane (one window system at a time) arranged as `a`, moved by `move`, read by `read`.
template <typename Move, typename Read = std::string (*)(CtrlWindowHarness&)>
std::string After(const Arrangement& a, Move move, Read read = Bars) {
    CtrlWindowHarness h(8, a.start);
    Arrange(h, a);
    move(h);
    h.Pump();
    return read(h);
}

// `items` more stripes (fewer when negative) by a drag of that many pitches.
void ByMouse(CtrlWindowHarness& h, const Arrangement& a, int items) {
    const int pitch = h.metrics.stripe + 1;
    const int dy = (SplitterBelow(a.layout) ? items : -items) * pitch;
    const POINT s = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
    h.MoveTo(s);
    h.LeftDown();
    h.MoveTo(POINT{s.x, s.y + dy});
    h.LeftUp();
}

void ByKeys(CtrlWindowHarness& h, const Arrangement& a, int items) {
    h.ctrl.SetFocus();
    const bool up = (items > 0) != SplitterBelow(a.layout);
    for (int i = 0; i < (items < 0 ? -items : items); ++i) {
        h.screen->KeyDown(VK_CONTROL);
        h.screen->Key(up ? VK_UP : VK_DOWN);
        h.screen->KeyUp(VK_CONTROL);
        h.Pump();
    }
}

void ByBus(CtrlWindowHarness& h, int items) {
    auto* pane = reinterpret_cast<AccessibleNode*>(
        ::SendMessage(h.ctrl.GetSafeHwnd(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
    ASSERT_NE(pane, nullptr);
    for (AccessibleNode* child : pane->Children()) {
        if (child->Role() != AccessibleRole::Separator) continue;
        EXPECT_TRUE(child->SetValue(child->Value()->current + items));
        return;
    }
    ADD_FAILURE() << "no splitter on the bus";
}

TEST(SplitterStepPaths, MouseKeyboardAndBusLeaveTheSameSplit) {
    for (auto layout : {PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::WindowsSplitterButtonsStripes,
                        PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::StripesButtonsSplitterWindows}) {
        for (bool hiddenBar : {false, true}) {
            for (int start : {0, 1, 6, 7, 8}) {
                // One step each way: all three paths. Longer steps: the drag and the bus
                // (key presses are single steps, each from where the last one left).
                for (int items : {-1, 1, -2, 2, -3, 5}) {
                    const Arrangement a{layout, hiddenBar, start};
                    const std::string what = "layout " + std::to_string(layout) + (hiddenBar ? " hidden bar" : "") +
                                             " from " + std::to_string(start) + " by " + std::to_string(items);
                    const std::string mouse = After(a, [&](CtrlWindowHarness& h) { ByMouse(h, a, items); });
                    EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { ByBus(h, items); }), mouse) << what;
                    if (items == 1 || items == -1) {
                        EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { ByKeys(h, a, items); }), mouse) << what;
                    }
                }
            }
        }
    }
}

// Where the step rule bends the plain count: the hidden bar never holds a lone button.
TEST(SplitterStepPaths, AHiddenBarAppearsAndGoesWithTwoButtons) {
    const struct {
        int start;
        int items;
        int stripes;
    } cases[] = {{8, -1, 6}, {6, 1, 8}, {7, -1, 6}, {6, -1, 5}, {8, 1, 8}, {2, -5, 0}};
    for (const auto& c : cases) {
        const Arrangement a{PelmoraTabCtrl::WindowsSplitterStripesButtons, true, c.start};
        const auto stripes = [](CtrlWindowHarness& h) { return std::to_string(h.ctrl.GetStripeCount()); };
        const std::string what = std::to_string(c.start) + " by " + std::to_string(c.items);
        EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { ByKeys(h, a, c.items); }, stripes), std::to_string(c.stripes)) << what;
        EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { ByBus(h, c.items); }, stripes), std::to_string(c.stripes)) << what;
    }
}

// The keyboard and the bus count items, not pixels: metrics that give no stripe pitch stop
// the pointer's drag, never the item steps.
TEST(SplitterStepPaths, ItemStepsNeedNoStripePitch) {
    const Arrangement a{PelmoraTabCtrl::WindowsSplitterStripesButtons, false, 5};
    const auto noPitch = [](CtrlWindowHarness& h) {
        h.metrics.stripe = -1;
        h.ctrl.Update();
    };
    const auto stripes = [](CtrlWindowHarness& h) { return std::to_string(h.ctrl.GetStripeCount()); };
    EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { noPitch(h); ByMouse(h, a, 1); }, stripes), "5");
    EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { noPitch(h); ByKeys(h, a, 1); }, stripes), "6");
    EXPECT_EQ(After(a, [&](CtrlWindowHarness& h) { noPitch(h); ByBus(h, -2); }, stripes), "3");
}

} // namespace
