/*
 * Checks how a scroll bar's rectangle, total, page and position become arrows, a thumb and hit
 * areas, and how a dragged thumb turns back into a position. The same numbers are run upright and
 * lying down, so both orientations must share one calculation along the bar's length. No window is
 * needed.
 */
#include "platform/widgets/ScrollBarGeometry.h"

#include <gtest/gtest.h>

namespace {

using Part = ScrollBarGeometry::Part;

// A 16 x 116 bar: arrows of 16, a track of 84 from y = 16 to 100.
const RECT kBar{0, 0, 16, 116};

TEST(ScrollBarGeometry, ThumbSizeAndPosition) {
    struct Case {
        int total, page, position;
        RECT thumb;
    };
    // With 10 of 20 showing, the thumb is 84 * 10 / 20 = 42 long, which leaves 42 of travel for
    // positions 0 to 10. Position 5 therefore puts its top at 16 + 21 = 37. For 10 of 1000 the
    // share would be under 1, so the minimum of 12 applies.
    const Case cases[] = {
        {10, 10, 0, {0, 16, 16, 16}},    // everything shows: no thumb
        {20, 10, 0, {0, 16, 16, 58}},    // half the track
        {20, 10, 10, {0, 58, 16, 100}},  // at the end
        {20, 10, 99, {0, 58, 16, 100}},  // position clamped
        {20, 10, 5, {0, 37, 16, 79}},
        {1000, 10, 0, {0, 16, 16, 28}},  // never thinner than the minimum
    };
    for (const Case& c : cases) {
        ScrollBarGeometry g(kBar, c.total, c.page, c.position);
        EXPECT_EQ(g.Thumb(), c.thumb) << c.total << "/" << c.page << "@" << c.position;
    }
}

TEST(ScrollBarGeometry, HitTestAndDrag) {
    ScrollBarGeometry g(kBar, 20, 10, 5);  // thumb 37..79
    struct Case {
        POINT p;
        Part part;
    };
    // The points sit on both sides of the boundaries: a part owns its first pixel and not its last
    // coordinate, so 78 is still thumb and 79 is not.
    const Case cases[] = {{{5, 0}, Part::UpArrow},   {{5, 15}, Part::UpArrow},   {{5, 16}, Part::PageUp},
                          {{5, 37}, Part::Thumb},    {{5, 78}, Part::Thumb},     {{5, 79}, Part::PageDown},
                          {{5, 100}, Part::DownArrow}, {{16, 50}, Part::None},   {{5, 116}, Part::None}};
    for (const Case& c : cases) EXPECT_EQ(g.HitTest(c.p), c.part) << c.p.y;
    // The inverse of the thumb's placement: (58 - 16) * 10 / 42 = 10. Tops beyond the track clamp
    // to the ends of the range.
    EXPECT_EQ(g.PositionForThumbTop(16), 0);
    EXPECT_EQ(g.PositionForThumbTop(58), 10);
    EXPECT_EQ(g.PositionForThumbTop(-40), 0);
    EXPECT_EQ(g.PositionForThumbTop(500), 10);
    EXPECT_EQ(g.PositionForThumbTop(37), 5);
}

TEST(ScrollBarGeometry, TinyBarsStayConsistent) {
    // Two arrows of 16 need 32, so all but the last height are too short for them, and 33 leaves a
    // track of 1, less than the minimum thumb. Parts may shrink to nothing but must not overlap or
    // change order.
    for (int height : {0, 1, 5, 20, 31, 33}) {
        ScrollBarGeometry g(RECT{0, 0, 16, height}, 50, 3, 25);
        RECT up = g.UpArrow(), down = g.DownArrow(), thumb = g.Thumb();
        EXPECT_LE(up.bottom, down.top) << height;
        EXPECT_GE(thumb.top, up.bottom) << height;
        EXPECT_LE(thumb.bottom, down.top) << height;
    }
}

TEST(ScrollBarGeometry, AHorizontalBarIsTheVerticalOneTransposed) {
    // A 116 x 16 bar: arrows of 16 at its ends, its thumb along x.
    const RECT across{0, 0, 116, 16};
    ScrollBarGeometry g(across, 20, 10, 5, ScrollBarGeometry::Orientation::Horizontal);
    EXPECT_EQ(g.UpArrow(), (RECT{0, 0, 16, 16}));
    EXPECT_EQ(g.DownArrow(), (RECT{100, 0, 116, 16}));
    EXPECT_EQ(g.Thumb(), (RECT{37, 0, 79, 16}));
    const POINT atX[] = {{0, 5}, {16, 5}, {37, 5}, {79, 5}, {100, 5}, {50, 16}};
    const Part parts[] = {Part::UpArrow, Part::PageUp, Part::Thumb, Part::PageDown, Part::DownArrow, Part::None};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.HitTest(atX[i]), parts[i]) << atX[i].x << "," << atX[i].y;
    EXPECT_EQ(g.PositionForThumbTop(58), 10);
    EXPECT_EQ(g.Along(POINT{40, 3}), 40);
    EXPECT_EQ(ScrollBarGeometry(across, 10, 10, 0, ScrollBarGeometry::Orientation::Horizontal).HitTest(POINT{50, 5}),
              Part::None);  // nothing to scroll: no thumb
}

}  // namespace
