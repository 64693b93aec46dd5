/*
 * Checks which pixels lines and outlined shapes cover, by drawing with a one-pixel pen on a small
 * surface and comparing exact colours. Lines follow the GDI rule that the end point is left out,
 * while rectangles and polygons close their outline and fill the inside with the selected brush.
 * The tests share the order GDI needs: select the pen and brush, move to the start, then draw.
 * They also cover what selecting an object returns and what happens when a selected pen is
 * destroyed.
 */
#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using gfxtest::TestSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);

// Only exact kInk counts, so a line pixel blended with the background is missing from the set. The
// set has no order: it shows which pixels were drawn, not the direction.
std::set<std::pair<int, int>> Inked(const TestSurface& s) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) == kInk) out.emplace(x, y);
    return out;
}

TEST(CDCLine, EndPointIsNotDrawn) {
    struct Case {
        POINT from, to;
        std::set<std::pair<int, int>> pixels;
    };
    // Direction matters because the end is dropped: 1 to 5 covers columns 1 to 4, while 5 to 1
    // covers 5 down to 2. A line to its own starting point draws nothing.
    const Case cases[] = {
        {{1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {{5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {{3, 0}, {3, 3}, {{3, 0}, {3, 1}, {3, 2}}},
        {{3, 3}, {3, 0}, {{3, 3}, {3, 2}, {3, 1}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{4, 4}, {4, 4}, {}},
        {{0, 0}, {1, 0}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        TestSurface s(8, 6);
        CPen pen(PS_SOLID, 1, kInk);
        CPen* old = s.dc.SelectObject(&pen);
        ASSERT_NE(old, nullptr);
        s.dc.MoveTo(c.from);
        s.dc.LineTo(c.to);
        EXPECT_EQ(Inked(s), c.pixels) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // The position moves to the end point although that pixel was not drawn, so a following
        // LineTo starts there and fills it in.
        EXPECT_EQ(s.dc.GetCurrentPosition(), CPoint(c.to));
        EXPECT_EQ(s.dc.SelectObject(old), &pen);
    }
}

TEST(CDCLine, SplitterEdgeLinesCoverLeftToRightMinusOne) {
    TestSurface s(10, 5);
    CPen pen(PS_SOLID, 1, kInk);
    CPen* old = s.dc.SelectObject(&pen);
    const CRect r(2, 0, 8, 5);
    s.dc.MoveTo(r.left, r.top);
    s.dc.LineTo(r.right, r.top);
    // The bottom edge is exclusive, so the last row inside the rectangle is 5 - 1 = 4. The right
    // edge needs no such correction, because LineTo already leaves out column 8.
    s.dc.MoveTo(r.left, r.bottom - 1);
    s.dc.LineTo(r.right, r.bottom - 1);
    s.dc.SelectObject(old);
    EXPECT_EQ(s.Row(0, kInk), "..######..");
    EXPECT_EQ(s.Row(4, kInk), "..######..");
    EXPECT_EQ(s.Row(2, kInk), "..........");
}

TEST(CDCLine, NullPenAndPenLifetime) {
    TestSurface s(4, 1);
    s.dc.SelectStockObject(NULL_PEN);
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(4, 0);
    EXPECT_EQ(s.Row(0, kInk), "....");
    {
        // The inner scope destroys the pen while it is still selected, without putting the old one
        // back first.
        CPen pen(PS_SOLID, 1, kInk);
        s.dc.SelectObject(&pen);
    }  // deleted while selected: the DC keeps drawing with it safely
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(2, 0);
    EXPECT_EQ(s.Row(0, kInk), "##..");
    EXPECT_EQ(s.dc.GetCurrentPen(), nullptr);  // its handle is gone
}

TEST(CDCLine, RectangleFillsInsideItsOutline) {
    TestSurface s(7, 5);
    CPen pen(PS_SOLID, 1, kInk);
    CBrush brush(RGB(0, 0, 255));
    s.dc.SelectObject(&pen);
    s.dc.SelectObject(&brush);
    // Right and bottom are exclusive: the outline runs over columns 1 to 5 and rows 0 to 3, which
    // leaves columns 2 to 4 of rows 1 and 2 to the brush.
    s.dc.Rectangle(1, 0, 6, 4);
    EXPECT_EQ(s.Row(0, kInk), ".#####.");
    EXPECT_EQ(s.Row(1, kInk), ".#...#.");
    EXPECT_EQ(s.Row(1, RGB(0, 0, 255)), "..###..");
    EXPECT_EQ(s.Row(3, kInk), ".#####.");
    EXPECT_EQ(s.Row(4, kInk), ".......");
}

TEST(CDCLine, PolygonFillsAndOutlinesATriangle) {
    TestSurface s(9, 6);
    CPen pen(PS_SOLID, 1, kInk);
    // The brush has the pen's colour, so each row string shows outline and fill as one shape. The
    // rows narrow by a pixel on each side, 7, 5, 3 and 1 wide, and the tip at (4, 4) is included.
    CBrush brush(kInk);
    s.dc.SelectObject(&pen);
    s.dc.SelectObject(&brush);
    // A down-pointing arrow, as scroll bars and combo boxes draw it.
    const POINT pts[] = {{1, 1}, {7, 1}, {4, 4}};
    s.dc.Polygon(pts, 3);
    EXPECT_EQ(s.Row(0, kInk), ".........");
    EXPECT_EQ(s.Row(1, kInk), ".#######.");
    EXPECT_EQ(s.Row(2, kInk), "..#####..");
    EXPECT_EQ(s.Row(3, kInk), "...###...");
    EXPECT_EQ(s.Row(4, kInk), "....#....");
    EXPECT_EQ(s.Row(5, kInk), ".........");
}

TEST(CDCLine, RoundShapesStayInsideTheirRectangle) {
    // The first pass draws an ellipse and the second a rounded rectangle whose corner ellipses are
    // 10 wide and 8 high, both in the same bounds.
    for (int shape = 0; shape < 2; ++shape) {
        TestSurface s(20, 14);
        CPen pen(PS_SOLID, 1, kInk);
        CBrush brush(RGB(0, 0, 255));
        s.dc.SelectObject(&pen);
        s.dc.SelectObject(&brush);
        if (shape == 0) s.dc.Ellipse(3, 2, 17, 12);
        else s.dc.RoundRect(3, 2, 17, 12, 10, 8);
        EXPECT_EQ(s.At(10, 7), RGB(0, 0, 255)) << shape;
        // Measuring against the white background takes in pixels of any other colour, so blended
        // edge pixels must stay inside the bounds too.
        const RECT ink = s.InkBox(kWhite);
        EXPECT_GE(ink.left, 3) << shape;
        EXPECT_GE(ink.top, 2) << shape;
        EXPECT_LE(ink.right, 17) << shape;
        EXPECT_LE(ink.bottom, 12) << shape;
        EXPECT_EQ(s.At(3, 2), kWhite) << shape;  // the corner is cut off
    }
}

TEST(CDCLine, PolylineLeavesOutOnlyTheLastPoint) {
    TestSurface s(5, 5);
    CPen pen(PS_SOLID, 1, kInk);
    s.dc.SelectObject(&pen);
    // The first segment leaves out (4, 0), but the second starts there and paints it. Nothing
    // follows (4, 4), so column 4 ends one pixel short.
    const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}};
    s.dc.Polyline(pts, 3);
    EXPECT_EQ(s.Row(0, kInk), "#####");
    EXPECT_EQ(s.Column(4, kInk), "####.");
}

}  // namespace
