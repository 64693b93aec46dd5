/*
 * Copies pixels between DCs and checks what arrives, then turns to gradients, bitmap storage and
 * saved DC state. The usual path is a memory DC that gets a bitmap selected into it, is drawn on,
 * and serves as the source for a copy to a target whose pixels are read back. Where a bitmap would
 * be destroyed before the DC it is selected into, the former bitmap is selected back first.
 * Expected colours are worked out by hand, except where a direct copy is compared with the same
 * copy done through cairo.
 */
#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using gfxtest::TestSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kKey = RGB(20, 40, 80);
constexpr COLORREF kInk = RGB(1, 2, 3);

TEST(CDCBlit, MemoryDcDrawsOnItsBitmapAndCopiesUnchanged) {
    TestSurface window(10, 6);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&window.dc));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&window.dc, 4, 3));
    CBitmap* old = mem.SelectObject(&bmp);
    // Even a fresh memory DC has a bitmap to give back; it is kept for the SelectObject near the
    // end.
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(mem.GetPixel(0, 0), RGB(0, 0, 0));  // a new bitmap is black
    mem.FillSolidRect(0, 0, 4, 3, kInk);
    mem.SetPixel(3, 2, kRed);
    EXPECT_EQ(mem.GetPixel(4, 0), CLR_INVALID);  // the surface is the bitmap's size

    // The bitmap's corner (3,2) lands at (5+3, 2+2) = (8,4); column 9 and row 5 are the first ones
    // past the copy.
    ASSERT_TRUE(window.dc.BitBlt(5, 2, 4, 3, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(window.At(4, 2), kWhite);
    EXPECT_EQ(window.At(5, 2), kInk);
    EXPECT_EQ(window.At(8, 4), kRed);
    EXPECT_EQ(window.At(9, 4), kWhite);
    EXPECT_EQ(window.At(5, 5), kWhite);
    // A source rectangle partly off the source copies only what exists.
    ASSERT_TRUE(window.dc.BitBlt(0, 0, 4, 3, &mem, 2, 1, SRCCOPY));
    // From source (2,1) only two columns and two rows exist, so (3,2) lands at (1,1) and column 2
    // of the window keeps its white.
    EXPECT_EQ(window.At(1, 1), kRed);
    EXPECT_EQ(window.At(2, 0), kWhite);
    EXPECT_EQ(mem.SelectObject(old), &bmp);
    EXPECT_FALSE(window.dc.BitBlt(0, 0, 4, 3, &mem, 0, 0, 0x00EE0086));  // unsupported operation
}

// A window's DC sits at an origin inside its surface and may touch only its visible part
// (here an L, as around a child window); the copy from a bitmap lands only there, pixel for
// pixel, made opaque on a surface with alpha, whatever the two surfaces' formats.
TEST(CDCBlit, CopyIntoAWindowKeepsToItsVisiblePartInEveryFormat) {
    constexpr int kW = 12, kH = 9;
    const POINT origin{2, 1};
    const std::vector<RECT> visible{{2, 1, 12, 4}, {2, 4, 6, 9}};
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        SCOPED_TRACE(format == CAIRO_FORMAT_ARGB32 ? "ARGB32" : "RGB24");
        const gfx::SurfacePtr surface(cairo_image_surface_create(format, kW, kH));
        auto pixel = [&](int x, int y) {
            cairo_surface_flush(surface.get());
            const unsigned char* row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
            return reinterpret_cast<const std::uint32_t*>(row)[x];
        };
        CDC window;
        // The whole surface is made visible first, to paint it white; only then does the second
        // attachment narrow it to the L. A pixel the copy touches outside the L would then show up
        // as not white.
        ASSERT_TRUE(window.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, kW, kH}}));
        window.FillSolidRect(0, 0, kW, kH, kWhite);
        ASSERT_TRUE(window.AttachToSurface(surface.get(), origin, visible));

        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(&window));
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&window, 9, 7));
        CBitmap* old = mem.SelectObject(&bmp);
        // The last column stays as made: black, its unused byte zero.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) mem.SetPixel(x, y, RGB(10 * x, 20 * y, 7));
        // DC (1, 1) takes the bitmap's (0, 1); the bitmap's bottom row falls off the window's
        // surface.
        ASSERT_TRUE(window.BitBlt(1, 1, 9, 7, &mem, 0, 1, SRCCOPY));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const POINT p{x, y};
                const bool shown = std::any_of(visible.begin(), visible.end(), [&](const RECT& r) { return PtInRect(&r, p); });
                // Maps a surface pixel back to the bitmap: minus the window's origin, minus the
                // target offset of 1, and for rows plus the source start of 1. Surface (3,2) gives
                // bitmap (0,1).
                const int bx = x - origin.x - 1, by = y - origin.y - 1 + 1;
                // The source starts at row 1 and the bitmap has 7 rows, so rows 1..6 arrive, on
                // surface rows 2..7.
                const bool copied = shown && bx >= 0 && bx < 9 && by >= 1 && by < 7;
                // Left of or above the copy, bx or by can be negative and the unsigned products
                // wrap; such values are not used, because copied is false there. Column 8 was
                // never set, hence 0.
                const std::uint32_t drawn = bx < 8 ? (10u * bx) << 16 | (20u * by) << 8 | 7u : 0u;
                const std::uint32_t expected = copied ? 0xFF000000u | drawn : 0xFFFFFFFFu;
                // The top byte of an RGB24 pixel carries no meaning, so it is left out of the
                // comparison.
                const std::uint32_t mask = format == CAIRO_FORMAT_ARGB32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
                EXPECT_EQ(pixel(x, y) & mask, expected & mask) << x << "," << y;
            }
        // bmp is declared after mem and destroyed first, so it must not stay selected.
        mem.SelectObject(old);
    }
}

