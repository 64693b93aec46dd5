/*
 * Checks the arithmetic that places a list view's header, rows, scroll bars and row parts, with no
 * window involved. The tests take their measures from one helper, build a layout from a client
 * rectangle, those measures and a row count, and compare the rectangles, flags and hits it reports
 * with worked numbers. A layout gets its input at construction, so a case with another header,
 * content width or scroll offset builds a new one.
 */
#include "platform/widgets/ListViewLayout.h"

#include "platform/widgets/WidgetTheme.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Part = ListViewLayout::Part;

// Text is 13 high throughout, which makes a row 17 high when neither image nor box needs more. The
// content width and the scroll offset keep their defaults; a test about scrolling across sets them
// itself.
ListViewLayout::Measures Measures(ListViewLayout::Header header, ListViewLayout::CheckBoxes boxes, int imageSize) {
    ListViewLayout::Measures m;
    m.textHeight = 13;
    m.header = header;
    m.checkBoxes = boxes;
    m.imageWidth = m.imageHeight = imageSize;
    return m;
}

TEST(ListViewLayout, HeaderRowsAndScrollBar) {
    using H = ListViewLayout::Header;
    using B = ListViewLayout::CheckBoxes;
    struct Case {
        H header;
        int rows;
        int rowsTop;
        bool scrollBar;
    };
    // The header takes 21 of the 100 pixels and leaves 79, so five rows (85) need the bar under a
    // header but not without one.
    const RECT client{0, 0, 200, 100};
    const Case cases[] = {
        {H::Shown, 3, 21, false},
        {H::Hidden, 3, 0, false},
        {H::Hidden, 5, 0, false},   // 5 rows of 17 = 85 fit in 100
        {H::Hidden, 6, 0, true},    // 102 do not
        {H::Shown, 5, 21, true},    // the header takes room
    };
    for (const Case& c : cases) {
        ListViewLayout l(client, Measures(c.header, B::Off, 0), c.rows);
        EXPECT_EQ(l.RowHeight(), 17);
        EXPECT_EQ(l.RowsRect().top, c.rowsTop);
        EXPECT_EQ(l.HasScrollBar(), c.scrollBar) << c.rows;
        EXPECT_EQ(l.RowsRect().right, c.scrollBar ? 200 - WidgetTheme::kScrollBarWidth : 200);
    }
}

// The tallest part decides: text of 13 asks for 17, an image for its own height plus 2. So 24
// gives 26, and 16 gives 18 even with a check box beside it.
TEST(ListViewLayout, RowHeightFitsImagesAndBoxes) {
    using H = ListViewLayout::Header;
    using B = ListViewLayout::CheckBoxes;
    EXPECT_EQ(ListViewLayout({0, 0, 100, 100}, Measures(H::Hidden, B::Off, 24), 1).RowHeight(), 26);
    EXPECT_EQ(ListViewLayout({0, 0, 100, 100}, Measures(H::Hidden, B::On, 16), 1).RowHeight(), 18);
}

TEST(ListViewLayout, HitTest) {
    ListViewLayout l({0, 0, 200, 100}, Measures(ListViewLayout::Header::Hidden, ListViewLayout::CheckBoxes::On, 16), 20);
    // Rows of 18 pixels; the box sits at x 4..16 of each row.
    struct Case {
        POINT p;
        int top;
        int row;
        Part part;
    };
    // A hit row is the top index plus y / 18: y 18 with top 5 gives 6, and y 99 with top 17 gives
    // 22, past the 20 rows, hence -1. The strip left of the box (x 3) counts as the box. A y of -1
    // needs its own check, since -1 / 18 truncates to 0 and would name the top row.
    const Case cases[] = {
        {{50, 0}, 0, 0, Part::Row},     {{50, 17}, 0, 0, Part::Row},      {{50, 18}, 0, 1, Part::Row},
        {{50, 18}, 5, 6, Part::Row},    {{8, 9}, 0, 0, Part::CheckBox},   {{3, 9}, 0, 0, Part::CheckBox},
        {{20, 9}, 0, 0, Part::Row},     {{190, 9}, 0, -1, Part::None},    // on the scroll bar
        {{50, 99}, 17, -1, Part::None},  // past the last row
        {{50, -1}, 0, -1, Part::None},
    };
    for (const Case& c : cases) {
        auto hit = l.HitTest(c.p, c.top, 20);
        EXPECT_EQ(hit.row, c.row) << c.p.x << "," << c.p.y << " top " << c.top;
        EXPECT_EQ(hit.part, c.part) << c.p.x << "," << c.p.y << " top " << c.top;
    }
    // Image and text follow the box, in that order.
    RECT row = l.RowRect(0, 0);
    EXPECT_GT(l.ImageRect(row).left, l.CheckBoxRect(row).right);
    EXPECT_GT(l.TextRect(row, 100).left, l.ImageRect(row).right);
    // The text ends at the column's right edge, here 100, less its padding.
    EXPECT_EQ(l.TextRect(row, 100).right, 100 - ListViewLayout::kTextPadding);
}

