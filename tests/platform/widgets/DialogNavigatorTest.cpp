#include "platform/widgets/DialogNavigator.h"

#include "platform/core/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using C = DialogNavigator::Control;
using D = DialogNavigator::Direction;

// A small dialog: a radio group of three (the second checked), a lone check box,
// a disabled push button, another radio group of two, and an OK button.
std::vector<C> Controls() {
    return {
        /*0*/ C{WS_GROUP | WS_TABSTOP, true, true, false},
        /*1*/ C{0, true, true, true},
        /*2*/ C{0, true, true, false},
        /*3*/ C{WS_GROUP | WS_TABSTOP, true, false, false},
        /*4*/ C{WS_TABSTOP, false, false, false},
        /*5*/ C{WS_GROUP, true, true, true},  // a radio group that is no tab stop
        /*6*/ C{0, true, true, false},
        /*7*/ C{WS_GROUP | WS_TABSTOP, true, false, false},
    };
}

TEST(DialogNavigator, TabOrder) {
    struct Case {
        int from;
        D direction;
        int expected;
    };
    const Case cases[] = {
        {-1, D::Forward, 1},   // entering a radio group lands on its checked button
        {1, D::Forward, 3},    // leaving the group skips its other buttons
        {0, D::Forward, 3},
        {3, D::Forward, 7},    // disabled 4 and the non-tab-stop group 5..6 are skipped
        {7, D::Forward, 1},    // wraps around
        {3, D::Backward, 1},
        {1, D::Backward, 7},
        {-1, D::Backward, 7},
        {6, D::Forward, 7},    // from a clicked radio button outside the tab order
    };
    auto controls = Controls();
    for (const Case& c : cases)
        EXPECT_EQ(DialogNavigator::NextTabStop(controls, c.from, c.direction), c.expected)
            << c.from << (c.direction == D::Forward ? " forward" : " backward");
}

TEST(DialogNavigator, NoTabStopsGivesNoFocus) {
    std::vector<C> controls{C{WS_GROUP, true, false, false}, C{WS_TABSTOP, false, false, false}};
    EXPECT_EQ(DialogNavigator::NextTabStop(controls, -1, D::Forward), -1);
    EXPECT_EQ(DialogNavigator::NextTabStop({}, -1, D::Forward), -1);
}

TEST(DialogNavigator, GroupsAndArrowKeys) {
    auto controls = Controls();
    struct Case {
        int from;
        D direction;
        int first, last, expected;
    };
    const Case cases[] = {
        {0, D::Forward, 0, 2, 1}, {2, D::Forward, 0, 2, 0},   // wraps inside the group
        {0, D::Backward, 0, 2, 2}, {5, D::Forward, 5, 6, 6},
        {6, D::Forward, 5, 6, 5}, {3, D::Forward, 3, 4, 3},   // the only other one is disabled
        {7, D::Forward, 7, 7, 7},
    };
    for (const Case& c : cases) {
        int first = -1, last = -1;
        DialogNavigator::GroupBounds(controls, c.from, &first, &last);
        EXPECT_EQ(first, c.first) << c.from;
        EXPECT_EQ(last, c.last) << c.from;
        EXPECT_EQ(DialogNavigator::NextInGroup(controls, c.from, c.direction), c.expected) << c.from;
    }
}

}  // namespace