TEST(CDCBlit, OverlappingCopyWithinOneSurface) {
    TestSurface s(6, 1);
    for (int x = 0; x < 6; ++x) s.dc.SetPixel(x, 0, RGB(x * 10, 0, 0));
    // Source columns 0..4 go to 1..5 of the same row. Copying left to right in place would
    // overwrite each pixel before it is read and smear the first value over the row.
    ASSERT_TRUE(s.dc.BitBlt(1, 0, 5, 1, &s.dc, 0, 0, SRCCOPY));
    const int expected[] = {0, 0, 10, 20, 30, 40};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(s.At(x, 0), RGB(expected[x], 0, 0)) << x;
}

TEST(CDCBlit, TransparentBltLeavesOutTheKeyColour) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(nullptr, 3, 2);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 3, 2, kKey);
    mem.SetPixel(0, 0, kInk);
    mem.SetPixel(2, 1, kInk);
    mem.SetPixel(1, 1, RGB(20, 40, 81));  // one step off the key is kept

    TestSurface s(5, 4, kWhite);
    ASSERT_TRUE(::TransparentBlt(s.dc.GetSafeHdc(), 1, 1, 3, 2, mem.GetSafeHdc(), 0, 0, 3, 2, kKey));
    // '#' is ink, 'o' the near-key colour, '.' the white target. The bitmap is shifted by (1,1):
    // its (0,0) shows at (1,1), its (1,1) at (2,2) and its (2,1) at (3,2).
    const char* rows[] = {".....", ".#...", "..o#.", "....."};
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) {
            const COLORREF c = s.At(x, y);
            row += c == kInk ? '#' : c == RGB(20, 40, 81) ? 'o' : c == kWhite ? '.' : '?';
        }
        EXPECT_EQ(row, rows[y]) << y;
    }
    // Negative offsets still draw the part on the surface.
    TestSurface t(2, 2, kWhite);
    ASSERT_TRUE(t.dc.TransparentBlt(-2, -1, 3, 2, &mem, 0, 0, 3, 2, kKey));
    EXPECT_EQ(t.At(0, 0), kInk);
    mem.SelectObject(old);
    EXPECT_FALSE(::TransparentBlt(t.dc.GetSafeHdc(), 0, 0, 1, 1, nullptr, 0, 0, 1, 1, kKey));
}

