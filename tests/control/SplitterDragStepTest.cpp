/*
 * Checks how a splitter drag turns pointer distance into a number of stripes, without a window. A
 * table drives most cases: each row gives the drag's start, its distance and the current counts,
 * and the expected result. Separate tests cover a pitch that is not positive, the rounding, and
 * distances too large for an int.
 */
#include "control/SplitterDragStep.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using Side = SplitterDragStep::SplitterSide;
using Bar = SplitterDragStep::EmptyBar;

// `startStripes` is the count when the drag began, while `stripes` and `buttons` are the counts
// now, whose sum is the upper limit. In backFromClampRecoversStart they are 0 and 8, yet a
// distance of 0 gives 5 again, the starting count.
struct DragCase {
    const char* name;
    int startStripes;
    int dy;
    Side side;
    Bar bar;
    int stripes; // now
    int buttons; // now
    int expected;
};

// Stripe height 30 (pitch 31), eight visible items.
const DragCase kCases[] = {
    {"down47From5", 5, 47, Side::AboveStripes, Bar::Kept, 5, 3, 3},
    {"up15From5NoStep", 5, -15, Side::AboveStripes, Bar::Kept, 5, 3, 5},
    {"up16From5", 5, -16, Side::AboveStripes, Bar::Kept, 5, 3, 6},
    {"down47From5SplitterBelow", 5, 47, Side::BelowStripes, Bar::Kept, 5, 3, 7},
    {"up16From5SplitterBelow", 5, -16, Side::BelowStripes, Bar::Kept, 5, 3, 4},
    {"halfPitchDownRoundsAway", 5, 15, Side::AboveStripes, Bar::Kept, 5, 3, 5},
    {"hiddenBarAllStripesDown31", 8, 31, Side::AboveStripes, Bar::Hidden, 8, 0, 6},
    {"hiddenBarAllStripesDown15", 8, 15, Side::AboveStripes, Bar::Hidden, 8, 0, 8},
    {"hiddenBarTwoButtonsUp31", 6, -31, Side::AboveStripes, Bar::Hidden, 6, 2, 8},
    {"hiddenBarTwoButtonsDown31", 6, 31, Side::AboveStripes, Bar::Hidden, 6, 2, 5},
    {"keptBarTwoButtonsUp31", 6, -31, Side::AboveStripes, Bar::Kept, 6, 2, 7},
    {"farDownClampsToZero", 5, 10000, Side::AboveStripes, Bar::Kept, 5, 3, 0},
    {"farUpClampsToAll", 5, -10000, Side::AboveStripes, Bar::Kept, 5, 3, 8},
    // The current counts after earlier steps bound the clamp; the start drives the step.
    {"backFromClampRecoversStart", 5, 0, Side::AboveStripes, Bar::Kept, 0, 8, 5},
    {"hugeDistanceStaysDefined", 5, 2000000000, Side::AboveStripes, Bar::Kept, 5, 3, 0},
};

class SplitterDragStepTable : public testing::TestWithParam<DragCase> {};

// With height 30 the pitch is 31, so 47 pixels down is 1.516 pitches, rounded to 2: five stripes
// become 3 with the splitter above them and 7 with it below. With a hidden empty bar, one pitch
// down from eight stripes gives 6, not 7.
TEST_P(SplitterDragStepTable, TargetCount) {
    const DragCase& c = GetParam();
    SplitterDragStep::Input in;
    in.startY = 100;
    in.startStripeCount = c.startStripes;
    in.currentY = 100 + c.dy;
    in.stripeHeight = 30;
    in.side = c.side;
    in.emptyBar = c.bar;
    in.stripeCount = c.stripes;
    in.buttonCount = c.buttons;
    EXPECT_EQ(SplitterDragStep::TargetStripeCount(in), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Drag, SplitterDragStepTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitterDragStep, NoStepWithoutPositivePitch) {
    // The pitch is the height plus one, so -1 is the boundary case with pitch 0. The last value is
    // the smallest int, written as a subtraction because 2147483648 does not fit in an int.
    for (int stripeHeight : {-1, -5, -2147483647 - 1}) {
        SplitterDragStep::Input in;
        in.startStripeCount = 5;
        in.currentY = 200;
        in.stripeHeight = stripeHeight;
        in.stripeCount = 5;
        in.buttonCount = 3;
        EXPECT_EQ(SplitterDragStep::TargetStripeCount(in), std::nullopt) << stripeHeight;
    }
}

TEST(SplitterDragStep, RoundsHalvesAwayFromZero) {
    // 1.516 and -0.516 are the table's 47 / 31 and -16 / 31. 2.5 must give 3, where rounding
    // halves to even would give 2.
    const std::pair<float, int> cases[] = {{0.5f, 1},  {0.49f, 0},  {-0.5f, -1}, {-0.49f, 0},
                                           {1.516f, 2}, {-0.516f, -1}, {0.0f, 0},   {2.5f, 3}};
    for (auto [q, expected] : cases) EXPECT_EQ(SplitterDragStep::RoundHalfAway(q), expected) << q;
}

} // namespace

namespace {

TEST(SplitterDragStep, ExtremePointerDistancesClamp) {
    SplitterDragStep::Input in;
    in.startStripeCount = 5;
    in.stripeHeight = 30;
    in.stripeCount = 5;
    in.buttonCount = 3;
    // The distance is 4000000000, more than an int holds, so the difference must not be computed
    // in int. Swapping the ends drags upwards and reaches the other limit, 5 + 3 = 8.
    in.startY = -2000000000;
    in.currentY = 2000000000;
    EXPECT_EQ(SplitterDragStep::TargetStripeCount(in), 0);
    std::swap(in.startY, in.currentY);
    EXPECT_EQ(SplitterDragStep::TargetStripeCount(in), 8);
}

} // namespace
