/*
 * Binds a CDC to cairo image surfaces and checks where its drawing lands. AttachToSurface takes an
 * origin, which places the DC's (0,0) on the surface, and a list of visible rectangles given in
 * surface coordinates. Fills are then read back either from raw memory with RawPixel, in surface
 * coordinates, or with GetPixel, in DC coordinates and only where the DC may paint. The last tests
 * use the DC's cairo context directly, as outside callers do, and check that the DC's own clip and
 * drawing survive that.
 */
#include "platform/gfx/CDC.h"
#include "platform/gfx/CairoPtr.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A new image surface is all zero, so a pixel nobody painted reads as 0.
gfx::SurfacePtr MakeSurface(int w, int h) {
    return gfx::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

// Flushing first completes any drawing cairo still holds back. The stride counts bytes, so the row
// is found on the byte pointer before the cast; x and y must lie on the surface.
std::uint32_t RawPixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(CDCAttach, OriginAndVisibleRectsLimitAFill) {
    auto surface = MakeSurface(10, 10);
    CDC dc;
    // DC (0,0) is surface (2,3); only surface columns 2..5 and rows 3..7 are visible.
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{2, 3}, {RECT{2, 3, 6, 8}}));
    // The fill spans surface columns -3..96 and rows -2..97, more than the whole surface, so the
    // visible rectangle alone decides what turns red.
    dc.FillSolidRect(-5, -5, 100, 100, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            // COLORREF keeps red in the low byte, the surface in bits 16 to 23, hence the
            // different constant for opaque red.
            EXPECT_EQ(RawPixel(surface.get(), x, y), inside ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(4, 0), CLR_INVALID);  // surface column 6 is not visible
}

TEST(CDCAttach, SeveralVisibleRectsAndEmptyList) {
    auto surface = MakeSurface(8, 1);
    CDC dc;
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 2, 1}, RECT{5, 0, 7, 1}}));
    dc.FillSolidRect(0, 0, 8, 1, kRed);
    const bool expected[] = {true, true, false, false, false, true, true, false};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(RawPixel(surface.get(), x, 0) != 0, expected[x]) << x;

    auto other = MakeSurface(4, 4);
    // An empty list means that nothing is visible, not that everything is.
    ASSERT_TRUE(dc.AttachToSurface(other.get(), POINT{}, {}));
    dc.FillSolidRect(0, 0, 4, 4, kRed);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(RawPixel(other.get(), x, y), 0u);
}

TEST(CDCAttach, HandleLivesWithTheAttachment) {
    auto surface = MakeSurface(2, 2);
    CDC dc;
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 2, 2}}));
    HDC h = dc.GetSafeHdc();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CDC::FromHandle(h), &dc);
    dc.Detach();
    EXPECT_EQ(CDC::FromHandle(h), nullptr);
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    dc.FillSolidRect(0, 0, 2, 2, kRed);  // no surface: nothing happens
    dc.Detach();
    EXPECT_FALSE(dc.AttachToSurface(nullptr, POINT{}, {}));
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

TEST(CDCAttach, FillSolidRectLeavesItsColourAsBackground) {
    auto surface = MakeSurface(2, 2);
    CDC dc;
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 2, 2}}));
    dc.SetBkColor(RGB(1, 2, 3));
    dc.FillSolidRect(0, 0, 1, 1, RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(10, 20, 30));
}

TEST(CDCAttach, ScreenDcMeasuresWithoutAWindow) {
    CDC dc;
    EXPECT_TRUE(dc.AttachToScreen());
    EXPECT_NE(dc.GetCairoContext(), nullptr);
    dc.FillSolidRect(0, 0, 10, 10, kRed);
}

}  // namespace

namespace {

TEST(CDCAttach, ClipHoldsAcrossCallersSavingTheCairoContext) {
    auto surface = MakeSurface(6, 1);
    CDC dc;
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 6, 1}}));
    cairo_t* cr = dc.GetCairoContext();
    ASSERT_NE(cr, nullptr);
    cairo_save(cr);
    dc.IntersectClipRect(0, 0, 2, 1);
    dc.FillSolidRect(0, 0, 6, 1, kRed);
    cairo_restore(cr);  // rolls cairo's clip back, but not the DC's
    // The DC has to apply its own clip again for this fill, or column 3 would turn blue.
    dc.FillSolidRect(0, 0, 6, 1, RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(RawPixel(surface.get(), 3, 0), 0u);
}

}  // namespace

namespace {

TEST(CDCAttach, RecoversFromACairoErrorLeftByACaller) {
    auto surface = MakeSurface(2, 1);
    CDC dc;
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 2, 1}}));
    cairo_t* cr = dc.GetCairoContext();
    cairo_scale(cr, 0, 0);  // a singular matrix puts the context into an error state
    cairo_set_line_width(cr, 1);
    cairo_save(cr);
    // Confirms that the context is really broken, since otherwise the fill below would prove
    // nothing.
    ASSERT_NE(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    dc.FillSolidRect(0, 0, 2, 1, kRed);
    EXPECT_EQ(dc.GetPixel(1, 0), kRed);
    cairo_restore(cr);  // the caller's context stays valid, if useless
    EXPECT_NE(dc.GetCairoContext(), nullptr);
}

}  // namespace