// A one-to-one copy between two pixel surfaces writes the pixels itself; the same copy within
// one surface goes through cairo. Both give every byte alike: key left out, half-transparent
// source pixels made opaque, the part off the source and outside the clip left as it was.
TEST(CDCBlit, OneToOneCopiesWriteWhatCairoComposites) {
    constexpr int kW = 12, kH = 6, kSrcW = 4, kSrcH = 3;
    // Pixels as stored, alpha in the top byte and colours already multiplied by it. 0xFF142850 is
    // kKey, opaque; 0xFF142851 is one step off and must be copied.
    const std::uint32_t source[kSrcH][kSrcW] = {
        {0xFF010203u, 0xFF142850u, 0x80402010u, 0x00000000u},
        {0xFF142850u, 0xFFFF0000u, 0xFF142851u, 0xFF00FF00u},
        {0xFF0000FFu, 0x40102030u, 0xFF142850u, 0xFF808080u},
    };
    // Written to memory because SetPixel takes no alpha. The flush must precede the write and
    // mark_dirty follow it, or cairo could work with stale contents; top is the first row to use.
    const auto fillSource = [&](cairo_surface_t* surface, int top) {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x)
                reinterpret_cast<std::uint32_t*>(data + (top + y) * stride)[x] = source[y][x];
        cairo_surface_mark_dirty(surface);
    };
    // Row 3 is hidden altogether, and rows 4 and 5 show only columns 0..5.
    const std::vector<RECT> visible{RECT{0, 0, kW, 3}, RECT{0, 4, 6, kH}};
    struct Case {
        const char* name;
        bool keyed;
        RECT src;
        POINT at;
    };
    const Case cases[] = {
        {"keyed", true, RECT{0, 0, 4, 3}, POINT{5, 1}},
        {"keyed, partly off the source", true, RECT{-1, 0, 3, 3}, POINT{1, 2}},
        {"plain copy", false, RECT{0, 0, 4, 3}, POINT{3, 2}},
        {"plain copy, partly off the target", false, RECT{0, 1, 4, 3}, POINT{10, 5}},
    };
    for (const Case& c : cases) {
        // Direct: the source on its own surface.
        const gfx::SurfacePtr a(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH));
        const gfx::SurfacePtr aSource(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSrcW, kSrcH));
        fillSource(aSource.get(), 0);
        // Through cairo: the source below the target area of the same surface.
        const gfx::SurfacePtr b(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH + kSrcH));
        fillSource(b.get(), kH);
        CDC aDc, aFrom, bDc, bFrom;
        aDc.AttachToSurface(a.get(), POINT{}, {RECT{0, 0, kW, kH}});
        aFrom.AttachToSurface(aSource.get(), POINT{}, {RECT{0, 0, kSrcW, kSrcH}});
        bDc.AttachToSurface(b.get(), POINT{}, {RECT{0, 0, kW, kH}});
        // The origin (0, kH) makes DC (0,0) the source's first pixel, so both routes use the same
        // coordinates in their calls.
        bFrom.AttachToSurface(b.get(), POINT{0, kH}, {RECT{0, kH, kSrcW, kH + kSrcH}});
        // The background is painted while the whole target area is visible; then the visible part
        // is narrowed and the clip cuts off columns 0 and 11.
        for (CDC* dc : {&aDc, &bDc}) {
            dc->FillSolidRect(0, 0, kW, kH, RGB(250, 251, 252));
            dc->AttachToSurface(dc == &aDc ? a.get() : b.get(), POINT{}, visible);
            dc->IntersectClipRect(1, 0, kW - 1, kH);
        }
        const int w = c.src.right - c.src.left, h = c.src.bottom - c.src.top;
        // Both targets get the same call. Source and target sizes are equal, so StretchBlt does
        // not scale here.
        for (auto [dc, from] : {std::pair{&aDc, &aFrom}, std::pair{&bDc, &bFrom}}) {
            if (c.keyed)
                ASSERT_TRUE(dc->TransparentBlt(c.at.x, c.at.y, w, h, from, c.src.left, c.src.top, w, h, kKey)) << c.name;
            else
                ASSERT_TRUE(dc->StretchBlt(c.at.x, c.at.y, w, h, from, c.src.left, c.src.top, w, h, SRCCOPY)) << c.name;
        }
        cairo_surface_flush(a.get());
        cairo_surface_flush(b.get());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                EXPECT_EQ(gfxtest::StoredPixel(a.get(), x, y), gfxtest::StoredPixel(b.get(), x, y))
                    << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(CDCBlit, StretchBltScalesWithNearestPixels) {
    TestSurface src(2, 1);
    src.dc.SetPixel(0, 0, kInk);
    src.dc.SetPixel(1, 0, kRed);
    TestSurface s(6, 3);
    // Each source pixel becomes a block two wide and two high: ink on columns 1 and 2, red on 3
    // and 4.
    ASSERT_TRUE(s.dc.StretchBlt(1, 0, 4, 2, &src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(s.Row(0, kInk), ".##...");
    EXPECT_EQ(s.Row(1, kRed), "...##.");
    EXPECT_EQ(s.Row(2, kWhite), "######");
    EXPECT_FALSE(s.dc.StretchBlt(0, 0, 4, 2, &src.dc, 0, 0, 0, 1, SRCCOPY));
}

TEST(CDCBlit, GradientEndRowsExactAndLinearBetween) {
    struct Case {
        int height;
        COLORREF top, bottom;
    };
    const Case cases[] = {
        {7, RGB(255, 255, 255), RGB(213, 209, 201)},
        {24, RGB(248, 230, 182), RGB(241, 189, 111)},
        {2, RGB(127, 127, 127), RGB(71, 71, 71)},
        {1, RGB(10, 20, 30), RGB(200, 100, 50)},
    };
    for (const Case& c : cases) {
        TestSurface s(5, c.height + 2, kRed);
        TRIVERTEX v[2];
        v[0].x = 1;
        v[0].y = 1;
        // COLOR16 channels hold 16 bits with the 8-bit value in the upper half: 255 becomes
        // 0xFF00.
        v[0].Red = static_cast<COLOR16>(GetRValue(c.top) << 8);
        v[0].Green = static_cast<COLOR16>(GetGValue(c.top) << 8);
        v[0].Blue = static_cast<COLOR16>(GetBValue(c.top) << 8);
        v[1].x = 4;
        // The second vertex is exclusive, so the last row painted is c.height and the last column
        // is 3.
        v[1].y = 1 + c.height;
        v[1].Red = static_cast<COLOR16>(GetRValue(c.bottom) << 8);
        v[1].Green = static_cast<COLOR16>(GetGValue(c.bottom) << 8);
        v[1].Blue = static_cast<COLOR16>(GetBValue(c.bottom) << 8);
        GRADIENT_RECT g{0, 1};
        ASSERT_TRUE(::GradientFill(s.dc.GetSafeHdc(), v, 2, &g, 1, GRADIENT_FILL_RECT_V));
        EXPECT_EQ(s.At(1, 1), c.top) << c.height;
        // With a single row there is room for one colour only, and the top one wins.
        EXPECT_EQ(s.At(3, c.height), c.height == 1 ? c.top : c.bottom) << c.height;
        EXPECT_EQ(s.At(1, 0), kRed);
        EXPECT_EQ(s.At(1, c.height + 1), kRed);
        EXPECT_EQ(s.At(0, 1), kRed);
        EXPECT_EQ(s.At(4, 1), kRed);
        for (int y = 1; y <= c.height; ++y) {
            EXPECT_EQ(s.At(1, y), s.At(3, y)) << "row uniform " << y;
            if (y > 1) {
                // Each channel moves monotonically from the top colour to the bottom one.
                const int r0 = GetRValue(s.At(1, y - 1)), r1 = GetRValue(s.At(1, y));
                EXPECT_TRUE((GetRValue(c.bottom) >= GetRValue(c.top)) ? r1 >= r0 : r1 <= r0);
            }
        }
    }
    TestSurface s(2, 2);
    TRIVERTEX v[2]{};
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(s.dc.GradientFill(v, 2, &bad, 1, GRADIENT_FILL_RECT_V));
    GRADIENT_RECT ok{0, 1};
    EXPECT_FALSE(s.dc.GradientFill(v, 2, &ok, 1, 2 /* triangles */));
}

TEST(CDCBlit, BitmapBitsRoundTripAndLayout) {
    // 32 bits: bytes blue, green, red, unused.
    const std::array<BYTE, 16> bits = {0x10, 0x20, 0x30, 0x00, 0xFF, 0x00, 0x00, 0x7F,
                                       0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00};
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(2, 2, 1, 32, bits.data()));
    std::array<BYTE, 16> back{};
    EXPECT_EQ(bmp.GetBitmapBits(static_cast<DWORD>(back.size()), back.data()), 16u);
    // The unused byte must survive too: 0x7F at index 7 comes back as written.
    EXPECT_EQ(back, bits);
    BITMAP info;
    ASSERT_EQ(bmp.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 8);

    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    mem.SelectObject(&bmp);
    EXPECT_EQ(mem.GetPixel(0, 0), RGB(0x30, 0x20, 0x10));
    EXPECT_EQ(mem.GetPixel(1, 0), RGB(0, 0, 0xFF));  // the unused byte does not matter
    EXPECT_EQ(mem.GetPixel(0, 1), RGB(0, 0xFF, 0));
    EXPECT_EQ(mem.GetPixel(1, 1), RGB(0xFF, 0, 0));

    // 1 bit: rows padded to 16 bits; a short SetBitmapBits copies what it gets.
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(9, 2, 1, 1, nullptr));
    mono.GetBitmap(&info);
    // 9 bits need two bytes, which is already a multiple of 16 bits.
    EXPECT_EQ(info.bmWidthBytes, 2);
    const BYTE monoBits[] = {0xAA, 0x80, 0x55, 0x00};
    // A count of 100 is cut to the bitmap's 2 rows of 2 bytes. Without that, the call would read
    // past the four bytes of monoBits.
    EXPECT_EQ(mono.SetBitmapBits(100, monoBits), 4u);
    EXPECT_EQ(mono.SetBitmapBits(1, monoBits), 1u);
    EXPECT_EQ(mem.SelectObject(&mono), nullptr);  // a monochrome bitmap is no drawing surface
}

