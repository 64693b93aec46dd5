// Moving the boundary between stripes and buttons, and the counts before and after
// the layout's normalisation.

#include "tests/control/PaneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace pane_test {
namespace {

// Runs a table of boundary changes and compares the items' group flags and the counts twice, right
// after the change and again after Update(), which normalises the flags. In the flag strings S is
// a stripe and B a button, and a small letter marks a hidden item. The two looks differ because
// the changes may leave hidden items in the wrong group or start from a mixed list. A last test
// shows that the changes alone cause neither layout nor painting.
struct DistributionCase {
    const char* name;
    std::string items; // see PaneTest::AddItems
    std::function<void(Ctrl&)> change;
    std::string flags; // right after the change
    int stripes, buttons; // right after the change
    std::string flagsAfterUpdate;
    int stripesAfterUpdate, buttonsAfterUpdate;
};

// ShowLess turns the last visible stripe into a button and ShowMore the first visible button into
// a stripe, both passing over hidden items: "SbB" becomes "SbS". Counting stops at the first item
// of the other group, hidden or not, from the front for stripes and from the end for buttons, so
// "SbS" counts 1 and 0. Update() then makes everything after the first visible button a button and
// everything before it a stripe, giving "SsS" with 2 and 0.
const DistributionCase kCases[] = {
    {"ShowLess", "SSSSSSBB", [](Ctrl& c) { c.ShowLess(); }, "SSSSSBBB", 5, 3, "SSSSSBBB", 5, 3},
    {"ShowMoreTwice", "SSSSSBBB", [](Ctrl& c) { c.ShowMore(); c.ShowMore(); },
     "SSSSSSSB", 7, 1, "SSSSSSSB", 7, 1},
    {"ShowMoreWithoutButtons", "SSsS", [](Ctrl& c) { c.ShowMore(); }, "SSsS", 3, 0, "SSsS", 3, 0},
    {"ShowMoreSkipsHiddenButtons", "SbB", [](Ctrl& c) { c.ShowMore(); }, "SbS", 1, 0, "SsS", 2, 0},
    {"ShowLessWithoutStripes", "BBbB", [](Ctrl& c) { c.ShowLess(); }, "BBbB", 0, 3, "BBbB", 0, 3},
    // The hidden stripe keeps its flag until the next normalisation.
    {"ShowLessLeavesHiddenStripe", "SsB", [](Ctrl& c) { c.ShowLess(); }, "BsB", 0, 1, "BbB", 0, 2},
    {"SetStripeCountOne", "SsS", [](Ctrl& c) { c.SetStripeCount(1); }, "SbB", 1, 1, "SsB", 1, 1},
    {"SetStripeCountTwo", "SsS", [](Ctrl& c) { c.SetStripeCount(2); }, "SsS", 2, 0, "SsS", 2, 0},
    {"SetStripeCountZero", "SSB", [](Ctrl& c) { c.SetStripeCount(0); }, "BBB", 0, 3, "BBB", 0, 3},
    {"SetStripeCountNegative", "SsB", [](Ctrl& c) { c.SetStripeCount(-3); }, "BbB", 0, 2, "BbB", 0, 2},
    {"SetStripeCountMostNegative", "SSB",
     [](Ctrl& c) { c.SetStripeCount(std::numeric_limits<int>::min()); }, "BBB", 0, 3, "BBB", 0, 3},
    {"SetStripeCountBeyondVisible", "SbB", [](Ctrl& c) { c.SetStripeCount(9); }, "SsS", 2, 0, "SsS", 2, 0},
    {"SetStripeCountHiddenAfterLast", "SSsB", [](Ctrl& c) { c.SetStripeCount(2); }, "SSbB", 2, 1,
     "SSsB", 2, 1},
    {"UnnormalisedCounts", "SBSB", [](Ctrl&) {}, "SBSB", 1, 1, "SBBB", 1, 3},
    {"Empty", "", [](Ctrl& c) { c.ShowMore(); c.ShowLess(); c.SetStripeCount(3); }, "", 0, 0, "", 0, 0},
};

class DistributionTableTest : public PaneTest,
                              public ::testing::WithParamInterface<DistributionCase> {};

TEST_P(DistributionTableTest, FlagsAndCounts) {
    const DistributionCase& c = GetParam();
    AddItems(c.items);
    c.change(ctrl);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(ctrl.GetStripeCount(), c.stripes);
    EXPECT_EQ(ctrl.GetButtonCount(), c.buttons);
    ctrl.Update();
    EXPECT_EQ(Flags(), c.flagsAfterUpdate);
    EXPECT_EQ(ctrl.GetStripeCount(), c.stripesAfterUpdate);
    EXPECT_EQ(ctrl.GetButtonCount(), c.buttonsAfterUpdate);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistributionTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, BoundaryOperationsNeitherLayOutNorRepaint) {
    const std::vector<Item*> items = AddItems("SSSB");
    ctrl.Update();
    // Paints what is pending, so an update region found below could come only from the three calls
    // that follow.
    ctrl.UpdateWindow();
    const RECT stripes = ctrl.GetStripesRect();
    ctrl.ShowLess();
    ctrl.SetStripeCount(0);
    // The flags went from SSSB through SSBB and BBBB to SBBB, yet the rectangles still describe
    // the first state.
    ctrl.ShowMore();
    EXPECT_EQ(ctrl.GetStripesRect(), stripes);
    EXPECT_FALSE(::GetUpdateRect(ctrl.GetSafeHwnd(), nullptr, FALSE));
    EXPECT_EQ(items[0]->rect.left, stripes.left);
}

} // namespace
} // namespace pane_test
