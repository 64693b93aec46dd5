// The layout engine: area and item rectangles for every layout and option, the
// selection repair with the window moves it implies, and the tooltip refresh.

#include "tests/control/PaneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pane_test {
namespace {

// The expected rectangles in the order the cases list them by position. A hidden area still has a
// rectangle: it collapses to zero height at the place where it would start, and a hidden menu
// button also has zero width, as in {199, 399, 199, 399}.
struct Areas {
    RECT caption, windows, splitter, stripes, bar, menu;
};

// One row of the table. The defaults describe the plain control, so a case spells out only what it
// changes. Designated initialisers must follow the declaration order, so moving a field here means
// reordering the cases that name it.
struct LayoutCase {
    const char* name;
    std::string items; // see PaneTest::AddItems
    // A layout name reads from top to bottom. ButtonsStripesSplitterWindows, for example, puts the
    // bar at 22, the stripes at 44, the splitter at 230 and the windows area from 236 down. The
    // caption is not part of the name and is placed by captionAlign.
    Ctrl::Layout layout = Ctrl::WindowsSplitterStripesButtons;
    Ctrl::CaptionAlign captionAlign = Ctrl::CaptionAlignTop;
    Ctrl::ButtonsAlign buttonsAlign = Ctrl::ButtonsAlignRight;
    bool showMenuButton = true;
    // The option takes effect only when the bar would really be empty: no visible button and no
    // menu button. MenuButtonKeepsEmptyBar sets it with the menu button still on and expects the
    // full bar.
    bool hideEmptyButtonBar = false;
    bool showBorder = true;
    Metrics metrics{};
    Areas areas{};
    // An item's rectangle spans the full inner width for a stripe and a share of the bar for a
    // button. With the bar hidden, one stripe is a pixel shorter, because no separator row is
    // needed on the side where the bar would have been: six stripes then take 6 * 31 - 1 = 185
    // pixels, from 214 to 399.
    std::vector<RECT> visibleItems{}; // rectangles of the visible items in order; empty: not checked
};

// Builds one rectangle per top. The default left and right are the client's 0 and 200 drawn in by
// a border of one pixel, so the result does not fit the cases without a border.
std::vector<RECT> Stripes(std::initializer_list<int> tops, int height, int left = 1, int right = 199) {
    std::vector<RECT> r;
    for (int t : tops) r.push_back(RECT{left, t, right, t + height});
    return r;
}

// Takes the first list by value, so appending the buttons leaves the shared stripe constants
// unchanged.
std::vector<RECT> Concat(std::vector<RECT> a, const std::vector<RECT>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With a border of 1 the inner area is 1, 1, 199, 399. A caption of 21 pixels at the top therefore
// ends at 22, and one at the bottom starts at 378.
const RECT kCaptionTop{1, 1, 199, 22};
// The buttons share the 176 pixels between 1 and 177. Three buttons get 176 / 3 = 58 each, and the
// last one takes the remainder of 2, giving 58, 58 and 60. With left alignment the first button
// sits at the right end and the row runs leftwards, so the wider last button starts at 1.
const RECT kBar{1, 377, 177, 399};
const RECT kMenu{177, 377, 199, 399};
// The stripes above a full button bar in the default layout: six, or five beside three buttons.
const std::vector<RECT> kSixStripes = Stripes({191, 222, 253, 284, 315, 346}, 31);
// Stripes are stacked against the bar, so their tops follow from their number: 377 - 5 * 31 = 222,
// and 377 - 6 * 31 = 191 for six. Both lists are built at run time and must stay above the case
// table, since objects in one source file are initialised in the order of their definition.
const std::vector<RECT> kFiveStripes = Stripes({222, 253, 284, 315, 346}, 31);

// Zero and negative widths give the same areas: the border never pushes the areas outwards.
// Without an inset the caption starts at 0, 0 and the bar ends at 400.
Metrics WithBorder(int border) {
    Metrics m;
    m.border = border;
    return m;
}
// The button width acts as a lower limit, not a fixed size. One button normally fills the 176
// pixels of the bar, but with a width of 300 it runs from 1 to 301, or from -123 to 177 when
// aligned left. Eight buttons would get 22 pixels each, so the limit of 28 applies and the row
// leaves the bar.
Metrics WithButtonWidth(int width) {
    Metrics m;
    m.buttonWidth = width;
    return m;
}

// Client 0, 0, 200, 400 throughout.
const LayoutCase kCases[] = {
    // Full panes: every layout, caption place and button alignment, a bar that overflows,
    // and a hidden bar.
    {.name = "SixStripesTwoButtons",
     .items = "SSSSSSBB",
     .areas = {kCaptionTop, {1, 22, 199, 185}, {1, 185, 199, 191}, {1, 191, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kSixStripes, {{1, 377, 89, 399}, {89, 377, 177, 399}})},
    {.name = "SixStripesTwoButtonsAlignLeft",
     .items = "SSSSSSBB",
     .buttonsAlign = Ctrl::ButtonsAlignLeft,
     .areas = {kCaptionTop, {1, 22, 199, 185}, {1, 185, 199, 191}, {1, 191, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kSixStripes, {{89, 377, 177, 399}, {1, 377, 89, 399}})},
    {.name = "SixStripesTwoButtons_WindowsSplitterButtonsStripes",
     .items = "SSSSSSBB",
     .layout = Ctrl::WindowsSplitterButtonsStripes,
     .areas = {kCaptionTop, {1, 22, 199, 185}, {1, 185, 199, 191}, {1, 213, 199, 399},
               {1, 191, 177, 213}, {177, 191, 199, 213}}},
    {.name = "SixStripesTwoButtons_ButtonsStripesSplitterWindows",
     .items = "SSSSSSBB",
     .layout = Ctrl::ButtonsStripesSplitterWindows,
     .areas = {kCaptionTop, {1, 236, 199, 399}, {1, 230, 199, 236}, {1, 44, 199, 230},
               {1, 22, 177, 44}, {177, 22, 199, 44}}},
    {.name = "SixStripesTwoButtons_StripesButtonsSplitterWindows",
     .items = "SSSSSSBB",
     .layout = Ctrl::StripesButtonsSplitterWindows,
     .areas = {kCaptionTop, {1, 236, 199, 399}, {1, 230, 199, 236}, {1, 22, 199, 208},
               {1, 208, 177, 230}, {177, 208, 199, 230}}},
    {.name = "SixStripesTwoButtonsCaptionBottom_WindowsSplitterButtonsStripes",
     .items = "SSSSSSBB",
     .layout = Ctrl::WindowsSplitterButtonsStripes,
     .captionAlign = Ctrl::CaptionAlignBottom,
     .areas = {{1, 378, 199, 399}, {1, 1, 199, 164}, {1, 164, 199, 170}, {1, 192, 199, 378},
               {1, 170, 177, 192}, {177, 170, 199, 192}}},
    {.name = "FiveStripesThreeButtons",
     .items = "SSSSSBBB",
     .areas = {kCaptionTop, {1, 22, 199, 216}, {1, 216, 199, 222}, {1, 222, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kFiveStripes,
                            {{1, 377, 59, 399}, {59, 377, 117, 399}, {117, 377, 177, 399}})},
    {.name = "FiveStripesThreeButtonsAlignLeft",
     .items = "SSSSSBBB",
     .buttonsAlign = Ctrl::ButtonsAlignLeft,
     .areas = {kCaptionTop, {1, 22, 199, 216}, {1, 216, 199, 222}, {1, 222, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kFiveStripes,
                            {{119, 377, 177, 399}, {61, 377, 119, 399}, {1, 377, 61, 399}})},
    {.name = "EightButtonsOverflowingTheBar",
     .items = "BBBBBBBB",
     .areas = {kCaptionTop, {1, 22, 199, 371}, {1, 371, 199, 377}, {1, 377, 199, 377}, kBar, kMenu},
     .visibleItems = {{1, 377, 29, 399}, {29, 377, 57, 399}, {57, 377, 85, 399}, {85, 377, 113, 399},
                      {113, 377, 141, 399}, {141, 377, 169, 399}, {169, 377, 197, 399},
                      {197, 377, 225, 399}}},
    {.name = "EightButtonsOverflowingTheBarAlignLeft",
     .items = "BBBBBBBB",
     .buttonsAlign = Ctrl::ButtonsAlignLeft,
     .areas = {kCaptionTop, {1, 22, 199, 371}, {1, 371, 199, 377}, {1, 377, 199, 377}, kBar, kMenu},
     .visibleItems = {{149, 377, 177, 399}, {121, 377, 149, 399}, {93, 377, 121, 399},
                      {65, 377, 93, 399}, {37, 377, 65, 399}, {9, 377, 37, 399}, {-19, 377, 9, 399},
                      {-47, 377, -19, 399}}},
    {.name = "ThreeStripesHiddenBarCaptionBottom_ButtonsStripesSplitterWindows",
     .items = "SSS",
     .layout = Ctrl::ButtonsStripesSplitterWindows,
     .captionAlign = Ctrl::CaptionAlignBottom,
     .showMenuButton = false,
     .hideEmptyButtonBar = true,
     .areas = {{1, 378, 199, 399}, {1, 99, 199, 378}, {1, 93, 199, 99}, {1, 1, 199, 93},
               {1, 1, 199, 1}, {199, 1, 199, 1}},
     .visibleItems = {{1, 1, 199, 31}, {1, 31, 199, 62}, {1, 62, 199, 93}}},
    {.name = "SixStripesHiddenBar",
     .items = "SSSSSS",
     .showMenuButton = false,
     .hideEmptyButtonBar = true,
     .areas = {kCaptionTop, {1, 22, 199, 208}, {1, 208, 199, 214}, {1, 214, 199, 399},
               {1, 399, 199, 399}, {199, 399, 199, 399}},
     .visibleItems = Concat(Stripes({214, 245, 276, 307, 338}, 31), {{1, 369, 199, 399}})},

    // Edge cases.
    {.name = "NoItems_WindowsSplitterStripesButtons",
     .items = "",
     .areas = {kCaptionTop, {1, 22, 199, 371}, {1, 371, 199, 377}, {1, 377, 199, 377}, kBar, kMenu}},
    {.name = "NoItems_WindowsSplitterButtonsStripes",
     .items = "",
     .layout = Ctrl::WindowsSplitterButtonsStripes,
     .areas = {kCaptionTop, {1, 22, 199, 371}, {1, 371, 199, 377}, {1, 399, 199, 399}, kBar, kMenu}},
    {.name = "NoItems_ButtonsStripesSplitterWindows",
     .items = "",
     .layout = Ctrl::ButtonsStripesSplitterWindows,
     .areas = {kCaptionTop, {1, 50, 199, 399}, {1, 44, 199, 50}, {1, 44, 199, 44},
               {1, 22, 177, 44}, {177, 22, 199, 44}}},
    {.name = "NoItems_StripesButtonsSplitterWindows",
     .items = "",
     .layout = Ctrl::StripesButtonsSplitterWindows,
     .areas = {kCaptionTop, {1, 50, 199, 399}, {1, 44, 199, 50}, {1, 22, 199, 22},
               {1, 22, 177, 44}, {177, 22, 199, 44}}},
    {.name = "NothingVisibleBarHidden",
     .items = "ssb",
     .showMenuButton = false,
     .hideEmptyButtonBar = true,
     .areas = {kCaptionTop, {1, 22, 199, 393}, {1, 393, 199, 399}, {1, 399, 199, 399},
               {1, 399, 199, 399}, {199, 399, 199, 399}}},
    {.name = "NothingVisibleBarHiddenBottomLayout",
     .items = "ssb",
     .layout = Ctrl::StripesButtonsSplitterWindows,
     .showMenuButton = false,
     .hideEmptyButtonBar = true,
     .areas = {kCaptionTop, {1, 28, 199, 399}, {1, 22, 199, 28}, {1, 22, 199, 22},
               {1, 22, 199, 22}, {199, 22, 199, 22}}},
    {.name = "MenuButtonKeepsEmptyBar",
     .items = "SSS",
     .hideEmptyButtonBar = true,
     .areas = {kCaptionTop, {1, 22, 199, 278}, {1, 278, 199, 284}, {1, 284, 199, 377}, kBar, kMenu},
     .visibleItems = Stripes({284, 315, 346}, 31)},
    {.name = "HiddenBarFirstStripeHasNoSeparatorRow",
     .items = "SSS",
     .layout = Ctrl::WindowsSplitterButtonsStripes,
     .showMenuButton = false,
     .hideEmptyButtonBar = true,
     .areas = {kCaptionTop, {1, 22, 199, 301}, {1, 301, 199, 307}, {1, 307, 199, 399},
               {1, 307, 199, 307}, {199, 307, 199, 307}},
     .visibleItems = {{1, 307, 199, 337}, {1, 337, 199, 368}, {1, 368, 199, 399}}},
    {.name = "BorderZeroNoInset",
     .items = "SSSSSSBB",
     .metrics = WithBorder(0),
     .areas = {{0, 0, 200, 21}, {0, 21, 200, 186}, {0, 186, 200, 192}, {0, 192, 200, 378},
               {0, 378, 178, 400}, {178, 378, 200, 400}}},
    {.name = "BorderNegativeNoInset",
     .items = "SSSSSSBB",
     .metrics = WithBorder(-2),
     .areas = {{0, 0, 200, 21}, {0, 21, 200, 186}, {0, 186, 200, 192}, {0, 192, 200, 378},
               {0, 378, 178, 400}, {178, 378, 200, 400}}},
    {.name = "BorderHidden",
     .items = "SSSSSSBB",
     .showBorder = false,
     .metrics = WithBorder(5),
     .areas = {{0, 0, 200, 21}, {0, 21, 200, 186}, {0, 186, 200, 192}, {0, 192, 200, 378},
               {0, 378, 178, 400}, {178, 378, 200, 400}}},
    {.name = "OneButtonFillsBar",
     .items = "SSSSSB",
     .areas = {kCaptionTop, {1, 22, 199, 216}, {1, 216, 199, 222}, {1, 222, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kFiveStripes, {kBar})},
    {.name = "OneButtonFillsBarAlignLeft",
     .items = "SSSSSB",
     .buttonsAlign = Ctrl::ButtonsAlignLeft,
     .areas = {kCaptionTop, {1, 22, 199, 216}, {1, 216, 199, 222}, {1, 222, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kFiveStripes, {kBar})},
    {.name = "OneWideButtonFromLeftEdge",
     .items = "SSSSSB",
     .metrics = WithButtonWidth(300),
     .areas = {kCaptionTop, {1, 22, 199, 216}, {1, 216, 199, 222}, {1, 222, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kFiveStripes, {{1, 377, 301, 399}})},
    {.name = "OneWideButtonToRightEdgeAlignLeft",
     .items = "SSSSSB",
     .buttonsAlign = Ctrl::ButtonsAlignLeft,
     .metrics = WithButtonWidth(300),
     .areas = {kCaptionTop, {1, 22, 199, 216}, {1, 216, 199, 222}, {1, 222, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kFiveStripes, {{-123, 377, 177, 399}})},
    {.name = "HiddenItemsAreSkipped",
     .items = "SsSSSSSbBB",
     .areas = {kCaptionTop, {1, 22, 199, 185}, {1, 185, 199, 191}, {1, 191, 199, 377}, kBar, kMenu},
     .visibleItems = Concat(kSixStripes, {{1, 377, 89, 399}, {89, 377, 177, 399}})},
    {.name = "TooSmallClientIsNotClamped",
     .items = "SSSSSSSSSSSSSBB",
     .areas = {kCaptionTop, {1, 22, 199, -32}, {1, -32, 199, -26}, {1, -26, 199, 377}, kBar, kMenu}},
};

// Combines the fixture's control with a table row, so each case starts with a fresh fixture.
class LayoutTableTest : public PaneTest, public ::testing::WithParamInterface<LayoutCase> {};

// Puts the row's metrics and options in place first and lays out once at the end. The setters do
// not move anything themselves, so their order here is free.
TEST_P(LayoutTableTest, AreasAndItems) {
    const LayoutCase& c = GetParam();
    recalc.m = c.metrics;
    // The pointers keep the order of the letters in the string. They stay usable when the layout
    // turns a stripe into a button, since it is the item's flag that changes.
    const std::vector<Item*> items = AddItems(c.items);
    ctrl.SetLayout(c.layout);
    ctrl.SetCaptionAlign(c.captionAlign);
    ctrl.SetButtonsAlign(c.buttonsAlign);
    ctrl.SetShowMenuButton(c.showMenuButton);
    ctrl.SetHideEmptyButtonBar(c.hideEmptyButtonBar);
    ctrl.SetShowBorder(c.showBorder);
    ctrl.Update();

    EXPECT_EQ(ctrl.GetCaptionRect(), c.areas.caption);
    EXPECT_EQ(ctrl.GetWindowsRect(), c.areas.windows);
    EXPECT_EQ(ctrl.GetSplitterRect(), c.areas.splitter);
    EXPECT_EQ(ctrl.GetStripesRect(), c.areas.stripes);
    EXPECT_EQ(ctrl.GetButtonBarRect(), c.areas.bar);
    EXPECT_EQ(ctrl.GetMenuButtonRect(), c.areas.menu);
    // Cases without a list check the areas alone. A case with nothing visible, such as "ssb", ends
    // here too, because its list could only be empty.
    if (c.visibleItems.empty()) return;
    std::vector<RECT> actual;
    // Hidden items must be left out: they keep whatever rectangle they had before, so comparing
    // them would say nothing about this layout.
    for (Item* item : items)
        if (item->visible) actual.push_back(item->rect);
    EXPECT_EQ(actual, c.visibleItems);
}

// The case name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants the names unique, which limits what a new case may be called.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using LayoutTest = PaneTest;

// The first visible button is the dividing line, here the fifth letter of "sSbSBSsS". The hidden
// button at index 2 lies before it and turns into a stripe, while the three stripes behind it turn
// into buttons. Visibility itself is never changed.
TEST_F(LayoutTest, NormalisationRepairsFlagsAndFindsTheStripeEnds) {
    // A hidden item before the first visible button becomes a stripe; everything behind
    // the first visible button becomes a button.
    const std::vector<Item*> items = AddItems("sSbSBSsS");
    ctrl.Update();
    EXPECT_EQ(Flags(), "sSsSBBbB");
    // The stripe ends skip hidden items: indexes 0 and 2 are stripes after the repair but are not
    // visible, so the ends are 1 and 3.
    EXPECT_EQ(ctrl.GetFirstStripe(), items[1]);
    EXPECT_EQ(ctrl.GetLastStripe(), items[3]);
    // The counts cover visible items only. Of the four stripes two are visible, and of the four
    // buttons three are.
    EXPECT_EQ(ctrl.GetStripeCount(), 2);
    EXPECT_EQ(ctrl.GetButtonCount(), 3);
}

// A hidden stripe does not count as an end, so code using these pointers has to expect null even
// when stripe items exist.
TEST_F(LayoutTest, NoVisibleStripeLeavesTheStripeEndsNull) {
    AddItems("sBB");
    ctrl.Update();
    EXPECT_EQ(ctrl.GetFirstStripe(), nullptr);
    EXPECT_EQ(ctrl.GetLastStripe(), nullptr);
}

// The rectangle of a hidden item is stale, not empty. Here item 1 keeps 315 to 346, which after
// the second update is exactly where item 0 lies, so anything searching items by position must
// look at the visible flag first.
TEST_F(LayoutTest, HiddenItemKeepsItsOldRectangle) {
    const std::vector<Item*> items = AddItems("SSSBB");
    ctrl.Update();
    const RECT before = items[1]->rect;
    items[1]->visible = false;
    ctrl.Update();
    EXPECT_EQ(items[1]->rect, before);
    // Its neighbours close the gap.
    EXPECT_EQ(items[2]->rect.top, items[0]->rect.bottom);
}

// The old rectangle must survive the setters, because painting and mouse handling go by the stored
// areas until the next update. Afterwards the splitter lies below the caption, the bar and six
// stripes: 22 + 22 + 186 = 230. Switching the active splitter off does not take away its 6 pixels.
TEST_F(LayoutTest, OptionsTakeEffectOnlyAtTheNextUpdate) {
    AddItems("SSSSSSBB");
    ctrl.Update();
    ctrl.SetLayout(Ctrl::ButtonsStripesSplitterWindows);
    ctrl.SetActiveSplitter(false);
    EXPECT_EQ(ctrl.GetSplitterRect(), (RECT{1, 185, 199, 191}));
    ctrl.Update();
    EXPECT_EQ(ctrl.GetSplitterRect(), (RECT{1, 230, 199, 236}));
}

TEST_F(LayoutTest, OutOfRangeEnumerationsAreIgnored) {
    // A layout other than the default is set first, so that ignoring the bad value can be told
    // apart from falling back to the default.
    ctrl.SetLayout(Ctrl::ButtonsStripesSplitterWindows);
    ctrl.SetLayout(static_cast<Ctrl::Layout>(7));
    ctrl.SetCaptionAlign(static_cast<Ctrl::CaptionAlign>(-1));
    ctrl.SetButtonsAlign(static_cast<Ctrl::ButtonsAlign>(2));
    EXPECT_EQ(ctrl.GetLayout(), Ctrl::ButtonsStripesSplitterWindows);
    EXPECT_EQ(ctrl.GetCaptionAlign(), Ctrl::CaptionAlignTop);
    EXPECT_EQ(ctrl.GetButtonsAlign(), Ctrl::ButtonsAlignRight);
}

// Three stripes of 0x7FFFFFF0 add up to 6442450896, far beyond a 32-bit int, and the caption
// height is negative at the same time. A sum that wrapped around would turn the order of the areas
// upside down, so the test compares their order and not exact numbers.
TEST_F(LayoutTest, AbsurdMetricsDoNotOverflow) {
    recalc.m.stripe = 0x7FFFFFF0;
    recalc.m.caption = -0x7FFFFFF0;
    AddItems("SSSB");
    ctrl.Update();
    // Everything is stored clamped; nothing wraps around.
    EXPECT_LE(ctrl.GetWindowsRect().bottom, ctrl.GetStripesRect().top);
    // The stripes area may become huge but must not be inverted.
    EXPECT_GE(ctrl.GetStripesRect().bottom, ctrl.GetStripesRect().top);
}

// --- Selection and window placement ---

TEST_F(LayoutTest, FirstLayoutPlacesAndShowsTheSelectedWindow) {
    const std::vector<Item*> items = AddItems("SSSSSSBB");
    // Adding the items has already selected the first one, before any layout. Its window is placed
    // and shown by the update that follows.
    EXPECT_EQ(ctrl.GetSelected(), items[0]);
    ctrl.Update();
    EXPECT_EQ(PlaceOf(items[0]), ctrl.GetWindowsRect());
    EXPECT_TRUE(::IsWindowVisible(items[0]->wnd));
    // The windows of unselected items share the same area, so just one of them may be visible at a
    // time.
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_FALSE(::IsWindowVisible(items[i]->wnd)) << i;
}

TEST_F(LayoutTest, SelectedWindowIsWhatShowsInTheWindowsArea) {
    const std::vector<Item*> items = AddItems("SSB");
    ctrl.Update();
    const RECT& area = ctrl.GetWindowsRect();
    // The right and bottom edges of a RECT lie outside it, so the last pixel inside is one less on
    // both axes.
    const POINT corners[] = {{area.left, area.top}, {area.right - 1, area.bottom - 1}};
    for (const POINT pt : corners) {
        // Painting happens through messages, so they have to be processed before a pixel can be
        // read back.
        screen->Pump();
        EXPECT_EQ(screen->Pixel(ctrl.GetSafeHwnd(), pt), ::GetSysColor(kItemColours[0]));
    }
    // Selecting an item swaps the windows at once; no Update call is needed between this line and
    // the pixel checks.
    ctrl.SelectItem(items[1]);
    for (const POINT pt : corners) {
        screen->Pump();
        EXPECT_EQ(screen->Pixel(ctrl.GetSafeHwnd(), pt), ::GetSysColor(kItemColours[1]));
    }
    screen->Pump();
    // The row at area.bottom is the first row of the splitter. With two stripes it is y = 309,
    // where the item's colour would mean that its window is too tall.
    EXPECT_NE(screen->Pixel(ctrl.GetSafeHwnd(), POINT{area.left, area.bottom}),
              ::GetSysColor(kItemColours[1]))
        << "the window ends at the windows area";
}

// An update must leave a window alone when it is already in place and visible. Owners may call
// Update often, and needless moves would make the item windows lay out and repaint for nothing.
TEST_F(LayoutTest, SecondUpdateWithoutChangesMovesAndShowsNothing) {
    const std::vector<Item*> items = AddItems("SSSB");
    ctrl.Update();
    ItemWindow& w = WindowOf(items[0]);
    const int moves = w.moves;
    const int shows = w.shows;
    ctrl.Update();
    EXPECT_EQ(w.moves, moves);
    EXPECT_EQ(w.shows, shows);
}

TEST_F(LayoutTest, WindowMovedAwayIsPutBackAndAHiddenOneShownAgain) {
    const std::vector<Item*> items = AddItems("SSSB");
    ctrl.Update();
    ::MoveWindow(items[0]->wnd, 5, 5, 20, 20, TRUE);
    ::ShowWindow(items[0]->wnd, SW_HIDE);
    ItemWindow& w = WindowOf(items[0]);
    // The counters are read after the window was tampered with, so the test's own move and hide
    // are not mistaken for the repair. The repair works only if the update looks at the real
    // window state and not at what it last set.
    const int moves = w.moves;
    const int shows = w.shows;
    ctrl.Update();
    EXPECT_EQ(PlaceOf(items[0]), ctrl.GetWindowsRect());
    EXPECT_TRUE(::IsWindowVisible(items[0]->wnd));
    EXPECT_GT(w.moves, moves);
    EXPECT_EQ(w.shows, shows + 1);
}

TEST_F(LayoutTest, HiddenOrDisabledSelectionMovesToTheFirstSelectableItem) {
    for (const bool hide : {true, false}) {
        // Both runs use the same control, so the trace tells which of the two failed.
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        ctrl.DeleteAllItems();
        // The items go first and their windows afterwards, so the control never holds an item
        // whose window has been destroyed.
        windows.clear();
        const std::vector<Item*> items = AddItems("SSSB");
        // Disabled before the first update, so the later search has an item to step over.
        items[1]->disabled = true;
        ctrl.Update();
        ASSERT_EQ(ctrl.GetSelected(), items[0]);
        if (hide)
            items[0]->visible = false;
        else
            items[0]->disabled = true;
        ctrl.Update();
        // The second item is disabled, so the third takes over.
        EXPECT_EQ(ctrl.GetSelected(), items[2]);
        EXPECT_EQ(PlaceOf(items[2]), ctrl.GetWindowsRect());
        EXPECT_TRUE(::IsWindowVisible(items[2]->wnd));
        EXPECT_FALSE(::IsWindowVisible(items[0]->wnd));
    }
}

TEST_F(LayoutTest, OwnerDeletingTheItemsWhileAWindowIsShownIsSurvived) {
    const std::vector<Item*> items = AddItems("SSB");
    ctrl.Update();
    // The handle is copied because the callback deletes the items during the update. After that
    // the pointers in the list are dangling and must not be read.
    const HWND oldWnd = items[0]->wnd;
    items[0]->visible = false;
    // Hiding item 0 makes the update select item 1 and show its window, and that runs this
    // callback in the middle of the update. From then on the update must not touch the items it
    // was working with.
    WindowOf(items[1]).onShow = [this] { ctrl.DeleteAllItems(); };
    ctrl.Update();
    EXPECT_EQ(ctrl.GetItemCount(), 0);
    EXPECT_EQ(ctrl.GetSelected(), nullptr);
    // The previous window still has to be hidden, although its item is gone by the end of the
    // update.
    EXPECT_FALSE(::IsWindowVisible(oldWnd));
}

// Hidden items are not deleted, so their pointers and windows can still be used after the update.
// Having items but no selection is a valid state that callers must expect.
TEST_F(LayoutTest, HidingEveryItemLeavesNoSelectionAndHidesTheOldWindow) {
    const std::vector<Item*> items = AddItems("SSB");
    ctrl.Update();
    for (Item* item : items) item->visible = false;
    ctrl.Update();
    EXPECT_EQ(ctrl.GetSelected(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(items[0]->wnd));
}

TEST_F(LayoutTest, UpdateInvalidatesTheWholeControl) {
    AddItems("SB");
    // Paints whatever is pending from the creation and from adding items, which leaves the update
    // region empty. Otherwise the region checked below could be left over from before the update.
    ctrl.UpdateWindow();
    ctrl.Update();
    RECT dirty{};
    EXPECT_TRUE(::GetUpdateRect(ctrl.GetSafeHwnd(), &dirty, FALSE));
    EXPECT_EQ(dirty, kCtrlRect);
}

// --- Metrics ---

// Records the order in which the layout asks the metrics, and the `base` it passes.
class RecordingRecalc : public FixedRecalc {
public:
    // One letter per question, in calling order: B border, C caption, P splitter, S stripe, H
    // button height, W button width, M menu button width.
    std::string asked;
    std::vector<IRecalc*> bases;
    // These overrides still return the fixed values, so the layout being recorded is a real one.
    int GetBorderWidth(Ctrl* c, IRecalc* b) override { return Note('B', b, FixedRecalc::GetBorderWidth(c, b)); }
    int GetCaptionHeight(Ctrl* c, IRecalc* b) override { return Note('C', b, FixedRecalc::GetCaptionHeight(c, b)); }
    int GetSplitterHeight(Ctrl* c, IRecalc* b) override { return Note('P', b, FixedRecalc::GetSplitterHeight(c, b)); }
    int GetStripeHeight(Ctrl* c, IRecalc* b) override { return Note('S', b, FixedRecalc::GetStripeHeight(c, b)); }
    int GetButtonHeight(Ctrl* c, IRecalc* b) override { return Note('H', b, FixedRecalc::GetButtonHeight(c, b)); }
    int GetButtonWidth(Ctrl* c, IRecalc* b) override { return Note('W', b, FixedRecalc::GetButtonWidth(c, b)); }
    int GetMenuButtonWidth(Ctrl* c, IRecalc* b) override { return Note('M', b, FixedRecalc::GetMenuButtonWidth(c, b)); }

private:
    // Passes the value through unchanged, which lets an override record and answer in a single
    // expression.
    int Note(char what, IRecalc* base, int value) {
        asked += what;
        bases.push_back(base);
        return value;
    }
};

// A metric is asked once per update, and not at all when its part is hidden: B and C go with the
// border and the caption, H and M with the button bar. The button width W is asked even when the
// bar is hidden, as "SWBCP" shows.
TEST_F(LayoutTest, MetricsAreAskedOnlyWhereUsedWithTheDefaultsAsBase) {
    struct Case {
        const char* name;
        bool border, caption, menu, hideEmpty;
        const char* expected;
    };
    const Case cases[] = {
        {"everything", true, true, true, false, "SWHBCMP"},
        {"noBorderNoCaption", false, false, true, false, "SWHMP"},
        {"noMenuButtonBarHidden", true, true, false, true, "SWBCP"},
    };
    RecordingRecalc rec;
    ctrl.SetRecalc(&rec);
    // Stripes without buttons, so that the third case, which also drops the menu button, really
    // has an empty bar to hide.
    AddItems("SS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl.SetShowBorder(c.border);
        ctrl.SetShowCaption(c.caption);
        ctrl.SetShowMenuButton(c.menu);
        ctrl.SetHideEmptyButtonBar(c.hideEmpty);
        // The setters may come before the clearing, since only Update is meant to be recorded.
        rec.asked.clear();
        rec.bases.clear();
        ctrl.Update();
        EXPECT_EQ(rec.asked, c.expected);
        for (Ctrl::IRecalc* base : rec.bases) EXPECT_EQ(base, ctrl.GetDefaultRecalc());
    }
}

// Returns what the defaults return, through `base`.
class BaseRecalc : public Ctrl::IRecalc {
public:
    // The default object is the end of the chain, so no further base is handed to it. The six
    // methods below work the same way.
    int GetBorderWidth(Ctrl* c, IRecalc* b) override { return b->GetBorderWidth(c, nullptr); }
    int GetCaptionHeight(Ctrl* c, IRecalc* b) override { return b->GetCaptionHeight(c, nullptr); }
    int GetSplitterHeight(Ctrl* c, IRecalc* b) override { return b->GetSplitterHeight(c, nullptr); }
    int GetStripeHeight(Ctrl* c, IRecalc* b) override { return b->GetStripeHeight(c, nullptr); }
    int GetButtonHeight(Ctrl* c, IRecalc* b) override { return b->GetButtonHeight(c, nullptr); }
    int GetButtonWidth(Ctrl* c, IRecalc* b) override { return b->GetButtonWidth(c, nullptr); }
    int GetMenuButtonWidth(Ctrl* c, IRecalc* b) override { return b->GetMenuButtonWidth(c, nullptr); }
};

TEST_F(LayoutTest, RecalcReturningBaseValuesLaysOutLikeTheDefault) {
    const std::vector<Item*> items = AddItems("SSSSBBB");
    // Collects the six areas and the item rectangles in a fixed order, so two layouts can be
    // compared as a whole.
    auto snapshot = [&] {
        std::vector<RECT> r{ctrl.GetCaptionRect(), ctrl.GetWindowsRect(), ctrl.GetSplitterRect(),
                            ctrl.GetStripesRect(), ctrl.GetButtonBarRect(), ctrl.GetMenuButtonRect()};
        for (Item* item : items) r.push_back(item->rect);
        return r;
    };
    for (auto layout : {Ctrl::WindowsSplitterStripesButtons, Ctrl::WindowsSplitterButtonsStripes,
                        Ctrl::ButtonsStripesSplitterWindows, Ctrl::StripesButtonsSplitterWindows}) {
        ctrl.SetLayout(layout);
        // Null does not leave the control without metrics: it brings back the default object,
        // which the next line confirms.
        ctrl.SetRecalc(nullptr);
        ASSERT_EQ(ctrl.GetRecalc(), ctrl.GetDefaultRecalc());
        ctrl.Update();
        const std::vector<RECT> byDefault = snapshot();
        BaseRecalc viaBase;
        ctrl.SetRecalc(&viaBase);
        ctrl.Update();
        EXPECT_EQ(snapshot(), byDefault) << "layout " << layout;
        // The local recalc ends with this pass of the loop. The control keeps only a pointer to
        // it, so the fixture's object has to be put back first.
        ctrl.SetRecalc(&recalc);
    }
}

} // namespace
} // namespace pane_test
