// The drawing layer used the way the control and its styles use it: an
// off-screen buffer with one reused clip region copied to a window surface, and
// the menu glyph stamped through a pattern brush and a keyed copy.

#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kKey = RGB(20, 40, 80);
constexpr COLORREF kGlyph = RGB(0, 0, 0);

TEST(CDCPipeline, OffscreenBufferWithReusedClipCopiedInOneBlit) {
    // The window's client area starts at surface (3, 2); only its own 8 x 4 pixels are visible.
    gfx::SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 14, 8));
    CDC paint;
    ASSERT_TRUE(paint.AttachToSurface(screen.get(), POINT{3, 2}, {RECT{3, 2, 11, 6}}));

    CDC buffer;
    ASSERT_TRUE(buffer.CreateCompatibleDC(&paint));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&paint, 8, 4));
    CBitmap* oldBitmap = buffer.SelectObject(&bitmap);
    buffer.SetBkMode(TRANSPARENT);
    buffer.FillSolidRect(0, 0, 8, 4, kWhite);

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 0, 0));
    const RECT stripes[] = {{0, 0, 8, 2}, {0, 2, 8, 3}};
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 200, 0)};
    for (int i = 0; i < 2; ++i) {
        region.SetRectRgn(&stripes[i]);
        buffer.ExtSelectClipRgn(&region, RGN_COPY);
        buffer.FillSolidRect(-10, -10, 100, 100, colours[i]);  // the clip keeps it in its stripe
    }
    buffer.SelectClipRgn(nullptr);
    region.DeleteObject();

    ASSERT_TRUE(paint.BitBlt(0, 0, 8, 4, &buffer, 0, 0, SRCCOPY));
    EXPECT_EQ(buffer.SelectObject(oldBitmap), &bitmap);
    buffer.DeleteDC();
    bitmap.DeleteObject();

    auto at = [&](int x, int y) {
        cairo_surface_flush(screen.get());
        const auto* row = cairo_image_surface_get_data(screen.get()) + y * cairo_image_surface_get_stride(screen.get());
        const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
        return px >> 24 ? RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF) : CLR_NONE;
    };
    EXPECT_EQ(at(3, 2), colours[0]);
    EXPECT_EQ(at(10, 3), colours[0]);
    EXPECT_EQ(at(3, 4), colours[1]);
    EXPECT_EQ(at(3, 5), kWhite);
    EXPECT_EQ(at(10, 5), kWhite);
    EXPECT_EQ(at(2, 2), CLR_NONE);   // left of the window
    EXPECT_EQ(at(11, 2), CLR_NONE);  // right of it
    EXPECT_EQ(at(3, 6), CLR_NONE);   // below it
}

// Rows of the 8 x 13 glyph; '#' is a glyph pixel.
constexpr std::array<const char*, 13> kGlyphRows = {"##..##..", ".##..##.", "..##..##", ".##..##.", "##..##..",
                                                    "........", "........", "........", "........", "........",
                                                    "..#####.", "...###..", "....#..."};

void StampGlyph(CDC& target, CBrush& glyphBrush, int x, int y, COLORREF glyphColour) {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&target));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&target, 8, 13));
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 8, 13, kKey);
    mem.SetTextColor(glyphColour);
    ::SetBrushOrgEx(mem.GetSafeHdc(), 0, 0, nullptr);
    const RECT all{0, 0, 8, 13};
    mem.FillRect(&all, &glyphBrush);
    ::TransparentBlt(target.GetSafeHdc(), x, y, 8, 13, mem.GetSafeHdc(), 0, 0, 8, 13, kKey);
    mem.SelectObject(old);
}

TEST(CDCPipeline, MenuGlyphLandsWholeAtItsPosition) {
    const BYTE bits[26] = {0x33, 0, 0x99, 0, 0xCC, 0, 0x99, 0, 0x33, 0, 0xFF, 0, 0xFF,
                           0,    0xFF, 0, 0xFF, 0, 0xFF, 0, 0xC1, 0, 0xE3, 0, 0xF7, 0};
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(8, 13, 1, 1, bits));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&mono));
    mono.DeleteObject();

    struct Case {
        int x, y;
    };
    // (6, 3) and (5, 5) are the positions in 20 x 20 and 18 x 23 buttons; (-1, -2) a button
    // too small for the glyph.
    const Case cases[] = {{6, 3}, {5, 5}, {-1, -2}};
    for (const Case& c : cases) {
        gfxtest::TestSurface s(20, 23, RGB(240, 240, 240));
        StampGlyph(s.dc, brush, c.x, c.y, kGlyph);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 20; ++x) {
                const int gx = x - c.x, gy = y - c.y;
                const bool glyph = gx >= 0 && gx < 8 && gy >= 0 && gy < 13 && kGlyphRows[gy][gx] == '#';
                EXPECT_EQ(s.At(x, y), glyph ? kGlyph : RGB(240, 240, 240)) << c.x << "," << c.y << " @" << x << "," << y;
            }
    }
    // A glyph colour equal to the key colour leaves nothing to copy.
    gfxtest::TestSurface s(20, 20, RGB(240, 240, 240));
    StampGlyph(s.dc, brush, 6, 3, kKey);
    EXPECT_EQ(s.InkBox(RGB(240, 240, 240)), RECT{});
}

}  // namespace

namespace {

// The DC sets its cairo clip only when it changes; a caller of GetCairoContext that saved the
// context before a clip change and restores it after brings the old clip back, and the next
// primitive must still honour the DC's clip.
TEST(CDCPipeline, ClipHoldsAfterACallerRestoresAnOlderCairoState) {
    gfxtest::TestSurface s(20, 10, kWhite);
    CRgn left, right;
    left.CreateRectRgn(0, 0, 10, 10);
    right.CreateRectRgn(10, 0, 20, 10);
    const RECT whole{0, 0, 20, 10};

    s.dc.SelectClipRgn(&left);
    s.dc.InvertRect(&whole); // the left half goes black
    cairo_t* cr = s.dc.GetCairoContext();
    ASSERT_NE(cr, nullptr);
    cairo_save(cr);
    s.dc.SelectClipRgn(&right);
    s.dc.InvertRect(&whole); // the right half goes black
    cairo_restore(cr);       // cairo's clip is the left half's again
    s.dc.InvertRect(&whole); // the DC's clip is the right half: white again
    EXPECT_EQ(s.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(s.At(15, 5), kWhite);
}

} // namespace
