#include "platform/gfx/CDC.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/SurfaceScale.h"
#include "platform/image/Gdiplus.h"
#include "support/SurfacePixels.h"

#include "GdiplusTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Gdiplus;

namespace {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 8));
        ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 12, 8}}));
        dc.FillSolidRect(0, 0, 12, 8, RGB(255, 255, 255));
    }
    // A 4 x 2 strip of two 2 x 2 cells: cell 0 opaque red / half-transparent blue,
    // cell 1 opaque green / fully transparent.
    std::unique_ptr<Bitmap> Strip() {
        auto bmp = std::make_unique<Bitmap>(4, 2);
        for (int y = 0; y < 2; ++y) {
            bmp->SetPixel(0, y, Color(255, 255, 0, 0));
            bmp->SetPixel(1, y, Color(128, 0, 0, 255));
            bmp->SetPixel(2, y, Color(255, 0, 255, 0));
            bmp->SetPixel(3, y, Color(0, 10, 20, 30));
        }
        return bmp;
    }

    ScopedGdiplus gdiplus;
    gfx::SurfacePtr surface;
    CDC dc;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_F(GraphicsTest, DrawsACellAtItsOwnSizeHonouringAlpha) {
    auto strip = Strip();
    Graphics g(dc.GetSafeHdc());
    ASSERT_EQ(g.DrawImage(strip.get(), 3, 2, 0, 0, 2, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(255, 0, 0));
    // 128/255 blue over white.
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(127, 127, 255));
    EXPECT_EQ(dc.GetPixel(5, 2), kWhite);
    EXPECT_EQ(dc.GetPixel(3, 4), kWhite);
    EXPECT_EQ(dc.GetPixel(2, 2), kWhite);

    ASSERT_EQ(g.DrawImage(strip.get(), 8, 0, 2, 0, 2, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(8, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(9, 1), kWhite);  // fully transparent pixel leaves the background
}

TEST_F(GraphicsTest, SourceOutsideTheImageDrawsNothingThere) {
    auto strip = Strip();
    Graphics g(dc.GetSafeHdc());
    // Cell 1 of a 3-wide cell size: only its first column exists in the strip.
    ASSERT_EQ(g.DrawImage(strip.get(), 0, 0, 3, 0, 3, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);  // the transparent column
    EXPECT_EQ(dc.GetPixel(1, 0), kWhite);
    // A cell past the end and a source starting left of the image.
    ASSERT_EQ(g.DrawImage(strip.get(), 0, 4, 8, 0, 2, 2, UnitPixel), Ok);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(dc.GetPixel(x, 4), kWhite) << x;
    ASSERT_EQ(g.DrawImage(strip.get(), 5, 4, -1, 0, 2, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(5, 4), kWhite);
    EXPECT_EQ(dc.GetPixel(6, 4), RGB(255, 0, 0));
    EXPECT_EQ(g.DrawImage(strip.get(), 0, 0, 0, 0, -1, 2, UnitPixel), InvalidParameter);
    EXPECT_EQ(g.DrawImage(strip.get(), 0, 0, 0, 0, 1, 1, UnitPoint), InvalidParameter);
    EXPECT_EQ(g.DrawImage(nullptr, 0, 0, 0, 0, 1, 1, UnitPixel), InvalidParameter);
}

TEST_F(GraphicsTest, FollowsTheDcOriginAndClip) {
    auto strip = Strip();
    dc.Detach();
    // DC (0, 0) at surface (4, 4); only surface columns 4..5 visible.
    ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{4, 4}, {RECT{4, 4, 6, 8}}));
    Graphics g(dc.GetSafeHdc());
    ASSERT_EQ(g.DrawImage(strip.get(), 1, 0, 0, 0, 4, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixels::Stored(surface.get(), 5, 4), 0xFFFF0000u);
    EXPECT_EQ(pixels::Stored(surface.get(), 6, 4), 0xFFFFFFFFu);  // clipped away: would have been blended blue
}

TEST_F(GraphicsTest, ChangedPixelsShowAfterUnlock) {
    auto strip = Strip();
    Graphics g(dc.GetSafeHdc());
    g.DrawImage(strip.get(), 0, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    BitmapData data;
    ASSERT_EQ(strip->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    for (int i = 0; i < 8; ++i) static_cast<std::uint32_t*>(data.Scan0)[i] = 0xFF0000FFu;
    ASSERT_EQ(strip->UnlockBits(&data), Ok);
    g.DrawImage(strip.get(), 0, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
}

TEST_F(GraphicsTest, UnknownDcFails) {
    auto strip = Strip();
    Graphics g(reinterpret_cast<HDC>(0x1234));
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g.DrawImage(strip.get(), 0, 0, 0, 0, 1, 1, UnitPixel), InvalidParameter);
}

}  // namespace

#include "platform/gfx/CBitmap.h"

namespace {

// Off-screen composition draws strips into a memory DC with a bitmap selected.
TEST_F(GraphicsTest, DrawsIntoAMemoryDcBitmap) {
    auto strip = Strip();
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&dc, 6, 4));
    CBitmap* previous = memory.SelectObject(&target);
    memory.FillSolidRect(0, 0, 6, 4, kWhite);
    Graphics g(memory.GetSafeHdc());
    ASSERT_EQ(g.DrawImage(strip.get(), 2, 1, 2, 0, 2, 2, UnitPixel), Ok);
    EXPECT_EQ(memory.GetPixel(2, 1), RGB(0, 255, 0));
    EXPECT_EQ(memory.GetPixel(3, 1), kWhite);
    EXPECT_EQ(memory.GetPixel(1, 1), kWhite);
    memory.SelectObject(previous);
}

}  // namespace

namespace {

// A cell drawn again over the same pixels is copied from an earlier drawing (kept from its
// second one on); over other pixels, or once the bitmap's pixels changed, it is composited afresh.
TEST_F(GraphicsTest, ARedrawnCellFollowsItsBackgroundAndItsBitmap) {
    auto strip = Strip();
    Graphics g(dc.GetSafeHdc());
    auto& kept = gfx::KeptDrawingCache::Instance();
    kept.Clear();
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t hits = kept.Hits();
        dc.FillSolidRect(0, 0, 12, 8, kWhite);
        ASSERT_EQ(g.DrawImage(strip.get(), 3, 2, 0, 0, 2, 2, UnitPixel), Ok);
        EXPECT_EQ(dc.GetPixel(4, 3), RGB(127, 127, 255)) << round;
        EXPECT_EQ(kept.Hits() - hits, round == 2 ? 1u : 0u) << round;
    }
    const std::uint64_t hits = kept.Hits();
    dc.FillSolidRect(0, 0, 12, 8, RGB(0, 0, 0));
    ASSERT_EQ(g.DrawImage(strip.get(), 3, 2, 0, 0, 2, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(0, 0, 128)); // 128/255 blue over black
    strip->SetPixel(1, 1, Color(255, 0, 255, 0));
    dc.FillSolidRect(0, 0, 12, 8, RGB(0, 0, 0));
    ASSERT_EQ(g.DrawImage(strip.get(), 3, 2, 0, 0, 2, 2, UnitPixel), Ok);
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(0, 255, 0));
    EXPECT_EQ(kept.Hits(), hits);
}

// Cells of one strip drawn in turn (stripes' pictures, a paint after another) are each kept
// from their second drawing on, however alike their keys are.
TEST_F(GraphicsTest, CellsDrawnInTurnAreEachKept) {
    auto strip = Strip();
    Graphics g(dc.GetSafeHdc());
    auto& kept = gfx::KeptDrawingCache::Instance();
    kept.Clear();
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t hits = kept.Hits();
        dc.FillSolidRect(0, 0, 12, 8, kWhite);
        ASSERT_EQ(g.DrawImage(strip.get(), 3, 2, 0, 0, 2, 2, UnitPixel), Ok);
        ASSERT_EQ(g.DrawImage(strip.get(), 3, 2, 2, 0, 2, 2, UnitPixel), Ok);
        EXPECT_EQ(dc.GetPixel(3, 2), RGB(0, 255, 0)) << round;
        EXPECT_EQ(dc.GetPixel(4, 3), RGB(127, 127, 255)) << round;
        EXPECT_EQ(kept.Hits() - hits, round == 2 ? 2u : 0u) << round;
    }
}

// A kept picture is composited straight into the pixels: every byte must be cairo's, on both
// pixel formats, over pixels of every colour and opacity, cut by the clip and by the source
// rectangle, drawn once or again.
TEST_F(GraphicsTest, APictureCompositedDirectlyIsCairosOwnBytes) {
    constexpr int kW = 24, kH = 16;
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    Bitmap picture(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            const int kind = static_cast<int>(next() % 4);
            const BYTE alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<BYTE>(next() % 256);
            picture.SetPixel(x, y, Color(alpha, static_cast<BYTE>(next()), static_cast<BYTE>(next()), static_cast<BYTE>(next())));
        }
    struct Case {
        cairo_format_t format;
        int x, y;    // where the source rectangle goes
        RECT source; // in the picture
        RECT clip;   // empty: none
    };
    const Case cases[] = {
        {CAIRO_FORMAT_RGB24, 3, 2, {0, 0, 9, 7}, {}},
        {CAIRO_FORMAT_ARGB32, 3, 2, {0, 0, 9, 7}, {}},
        {CAIRO_FORMAT_RGB24, 10, 5, {2, 1, 8, 6}, {}},
        {CAIRO_FORMAT_ARGB32, -4, -2, {0, 0, 9, 7}, {}},
        {CAIRO_FORMAT_RGB24, 5, 4, {0, 0, 9, 7}, {7, 5, 11, 9}},
        {CAIRO_FORMAT_ARGB32, 18, 12, {0, 0, 9, 7}, {0, 0, 20, 14}},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 3; ++round) {
            gfx::SurfacePtr ours(cairo_image_surface_create(c.format, kW, kH));
            gfx::SurfacePtr theirs(cairo_image_surface_create(c.format, kW, kH));
            for (cairo_surface_t* s : {ours.get(), theirs.get()}) {
                std::uint32_t fill = 777;
                auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
                const int stride = cairo_image_surface_get_stride(s) / 4;
                for (int i = 0; i < kH * stride; ++i) {
                    fill = fill * 1103515245u + 12345u;
                    // Translucent (premultiplied) pixels on the ARGB32 surface; any unused byte on the other.
                    const std::uint32_t a = c.format == CAIRO_FORMAT_ARGB32 && (fill >> 30) == 0 ? (fill >> 8) & 0xFF : 0xFF;
                    const std::uint32_t r = ((fill >> 4) & 0xFF) % (a + 1), g = ((fill >> 12) & 0xFF) % (a + 1),
                                        b = ((fill >> 20) & 0xFF) % (a + 1);
                    px[i] = ((c.format == CAIRO_FORMAT_RGB24 ? (fill >> 1) & 0xFF : a) << 24) | (r << 16) | (g << 8) | b;
                }
                cairo_surface_mark_dirty(s);
            }
            // The same drawing through cairo: a DC whose visible part is two rectangles, which
            // is not kept.
            const RECT top{0, 0, kW, kH / 2}, bottom{0, kH / 2, kW, kH};
            for (const bool kept : {true, false}) {
                CDC target;
                ASSERT_TRUE(target.AttachToSurface(kept ? ours.get() : theirs.get(), POINT{},
                                                   kept ? std::vector<RECT>{RECT{0, 0, kW, kH}} : std::vector<RECT>{top, bottom}));
                if (!IsRectEmpty(&c.clip)) target.IntersectClipRect(&c.clip);
                Graphics g(target.GetSafeHdc());
                ASSERT_EQ(g.DrawImage(&picture, c.x, c.y, c.source.left, c.source.top, c.source.right - c.source.left,
                                      c.source.bottom - c.source.top, UnitPixel),
                          Ok);
            }
            for (cairo_surface_t* s : {ours.get(), theirs.get()}) cairo_surface_flush(s);
            const int stride = cairo_image_surface_get_stride(ours.get());
            const unsigned char* a = cairo_image_surface_get_data(ours.get());
            const unsigned char* b = cairo_image_surface_get_data(theirs.get());
            EXPECT_EQ(std::vector<unsigned char>(a, a + stride * kH), std::vector<unsigned char>(b, b + stride * kH))
                << "format " << c.format << " at " << c.x << "," << c.y << " round " << round;
        }
}

} // namespace

