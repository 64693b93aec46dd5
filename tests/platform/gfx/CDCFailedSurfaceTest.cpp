// Surfaces that failed: one cairo could not make (too large), and one that went into an error
// state after a DC was drawing on it. Every drawing call returns without effect and keeps nothing behind; the
// sanitizer build's leak check runs over these paths.

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/SurfaceScale.h"

#include <gtest/gtest.h>

namespace {

// Every kind of drawing once, each through its direct path where it has one and through cairo.
void DrawEverything(CDC& dc, CDC& source) {
    const RECT r{1, 1, 30, 8};
    dc.FillSolidRect(&r, RGB(10, 20, 30));
    CBrush brush(RGB(1, 2, 3));
    dc.FillRect(&r, &brush);
    dc.FrameRect(&r, &brush);
    dc.InvertRect(&r);
    dc.Draw3dRect(&r, RGB(1, 1, 1), RGB(2, 2, 2));
    dc.DrawFocusRect(&r);
    CPen pen(PS_SOLID, 1, RGB(9, 9, 9)), wide(PS_SOLID, 3, RGB(9, 9, 9)), dots(PS_DOT, 1, RGB(9, 9, 9));
    for (CPen* p : {&pen, &wide, &dots}) {
        CPen* old = dc.SelectObject(p);
        dc.MoveTo(0, 0);
        dc.LineTo(20, 0);
        dc.LineTo(25, 7);
        dc.SelectObject(old);
    }
    dc.Rectangle(2, 2, 20, 9);
    dc.Ellipse(2, 2, 20, 9);
    dc.RoundRect(2, 2, 20, 9, 4, 4);
    const POINT points[] = {{1, 1}, {9, 2}, {4, 8}};
    dc.Polygon(points, 3);
    dc.SetPixel(3, 3, RGB(5, 5, 5));
    dc.GetPixel(3, 3);
    RECT text = r;
    dc.DrawText("Mail", &text, DT_SINGLELINE | DT_VCENTER);
    dc.SetBkMode(OPAQUE);
    dc.TextOut(1, 1, "Tasks");
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {30, 300, 0, 0xFF00, 0, 0}};
    GRADIENT_RECT g{0, 1};
    dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_V);
    v[1].y = 8;
    dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H);
    dc.BitBlt(0, 0, 10, 5, &source, 0, 0, SRCCOPY);
    dc.BitBlt(0, 0, 10, 5, &dc, 2, 1, SRCCOPY);
    dc.StretchBlt(0, 0, 20, 10, &source, 0, 0, 10, 5, SRCCOPY);
    dc.TransparentBlt(0, 0, 10, 5, &source, 0, 0, 10, 5, RGB(255, 255, 255));
}

TEST(CDCFailedSurface, ASurfaceTooLargeToMakeIsRefusedAndDrawingOnTheDcDoesNothing) {
    gfx::SurfacePtr huge(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40000, 10));
    ASSERT_NE(cairo_surface_status(huge.get()), CAIRO_STATUS_SUCCESS);
    CDC dc;
    EXPECT_FALSE(dc.AttachToSurface(huge.get(), POINT{}, {RECT{0, 0, 40000, 10}}));
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetCairoContext(), nullptr);
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(nullptr));
    DrawEverything(dc, source);
    // A bitmap that large cannot be made either; the memory DC keeps the one it had.
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(&source, 40000, 40000));
}

TEST(CDCFailedSurface, ASurfaceThatFailsUnderItsDcTakesNoDrawingAndIsNoSource) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        gfx::SurfacePtr failing = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 40, 12, scale);
        gfx::SurfacePtr healthy = gfx::CreateScaledSurface(CAIRO_FORMAT_RGB24, 40, 12, scale);
        CDC dc, other;
        ASSERT_TRUE(dc.AttachToSurface(failing.get(), POINT{}, {RECT{0, 0, 40, 12}}));
        ASSERT_TRUE(other.AttachToSurface(healthy.get(), POINT{}, {RECT{0, 0, 40, 12}}));
        // The surface goes into an error state with the DC on it (cairo fails a surface for
        // good when given a resolution of 0).
        cairo_surface_set_fallback_resolution(failing.get(), 0, 0);
        ASSERT_NE(cairo_surface_status(failing.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(dc.GetCairoContext(), nullptr);
        DrawEverything(dc, other);
        // The healthy DC copies from the failed one (through cairo too: the formats differ).
        DrawEverything(other, dc);
        EXPECT_EQ(dc.GetPixel(3, 3), CLR_INVALID);
        EXPECT_NE(other.GetPixel(3, 3), CLR_INVALID);
    }
}

} // namespace