TEST(CDCBlit, BadBitmapsAreRefused) {
    struct Case {
        int w, h;
        UINT planes, bpp;
    };
    // Each case breaks one rule: zero width, negative height, two planes, 24 bits per pixel, and a
    // width beyond what a cairo image can have.
    const Case cases[] = {{0, 5, 1, 32}, {5, -1, 1, 32}, {5, 5, 2, 32}, {5, 5, 1, 24}, {100000, 2, 1, 32}};
    for (const Case& c : cases) EXPECT_EQ(::CreateBitmap(c.w, c.h, c.planes, c.bpp, nullptr), nullptr);
    CBitmap b;
    EXPECT_FALSE(b.CreateCompatibleBitmap(nullptr, 0, 10));
    EXPECT_EQ(b.GetSafeHandle(), nullptr);
}

TEST(CDCBlit, SaveAndRestoreState) {
    TestSurface s(4, 1);
    CPen pen(PS_SOLID, 1, kInk);
    const int level = s.dc.SaveDC();
    EXPECT_EQ(level, 1);
    s.dc.SelectObject(&pen);
    s.dc.SetTextColor(kRed);
    s.dc.IntersectClipRect(0, 0, 1, 1);
    EXPECT_TRUE(s.dc.RestoreDC(-1));
    EXPECT_EQ(s.dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_NE(s.dc.GetCurrentPen(), &pen);
    s.dc.FillSolidRect(0, 0, 4, 1, kRed);
    EXPECT_EQ(s.Row(0, kRed), "####");  // the clip is gone again
    // The first restore used up the only saved state.
    EXPECT_FALSE(s.dc.RestoreDC(-1));
}

}  // namespace