namespace {

// A bitmap with pictures at two and three times the pixels draws, on a surface of scale s,
// the one of the smallest factor at least s: one to one at a whole factor, reduced smoothly
// between (never its own pixels enlarged); its own pixels at scale 1. A finer picture of the
// wrong size or factor is refused.
TEST_F(GraphicsTest, FinerPicturesAreDrawnOnScaledSurfaces) {
    auto strip = Strip();  // 4 x 2, cell 0 red on the left
    auto doubled = std::make_unique<Bitmap>(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) doubled->SetPixel(x, y, (x + y) % 2 ? Color(255, 0, 0, 255) : Color(255, 0, 255, 0));
    EXPECT_EQ(strip->SetDoubled(std::make_unique<Bitmap>(8, 5)), InvalidParameter);
    EXPECT_EQ(strip->GetLastStatus(), InvalidParameter);
    EXPECT_EQ(strip->SetFiner(4, std::make_unique<Bitmap>(16, 8)), InvalidParameter);
    EXPECT_EQ(strip->SetFiner(3, std::make_unique<Bitmap>(8, 4)), InvalidParameter);
    EXPECT_FALSE(strip->HasDoubled());
    ASSERT_EQ(strip->SetDoubled(std::move(doubled)), Ok);
    EXPECT_EQ(strip->GetWidth(), 4u);

    auto draw = [&](double scale) {
        gfx::SurfacePtr scaled = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 8, 6, scale);
        CDC target;
        EXPECT_TRUE(target.AttachToSurface(scaled.get(), POINT{}, {RECT{0, 0, 8, 6}}));
        Graphics g(target.GetSafeHdc());
        EXPECT_EQ(g.DrawImage(strip.get(), 2, 2, 0, 0, 2, 2, UnitPixel), Ok);
        return scaled;
    };
    // Premultiplied: the strip's half-transparent blue is 0x80.
    struct Exact {
        double scale;
        std::uint32_t first, second;  // the device pixels at the cell's top left and right of it
    } exact[] = {{1.0, 0xFF0000, 0x000080}, {2.0, 0x00FF00, 0x0000FF}};
    for (const Exact& c : exact) {
        const gfx::SurfacePtr s = draw(c.scale);
        const int x = static_cast<int>(2 * c.scale), y = static_cast<int>(2 * c.scale);
        EXPECT_EQ(pixels::Rgb(s.get(), x, y), c.first) << c.scale;
        EXPECT_EQ(pixels::Rgb(s.get(), x + 1, y), c.second) << c.scale;
    }
    // Between 1 and 2 the doubled checkerboard is reduced: inside the cell green and blue mix;
    // the strip's own red, enlarged, would show.
    for (double scale : {1.25, 1.5}) {
        const gfx::SurfacePtr s = draw(scale);
        const std::uint32_t px = pixels::Rgb(s.get(), static_cast<int>(2.5 * scale), static_cast<int>(2.5 * scale));
        EXPECT_EQ(px >> 16, 0u) << scale << ": no red";
        EXPECT_GT((px >> 8) & 0xFF, 0x30u) << scale;
        EXPECT_GT(px & 0xFF, 0x30u) << scale;
    }
    // At 3 a picture at three times the pixels lands one to one; at 2.5 it is reduced.
    auto tripled = std::make_unique<Bitmap>(12, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) tripled->SetPixel(x, y, Color(255, 0x20, 0x40, 0x60));
    ASSERT_EQ(strip->SetFiner(3, std::move(tripled)), Ok);
    EXPECT_TRUE(strip->HasFiner(3));
    for (double scale : {3.0, 2.5}) {
        const gfx::SurfacePtr s = draw(scale);
        EXPECT_EQ(pixels::Rgb(s.get(), static_cast<int>(2.5 * scale), static_cast<int>(2.5 * scale)), 0x204060u)
            << scale;
    }
}

}  // namespace

