/*
 * Checks the rectangle functions on half-open rectangles, where left and top belong to the
 * rectangle and right and bottom don't, together with their answers for null pointers.
 */
#include "platform/base/CRect.h"

#include <gtest/gtest.h>

namespace {

struct PtCase {
    POINT pt;
    bool inside;
};

TEST(Geometry, PtInRectTreatsRightAndBottomAsOutside) {
    const RECT r{10, 20, 30, 40};
    const PtCase cases[] = {
        {{10, 20}, true}, {{29, 39}, true}, {{30, 20}, false}, {{10, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{30, 40}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PtInRect(&r, c.pt) != FALSE, c.inside) << c.pt.x << "," << c.pt.y;
}

TEST(Geometry, IntersectAndInflate) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out{};
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out, (RECT{5, 5, 10, 10}));
    RECT c{10, 0, 20, 10};
    EXPECT_FALSE(IntersectRect(&out, &a, &c)); // touching edges share no pixel
    // The failed call has emptied `out`, which still held {5, 5, 10, 10} from the first
    // intersection.
    EXPECT_TRUE(IsRectEmpty(&out));
    RECT d{0, 0, 200, 400};
    InflateRect(&d, -1, -1);
    EXPECT_EQ(d, (RECT{1, 1, 199, 399}));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

} // namespace
