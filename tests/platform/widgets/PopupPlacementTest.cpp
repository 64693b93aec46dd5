/*
 * Checks where a popup or tooltip of a given size lands for an anchor on an 800 x 600 screen. It
 * is all rectangle arithmetic: keep the wanted side, flip to the other side of the anchor, or
 * shift back onto the screen.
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
    // At x 750 a width of 120 would reach 870, so the popup flips to 630..750. At x 60 a width of
    // 780 fits neither way (840 or -720), so it shifts to 800 - 780 = 20.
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
    // The tip starts 20 below the cursor. At y 590 it would end at 630, so it goes above, ending
    // at 588. Sideways it shifts and does not flip: 800 - 80 = 720.
    EXPECT_EQ(PopupPlacement::PlaceToolTip({100, 100}, {80, 20}, screen), (RECT{100, 120, 180, 140}));
    EXPECT_EQ(PopupPlacement::PlaceToolTip({100, 590}, {80, 20}, screen), (RECT{100, 568, 180, 588}));
    EXPECT_EQ(PopupPlacement::PlaceToolTip({790, 100}, {80, 20}, screen), (RECT{720, 120, 800, 140}));
}

}  // namespace