namespace {

// Off scale 1 a picture is kept too, in device pixels: drawn again over the same pixels it is
// copied, and the copy is the drawing's own pixels; over other pixels, or at another place
// inside a device pixel, it is drawn afresh.
TEST_F(GraphicsTest, PicturesAreKeptAtFractionalScales) {
    auto strip = Strip();
    auto doubled = std::make_unique<Bitmap>(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) doubled->SetPixel(x, y, Color(255, 40 * x, 60 * y, 200));
    ASSERT_EQ(strip->SetDoubled(std::move(doubled)), Ok);
    gfx::KeptDrawingCache& cache = gfx::KeptDrawingCache::Instance();
    cache.Clear();
    auto draw = [&](double scale, int x, COLORREF under) {
        gfx::SurfacePtr s = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 12, 8, scale);
        CDC target;
        EXPECT_TRUE(target.AttachToSurface(s.get(), POINT{}, {RECT{0, 0, 12, 8}}));
        target.FillSolidRect(0, 0, 12, 8, under);
        Graphics g(target.GetSafeHdc());
        EXPECT_EQ(g.DrawImage(strip.get(), x, 1, 0, 0, 4, 2, UnitPixel), Ok);
        cairo_surface_flush(s.get());
        const int stride = cairo_image_surface_get_stride(s.get()), h = cairo_image_surface_get_height(s.get());
        const unsigned char* data = cairo_image_surface_get_data(s.get());
        return std::vector<unsigned char>(data, data + static_cast<std::ptrdiff_t>(stride) * h);
    };
    const auto fresh = draw(1.5, 3, kWhite);
    const std::uint64_t hits = cache.Hits();
    EXPECT_EQ(draw(1.5, 3, kWhite), fresh);
    EXPECT_EQ(draw(1.5, 3, kWhite), fresh);
    EXPECT_GT(cache.Hits(), hits) << "the third drawing is copied";
    // Over other pixels the picture is composited afresh, not copied.
    EXPECT_NE(draw(1.5, 3, RGB(0, 0, 0)), fresh);
    // At 1.25 the picture's origin falls elsewhere inside a device pixel: its own drawing.
    cache.Clear();
    const auto there = draw(1.25, 3, kWhite);
    draw(1.25, 3, kWhite);
    EXPECT_EQ(draw(1.25, 3, kWhite), there);
    const auto shifted = draw(1.25, 4, kWhite);
    EXPECT_EQ(draw(1.25, 4, kWhite), shifted);
    EXPECT_NE(shifted, there);
}

}  // namespace


