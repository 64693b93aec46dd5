// Coordinates and sizes at the ends of the integer range: every call returns
// quickly, paints only what lies on the surface, and overflows nothing (the
// sanitizer build checks the arithmetic).

#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs the drawing calls with coordinates at both ends of int on surfaces of a few pixels. Where a
// result is well defined, the tests check pixels, return values or the clip box; for the other
// calls, returning at all is the test. State carries over within a test: the selected pen, the
// current position and the clip left by one call apply to the next.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr COLORREF kInk = RGB(30, 60, 90);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(CDCHostileInput, ExtremeRectanglesFillTheSurfaceOnly) {
    gfxtest::TestSurface s(4, 3);
    s.dc.FillSolidRect(kMin, kMin, kMax, kMax, kInk);
    EXPECT_EQ(s.At(0, 0), kWhite);  // from INT_MIN, INT_MAX wide, it ends at -1: nothing
    // The width kMax - kMin is 4294967295, which does not fit in an int, so subtracting the edges
    // in int arithmetic would overflow.
    const RECT huge{kMin, kMin, kMax, kMax};
    s.dc.FillSolidRect(&huge, kInk);
    EXPECT_EQ(s.Row(2, kInk), "####");
    CBrush brush(kWhite);
    s.dc.FrameRect(&huge, &brush);
    s.dc.DrawFocusRect(&huge);
    s.dc.InvertRect(&huge);
    s.dc.Draw3dRect(&huge, kInk, kInk);
    s.dc.Draw3dRect(kMax, kMax, kMax, kMax, kInk, kInk);
    s.dc.Rectangle(kMin, kMin, kMax, kMax);
    s.dc.Ellipse(kMin, kMin, kMax, kMax);
    s.dc.RoundRect(kMin, kMin, kMax, kMax, kMax, kMax);
    s.dc.IntersectClipRect(kMin, kMin, kMax, kMax);
    RECT box;
    // Intersecting with a huge rectangle must leave the clip as the plain 4 x 3 surface, one
    // rectangle with exclusive right and bottom edges.
    EXPECT_EQ(s.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 4, 3}));
}

TEST(CDCHostileInput, ExtremeLinesAndPoints) {
    gfxtest::TestSurface s(4, 3);
    CPen pen(PS_SOLID, 1, kInk);
    s.dc.SelectObject(&pen);
    s.dc.MoveTo(kMin, 1);
    s.dc.LineTo(kMax, 1);
    EXPECT_EQ(s.Row(1, kInk), "####");
    s.dc.MoveTo(kMin, kMin);
    s.dc.LineTo(kMax, kMax);  // a diagonal across the whole range
    CPen dots(PS_DOT, 1, kInk);
    s.dc.SelectObject(&dots);
    // The line starts where the previous LineTo ended, at (kMax, kMax), so it runs far below the
    // surface. Stepping through its dots one by one would take billions of steps.
    s.dc.LineTo(kMin, kMax);
    const POINT pts[] = {{kMin, kMin}, {kMax, 0}, {0, kMax}};
    s.dc.Polygon(pts, 3);
    s.dc.Polyline(pts, 3);
    EXPECT_EQ(s.dc.GetPixel(kMax, kMax), CLR_INVALID);
    EXPECT_EQ(s.dc.SetPixel(kMin, kMin, kInk), CLR_INVALID);
    EXPECT_FALSE(s.dc.PtVisible(kMax, 0));
}

TEST(CDCHostileInput, ExtremeTextGradientsAndCopies) {
    gfxtest::TestSurface s(4, 3);
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    RECT r{kMin, kMin, kMax, kMax};
    s.dc.DrawText("far away", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
    s.dc.DrawText("far away", -1, &r, DT_WORDBREAK);
    // The text is wider than the two pixels left before the end of the range, so the measured
    // right edge must stop at kMax instead of wrapping to a negative number.
    RECT calc{kMax - 2, kMax - 2, kMax, kMax};
    s.dc.DrawText("measure", -1, &calc, DT_CALCRECT);
    EXPECT_EQ(calc.right, kMax);
    s.dc.TextOut(kMax, kMin, "x");

    TRIVERTEX v[2]{};
    v[0].x = kMin;
    v[0].y = kMin;
    v[1].x = kMax;
    v[1].y = kMax;
    v[1].Red = 0xFF00;
    GRADIENT_RECT g{0, 1};
    EXPECT_TRUE(s.dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_V));

    gfxtest::TestSurface src(2, 2);
    // A copy whose destination or source misses the surface still succeeds, with nothing to paint.
    // The stretching and keyed copies below are expected to refuse these sizes instead.
    EXPECT_TRUE(s.dc.BitBlt(kMax, kMax, kMax, kMax, &src.dc, kMin, kMin, SRCCOPY));
    EXPECT_TRUE(s.dc.BitBlt(0, 0, kMax, kMax, &src.dc, kMax, kMax, SRCCOPY));
    EXPECT_FALSE(s.dc.StretchBlt(0, 0, kMax, kMax, &src.dc, 0, 0, kMax, kMax, SRCCOPY));
    EXPECT_FALSE(s.dc.TransparentBlt(kMin, kMin, kMax, kMax, &src.dc, kMin, kMin, kMax, kMax, 0));
    EXPECT_EQ(::CreateBitmap(kMax, kMax, 1, 32, nullptr), nullptr);
    // 10000 * 10000 * 4 is 400 million bytes, which still fits in an int, so this refusal cannot
    // come from an overflow check.
    EXPECT_EQ(::CreateBitmap(10000, 10000, 1, 32, nullptr), nullptr);  // beyond the area cap
}

}  // namespace