TEST(ListViewLayout, HeaderDividers) {
    ListViewLayout l({0, 0, 200, 100}, Measures(ListViewLayout::Header::Shown, ListViewLayout::CheckBoxes::Off, 0), 2);
    // Columns 80, 0 and 50 wide: the second's and the first's divider coincide.
    const std::vector<int> edges{80, 80, 130};
    const int g = ListViewLayout::kDividerGrab;
    struct Case {
        POINT p;
        int column;
    };
    // The grab zone is half open: it starts g pixels before the edge and its last pixel is g - 1
    // after it. Where two dividers coincide the later column wins, so a column of width 0 can
    // still be dragged open.
    const Case cases[] = {{{80 - g, 5}, 1}, {{80 + g - 1, 5}, 1}, {{80 - g - 1, 5}, -1}, {{130, 5}, 2},
                          {{100, 5}, -1},   {{130, l.HeaderHeight()}, -1} /* below the header */};
    for (const Case& c : cases) EXPECT_EQ(l.DividerAt(c.p, edges), c.column) << c.p.x << "," << c.p.y;
    ListViewLayout hidden({0, 0, 200, 100}, Measures(ListViewLayout::Header::Hidden, ListViewLayout::CheckBoxes::Off, 0), 2);
    EXPECT_EQ(hidden.DividerAt(POINT{80, 0}, edges), -1);
}

// The two bars depend on each other, as each takes 16 pixels from the room the other is judged by.
// With 6 rows (102 over 79) the vertical bar leaves a width of 184: columns of 190 then need the
// bottom bar too, while 184 just fits.
TEST(ListViewLayout, ColumnsWiderThanTheRowsScrollAcross) {
    const RECT client{0, 0, 200, 100};
    const int bar = WidgetTheme::kScrollBarWidth;
    struct Case {
        const char* what;
        int rows, contentWidth;
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {"the columns fit", 3, 200, false, false},
        {"wider: a bar along the bottom", 3, 201, false, true},
        {"whose room the rows then need", 4, 201, true, true},  // 4 rows of 17 fit 79 but not 63
        {"the vertical bar's room makes the columns overflow", 6, 190, true, true},
        {"not in a list whose columns fit beside it", 6, 184, true, false},
    };
    for (const Case& c : cases) {
        ListViewLayout::Measures m = Measures(ListViewLayout::Header::Shown, ListViewLayout::CheckBoxes::Off, 0);
        m.contentWidth = c.contentWidth;
        ListViewLayout l(client, m, c.rows);
        EXPECT_EQ(l.HasScrollBar(), c.vertical) << c.what;
        EXPECT_EQ(l.HasHorizontalScrollBar(), c.horizontal) << c.what;
        EXPECT_EQ(l.RowsRect().bottom, c.horizontal ? 100 - bar : 100) << c.what;
        if (c.horizontal) {
            EXPECT_EQ(l.HorizontalScrollBarRect(), (RECT{0, 100 - bar, l.RowsRect().right, 100})) << c.what;
        }
        // The vertical bar starts at 0, beside the header, and ends where the rows end, which
        // leaves the corner free when both bars show.
        if (c.vertical) {
            EXPECT_EQ(l.ScrollBarRect(), (RECT{200 - bar, 0, 200, l.RowsRect().bottom})) << c.what;
        }
    }
    // The scroll offset stays within what the columns allow and moves the rows' start.
    ListViewLayout::Measures m = Measures(ListViewLayout::Header::Shown, ListViewLayout::CheckBoxes::On, 0);
    m.contentWidth = 300;
    // Columns of 300 in a width of 200 allow offsets from 0 to 100, so -5 is kept as 0 and 500 as
    // 100. Two rows need no vertical bar that would narrow the view.
    for (auto [asked, kept] : {std::pair{-5, 0}, {40, 40}, {500, 100}}) {
        m.scrollX = asked;
        ListViewLayout l(client, m, 2);
        EXPECT_EQ(l.ScrollX(), kept) << asked;
        EXPECT_EQ(l.MaxScrollX(), 100);
        EXPECT_EQ(l.RowRect(0, 0).left, -kept);
        EXPECT_EQ(l.CheckBoxRect(l.RowRect(0, 0)).left, 4 - kept);
    }
}

}  // namespace