namespace {

// In a right-to-left DC a picture is placed mirrored and reads normally: its pixels are the
// ones a left-to-right DC shows with the picture at the mirrored place, at whole and fractional
// scales, the second drawing (kept and copied) included.
TEST_F(GraphicsTest, ARightToLeftDcPlacesPicturesMirroredAndShowsThemUnflipped) {
    auto strip = Strip();
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        gfx::KeptDrawingCache::Instance().Clear();
        const auto draw = [&](bool rtl, int x) {
            gfx::SurfacePtr s = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 16, 6, scale);
            CDC target;
            EXPECT_TRUE(target.AttachToSurface(s.get(), POINT{2, 1}, {RECT{2, 1, 14, 5}}));
            target.SetLayoutWidth(12);
            target.FillSolidRect(0, 0, 12, 4, kWhite);
            if (rtl) target.SetLayout(LAYOUT_RTL);
            target.IntersectClipRect(1, 0, 11, 4);
            Graphics g(target.GetSafeHdc());
            EXPECT_EQ(g.DrawImage(strip.get(), x, 1, 0, 0, 3, 2, UnitPixel), Ok);
            std::vector<std::uint32_t> out;
            for (int y = 0; y < cairo_image_surface_get_height(s.get()); ++y)
                for (int xx = 0; xx < cairo_image_surface_get_width(s.get()); ++xx) out.push_back(pixels::Stored(s.get(), xx, y));
            return out;
        };
        const auto first = draw(true, 0);
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(draw(true, 2), draw(false, 12 - 2 - 3)) << round;
            // Half under the clip, whose mirrored device edge off whole scales is the reflection
            // of the unmirrored one rather than the unmirrored edge of the mirrored clip; drawn
            // again (kept and copied) it is what it was the first time.
            if (scale == std::floor(scale)) {
                EXPECT_EQ(draw(true, 0), draw(false, 12 - 0 - 3)) << round;
            }
            EXPECT_EQ(draw(true, 0), first) << round;
        }
        // Drawn again over the same pixels it is copied from what was kept, off whole scales too.
        const std::uint64_t hits = gfx::KeptDrawingCache::Instance().Hits();
        draw(true, 2);
        EXPECT_GT(gfx::KeptDrawingCache::Instance().Hits(), hits);
    }
}

}  // namespace
