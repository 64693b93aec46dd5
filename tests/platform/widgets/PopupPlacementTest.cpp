/*
 * Checks the arithmetic that keeps menus and tooltips on a screen, with plain rectangles and no
 * window. Place lays a box out from its anchor by alignment, turns it to the anchor's other side
 * where it would cross an edge, and slides it inside where that fails too. Tooltips and submenus
 * start from a cursor or a parent rectangle instead and also depend on the reading direction.
 * Rectangles are half-open, so a box ending at 800 still fits a screen 800 wide.
 */
#include "platform/widgets/PopupPlacement.h"

#include <gtest/gtest.h>

namespace {

using H = PopupPlacement::Horizontal;
using V = PopupPlacement::Vertical;

TEST(PopupPlacement, StaysOnTheScreen) {
    const RECT screen{0, 0, 800, 600};
    struct Case {
        const char* name;
        POINT anchor;
        SIZE size;
        H h;
        V v;
        RECT expected;
    };
    // A left-aligned box 120 wide at x = 750 would end at 870, so it flips to 630..750. One 780
    // wide at x = 60 would end at 840, or start at -720 when flipped, so it slides to 800 - 780 =
    // 20.
    const Case cases[] = {
        {"fits", {100, 100}, {120, 60}, H::Left, V::Top, {100, 100, 220, 160}},
        {"flips left at the right edge", {750, 100}, {120, 60}, H::Left, V::Top, {630, 100, 750, 160}},
        {"flips up at the bottom edge", {100, 580}, {120, 60}, H::Left, V::Top, {100, 520, 220, 580}},
        {"flips both in the corner", {790, 590}, {120, 60}, H::Left, V::Top, {670, 530, 790, 590}},
        {"shifts when neither side fits", {60, 100}, {780, 60}, H::Left, V::Top, {20, 100, 800, 160}},
        {"larger than the screen starts at its edge", {10, 10}, {900, 700}, H::Left, V::Top, {0, 0, 900, 700}},
        {"right aligned", {300, 100}, {120, 60}, H::Right, V::Top, {180, 100, 300, 160}},
        {"right aligned flips at the left edge", {50, 100}, {120, 60}, H::Right, V::Top, {50, 100, 170, 160}},
        {"bottom aligned flips at the top edge", {100, 20}, {120, 60}, H::Left, V::Bottom, {100, 20, 220, 80}},
        {"centred", {400, 300}, {100, 50}, H::Center, V::Center, {350, 275, 450, 325}},
        {"anchor off screen", {-50, -50}, {100, 50}, H::Left, V::Top, {0, 0, 100, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupPlacement::Place(c.anchor, c.size, screen, c.h, c.v), c.expected) << c.name;
}

TEST(PopupPlacement, ToolTipBelowTheCursorOrAbove) {
    const RECT screen{0, 0, 800, 600};
    const auto rtl = PopupPlacement::Flow::RightToLeft;
    EXPECT_EQ(PopupPlacement::PlaceToolTip({100, 100}, {80, 20}, screen), (RECT{100, 120, 180, 140}));
    // Below the cursor the tip would end at 590 + 20 + 20 = 630, so it goes above and ends 2 short
    // of the cursor.
    EXPECT_EQ(PopupPlacement::PlaceToolTip({100, 590}, {80, 20}, screen), (RECT{100, 568, 180, 588}));
    // Sideways the tip slides and does not flip: flipping about 790 would give 710..790.
    EXPECT_EQ(PopupPlacement::PlaceToolTip({790, 100}, {80, 20}, screen), (RECT{720, 120, 800, 140}));
    // Right to left the tip ends at the cursor's column, and stays on the screen too.
    EXPECT_EQ(PopupPlacement::PlaceToolTip({300, 100}, {80, 20}, screen, rtl), (RECT{221, 120, 301, 140}));
    EXPECT_EQ(PopupPlacement::PlaceToolTip({300, 590}, {80, 20}, screen, rtl), (RECT{221, 568, 301, 588}));
    EXPECT_EQ(PopupPlacement::PlaceToolTip({10, 100}, {80, 20}, screen, rtl), (RECT{0, 120, 80, 140}));
}

TEST(PopupPlacement, RightToLeftMenusStartAtTheRight) {
    const RECT screen{0, 0, 800, 600};
    using F = PopupPlacement::Flow;
    EXPECT_EQ(PopupPlacement::Start(F::LeftToRight), H::Left);
    EXPECT_EQ(PopupPlacement::End(F::LeftToRight), H::Right);
    EXPECT_EQ(PopupPlacement::Start(F::RightToLeft), H::Right);
    EXPECT_EQ(PopupPlacement::End(F::RightToLeft), H::Left);
    // A submenu of 100 by 50 beside its parent at [300, 420).
    const int o = PopupPlacement::kSubmenuOverlap;
    struct Case {
        const char* name;
        RECT parent;
        F flow;
        int left;
    };
    // In the last row neither side has room, and the menu does not end flush with the screen at
    // 800. It ends at 790 - o, the point where it would have started on the parent's right.
    const Case cases[] = {
        {"left to right: on the right", {300, 100, 420, 300}, F::LeftToRight, 420 - o},
        {"no room at the right: on the left", {600, 100, 720, 300}, F::LeftToRight, 600 + o - 100},
        {"right to left: on the left", {300, 100, 420, 300}, F::RightToLeft, 300 + o - 100},
        {"no room at the left: on the right", {50, 100, 170, 300}, F::RightToLeft, 170 - o},
        {"room on neither side: the screen keeps it", {0, 100, 790, 300}, F::RightToLeft, 790 - o - 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PopupPlacement::PlaceBeside(c.parent, 150, {100, 50}, screen, c.flow),
                  (RECT{c.left, 150, c.left + 100, 200}))
            << c.name;
    }
}

}  // namespace
