/*
 * Checks how a popup menu's entries are measured, stacked, hit and walked by keyboard, without
 * opening a menu. A layout is built from a list of entries (a kind, a label width and, if there is
 * one, a shortcut width) and a text height. It then answers with its size, the entry rectangles,
 * the entry at a point and the next entry for a key, where -1 stands for none.
 */
#include "platform/widgets/MenuLayout.h"
#include "platform/widgets/MenuPainter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using K = MenuLayout::Kind;
using D = MenuLayout::Direction;

TEST(MenuLayout, EntriesStackAndTheWidestTextSetsTheWidth) {
    std::vector<MenuLayout::Entry> entries{{K::Command, 60}, {K::Separator, 0}, {K::Command, 200}};
    MenuLayout l(entries, 13);
    const int pad = MenuLayout::kFrame + MenuLayout::kPadding;
    EXPECT_EQ(l.Size().cx, MenuLayout::kGutter + 200 + MenuLayout::kArrowRoom + 2 * pad);
    EXPECT_EQ(l.EntryRect(0), (RECT{pad, pad, l.Size().cx - pad, pad + 22}));
    EXPECT_EQ(l.EntryRect(1).top, pad + 22);
    EXPECT_EQ(l.EntryRect(1).bottom, pad + 22 + MenuLayout::kSeparatorHeight);
    EXPECT_EQ(l.Size().cy, l.EntryRect(2).bottom + pad);
    // A menu without entries still gets the minimum width between its paddings.
    EXPECT_EQ(MenuLayout({}, 13).Size().cx, MenuLayout::kMinWidth + 2 * pad);
}

TEST(MenuLayout, ShortcutsMakeAColumnOfTheirOwn) {
    const int pad = MenuLayout::kFrame + MenuLayout::kPadding;
    // The widest label and the widest shortcut need not be on the same entry.
    std::vector<MenuLayout::Entry> entries{{K::Command, 150, 30}, {K::Command, 90, 50}, {K::Popup, 40}};
    // The widest label (150) and the widest shortcut (50) are added up, though they come from
    // different entries; the widest single entry has just 150 + 30.
    EXPECT_EQ(MenuLayout(entries, 13).Size().cx,
              MenuLayout::kGutter + 150 + MenuLayout::kShortcutGap + 50 + MenuLayout::kArrowRoom + 2 * pad);
    struct Case {
        const char* text;
        const char* label;
        const char* shortcut;
    };
    // The first tab divides label from shortcut and later tabs stay in the shortcut. Without a tab
    // the whole text is the label.
    const Case cases[] = {{"Show more\tCtrl+M", "Show more", "Ctrl+M"}, {"Plain", "Plain", ""}, {"\tF5", "", "F5"},
                          {"Two\ttabs\there", "Two", "tabs\there"}, {"", "", ""}};
    for (const Case& c : cases) {
        auto [label, shortcut] = MenuPainter::Split(c.text);
        EXPECT_EQ(label, c.label) << c.text;
        EXPECT_EQ(shortcut, c.shortcut) << c.text;
    }
}

TEST(MenuLayout, HitTestSkipsSeparatorsAndFrame) {
    std::vector<MenuLayout::Entry> entries{{K::Command, 60}, {K::Separator, 0}, {K::Popup, 60}};
    MenuLayout l(entries, 13);
    struct Case {
        POINT p;
        int index;
    };
    // The first entry covers y 4 to 25, so y 26 is already the separator. An x or y of 0 falls on
    // the frame.
    const Case cases[] = {{{10, 4}, 0}, {{10, 25}, 0}, {{10, 26}, -1}, {{10, 36}, 2}, {{0, 10}, -1}, {{10, 0}, -1}};
    for (const Case& c : cases) EXPECT_EQ(l.HitTest(c.p), c.index) << c.p.y;
}

TEST(MenuLayout, KeyboardWalk) {
    std::vector<MenuLayout::Entry> entries{{K::Separator, 0}, {K::Command, 1}, {K::Separator, 0}, {K::Command, 1}};
    MenuLayout l(entries, 13);
    struct Case {
        int from;
        D direction;
        int to;
    };
    // From -1, Down finds the first command and Up the last. Both wrap past the ends and step over
    // separators: Up from 1 meets the separator at 0 and goes on to 3.
    const Case cases[] = {{-1, D::Down, 1}, {1, D::Down, 3}, {3, D::Down, 1}, {-1, D::Up, 3}, {1, D::Up, 3}, {3, D::Up, 1}};
    for (const Case& c : cases) EXPECT_EQ(l.Next(c.from, c.direction), c.to) << c.from;
    // With no command to land on, the walk has to stop by itself and report -1 instead of wrapping
    // forever.
    std::vector<MenuLayout::Entry> onlySeparators{{K::Separator, 0}};
    EXPECT_EQ(MenuLayout(onlySeparators, 13).Next(-1, D::Down), -1);
    EXPECT_EQ(MenuLayout({}, 13).Next(-1, D::Down), -1);
}

}  // namespace
