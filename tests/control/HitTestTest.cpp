// Mapping client points to elements, on six stripes and two buttons in the default layout:
// stripes 1..199 x 191 + 31k .. 222 + 31k, buttons 1..89 and 89..177 x 377..399, the
// menu button 177..199 x 377..399, the splitter 1..199 x 185..191.

#include "tests/control/PaneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pane_test {
namespace {

constexpr int kNone = -1;
constexpr int kSplitter = -2;
constexpr int kMenuButton = -3;

struct HitCase {
    POINT pt;
    int hit;  // item index, or one of the constants above
    int item; // GetItemFromPoint: item index or kNone
};

const HitCase kCases[] = {
    {{1, 191}, 0, 0},               // top-left corner of the first stripe
    {{198, 221}, 0, 0},             // its last pixel
    {{100, 222}, 1, 1},             // its bottom edge belongs to the next stripe
    {{199, 200}, kNone, kNone},     // right edge of every stripe
    {{100, 376}, 5, 5},             // last row of the last stripe
    {{0, 200}, kNone, kNone},       // the border
    {{100, 185}, kSplitter, kNone}, // splitter, first row
    {{100, 190}, kSplitter, kNone}, // splitter, last row
    {{88, 390}, 6, 6},
    {{89, 390}, 7, 7},
    {{176, 398}, 7, 7},
    {{177, 390}, kMenuButton, kNone},
    {{198, 398}, kMenuButton, kNone},
    {{100, 399}, kNone, kNone}, // bottom edge of the bar
    {{100, 100}, kNone, kNone}, // windows area
};

class HitTestTableTest : public PaneTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTableTest, ElementUnderThePoint) {
    const HitCase& c = GetParam();
    const std::vector<Item*> items = AddItems("SSSSSSBB");
    ctrl.Update();
    Ctrl::HitResult expected;
    if (c.hit == kSplitter)
        expected = Ctrl::HitSplitter;
    else if (c.hit == kMenuButton)
        expected = Ctrl::HitMenuButton;
    else if (c.hit >= 0)
        expected = items[static_cast<std::size_t>(c.hit)];
    EXPECT_EQ(ctrl.HitTest(c.pt), expected);
    EXPECT_EQ(ctrl.GetItemFromPoint(c.pt), c.item >= 0 ? items[static_cast<std::size_t>(c.item)] : nullptr);
}

// Named by the point and what is under it: "At177x390_MenuButton".
std::string CaseName(const ::testing::TestParamInfo<HitCase>& info) {
    const HitCase& c = info.param;
    std::string what = c.hit == kSplitter     ? "Splitter"
                       : c.hit == kMenuButton ? "MenuButton"
                       : c.hit == kNone       ? "Nothing"
                                              : "Item" + std::to_string(c.hit);
    return "At" + std::to_string(c.pt.x) + "x" + std::to_string(c.pt.y) + "_" + what;
}

INSTANTIATE_TEST_SUITE_P(Points, HitTestTableTest, ::testing::ValuesIn(kCases), CaseName);

using HitTestTest = PaneTest;

TEST_F(HitTestTest, DisabledStripeIsFoundButNotHit) {
    const std::vector<Item*> items = AddItems("SSB");
    items[1]->disabled = true;
    ctrl.Update();
    const POINT inside{10, items[1]->rect.top + 1};
    EXPECT_EQ(ctrl.GetItemFromPoint(inside), items[1]);
    EXPECT_EQ(ctrl.HitTest(inside), nullptr);
}

TEST_F(HitTestTest, HiddenItemIsNeverReturnedFromItsOldRectangle) {
    const std::vector<Item*> items = AddItems("SSSB");
    ctrl.Update();
    const POINT inLast{10, items[2]->rect.top + 1};
    items[2]->visible = false;
    EXPECT_EQ(ctrl.GetItemFromPoint(inLast), nullptr);
    EXPECT_EQ(ctrl.HitTest(inLast), nullptr);
}

TEST_F(HitTestTest, SplitterIsHitAlsoWhenInactive) {
    AddItems("SB");
    ctrl.SetActiveSplitter(false);
    ctrl.Update();
    const RECT& s = ctrl.GetSplitterRect();
    EXPECT_EQ(s.bottom - s.top, 6); // the fixed metrics ignore the option
    EXPECT_EQ(ctrl.HitTest(POINT{s.left, s.top}), Ctrl::HitSplitter);
}

TEST_F(HitTestTest, ButtonRunningIntoTheMenuButtonIsHitOnlyOutsideIt) {
    // Eight buttons of 28 pixels overrun the 176-pixel bar: the seventh spans 169..197.
    const std::vector<Item*> items = AddItems("BBBBBBBB");
    ctrl.Update();
    ASSERT_EQ(items[6]->rect.right, 197);
    EXPECT_EQ(ctrl.HitTest(POINT{170, 380}), items[6]);
    EXPECT_EQ(ctrl.HitTest(POINT{180, 380}), Ctrl::HitMenuButton);
    EXPECT_EQ(ctrl.GetItemFromPoint(POINT{180, 380}), items[6]);
}

TEST_F(HitTestTest, HiddenMenuButtonIsNeverHit) {
    AddItems("SB");
    ctrl.SetShowMenuButton(false);
    ctrl.Update();
    const RECT& bar = ctrl.GetButtonBarRect();
    EXPECT_EQ(ctrl.GetMenuButtonRect().left, ctrl.GetMenuButtonRect().right);
    EXPECT_NE(ctrl.HitTest(POINT{bar.right - 1, bar.top}), Ctrl::HitMenuButton);
    EXPECT_EQ(ctrl.HitTest(POINT{bar.right, bar.top}), nullptr);
}

TEST_F(HitTestTest, EmptyControlHitsOnlySplitterAndMenuButton) {
    ctrl.Update();
    EXPECT_EQ(ctrl.HitTest(POINT{100, 100}), nullptr);
    EXPECT_EQ(ctrl.HitTest(POINT{100, ctrl.GetSplitterRect().top}), Ctrl::HitSplitter);
    EXPECT_EQ(ctrl.HitTest(POINT{ctrl.GetMenuButtonRect().left, ctrl.GetMenuButtonRect().top}),
              Ctrl::HitMenuButton);
}

} // namespace
} // namespace pane_test
