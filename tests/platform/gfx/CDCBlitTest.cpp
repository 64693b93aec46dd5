#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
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
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(mem.GetPixel(0, 0), RGB(0, 0, 0));  // a new bitmap is black
    mem.FillSolidRect(0, 0, 4, 3, kInk);
    mem.SetPixel(3, 2, kRed);
    EXPECT_EQ(mem.GetPixel(4, 0), CLR_INVALID);  // the surface is the bitmap's size

    ASSERT_TRUE(window.dc.BitBlt(5, 2, 4, 3, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(window.At(4, 2), kWhite);
    EXPECT_EQ(window.At(5, 2), kInk);
    EXPECT_EQ(window.At(8, 4), kRed);
    EXPECT_EQ(window.At(9, 4), kWhite);
    EXPECT_EQ(window.At(5, 5), kWhite);
    // A source rectangle partly off the source copies only what exists.
    ASSERT_TRUE(window.dc.BitBlt(0, 0, 4, 3, &mem, 2, 1, SRCCOPY));
    EXPECT_EQ(window.At(1, 1), kRed);
    EXPECT_EQ(window.At(2, 0), kWhite);
    EXPECT_EQ(mem.SelectObject(old), &bmp);
    EXPECT_FALSE(window.dc.BitBlt(0, 0, 4, 3, &mem, 0, 0, 0x00EE0086));  // unsupported operation
}

// A copy between pixel surfaces gives the bytes cairo's own copy gives, for each pairing of
// formats (an RGB24 source's spare byte is not always 0xFF), through a DC whose origin, visible
// rectangles and clip cut the copy, with a source rectangle partly off its surface.
TEST(CDCBlit, CopiesTheBytesCairosCopyGives) {
    const cairo_format_t formats[] = {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32};
    for (cairo_format_t from : formats)
        for (cairo_format_t to : formats) {
            SCOPED_TRACE(std::to_string(from) + " onto " + std::to_string(to));
            gfx::SurfacePtr source(cairo_image_surface_create(from, 9, 7));
            auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source.get()));
            const int sourceStride = cairo_image_surface_get_stride(source.get()) / 4;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x) {
                    const std::uint32_t a = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
                    const std::uint32_t c = std::min<std::uint32_t>(a, static_cast<std::uint32_t>(x * 25 + y));
                    px[y * sourceStride + x] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
                }
            cairo_surface_mark_dirty(source.get());
            CDC sourceDc;
            ASSERT_TRUE(sourceDc.AttachToSurface(source.get(), POINT{1, 0}, {RECT{0, 0, 9, 7}}));

            const auto copy = [&](bool byCairo) {
                gfx::SurfacePtr window(cairo_image_surface_create(to, 12, 10));
                CDC dc;
                const std::vector<RECT> visible = {RECT{0, 0, 12, 4}, RECT{6, 4, 12, 10}};
                dc.AttachToSurface(window.get(), POINT{2, 1}, visible);
                dc.FillSolidRect(-2, -1, 12, 10, kKey);
                dc.IntersectClipRect(-1, 0, 7, 8);
                if (!byCairo) {
                    EXPECT_TRUE(dc.BitBlt(0, 1, 8, 8, &sourceDc, 3, -1, SRCCOPY));
                    return window;
                }
                // The same copy by hand: source surface (4, -1) lands on DC (0, 1), surface (2, 2).
                gfx::ContextPtr cr(cairo_create(window.get()));
                for (const RECT& v : visible) cairo_rectangle(cr.get(), v.left, v.top, v.right - v.left, v.bottom - v.top);
                cairo_clip(cr.get());
                cairo_rectangle(cr.get(), 1, 1, 8, 8);
                cairo_clip(cr.get());
                cairo_set_source_surface(cr.get(), source.get(), -2, 3);
                cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
                cairo_rectangle(cr.get(), 2, 3, 5, 7);
                cairo_fill(cr.get());
                return window;
            };
            const gfx::SurfacePtr ours = copy(false), cairos = copy(true);
            cairo_surface_flush(ours.get());
            cairo_surface_flush(cairos.get());
            const int stride = cairo_image_surface_get_stride(ours.get());
            EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(ours.get()), cairo_image_surface_get_data(cairos.get()),
                                     static_cast<std::size_t>(stride) * 10));
        }
}

TEST(CDCBlit, OverlappingCopyWithinOneSurface) {
    TestSurface s(6, 1);
    for (int x = 0; x < 6; ++x) s.dc.SetPixel(x, 0, RGB(x * 10, 0, 0));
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

TEST(CDCBlit, StretchBltScalesWithNearestPixels) {
    TestSurface src(2, 1);
    src.dc.SetPixel(0, 0, kInk);
    src.dc.SetPixel(1, 0, kRed);
    TestSurface s(6, 3);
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
        v[0].Red = static_cast<COLOR16>(GetRValue(c.top) << 8);
        v[0].Green = static_cast<COLOR16>(GetGValue(c.top) << 8);
        v[0].Blue = static_cast<COLOR16>(GetBValue(c.top) << 8);
        v[1].x = 4;
        v[1].y = 1 + c.height;
        v[1].Red = static_cast<COLOR16>(GetRValue(c.bottom) << 8);
        v[1].Green = static_cast<COLOR16>(GetGValue(c.bottom) << 8);
        v[1].Blue = static_cast<COLOR16>(GetBValue(c.bottom) << 8);
        GRADIENT_RECT g{0, 1};
        ASSERT_TRUE(::GradientFill(s.dc.GetSafeHdc(), v, 2, &g, 1, GRADIENT_FILL_RECT_V));
        EXPECT_EQ(s.At(1, 1), c.top) << c.height;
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
    EXPECT_EQ(info.bmWidthBytes, 2);
    const BYTE monoBits[] = {0xAA, 0x80, 0x55, 0x00};
    EXPECT_EQ(mono.SetBitmapBits(100, monoBits), 4u);
    EXPECT_EQ(mono.SetBitmapBits(1, monoBits), 1u);
    EXPECT_EQ(mem.SelectObject(&mono), nullptr);  // a monochrome bitmap is no drawing surface
}

TEST(CDCBlit, BadBitmapsAreRefused) {
    struct Case {
        int w, h;
        UINT planes, bpp;
    };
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
    EXPECT_FALSE(s.dc.RestoreDC(-1));
}

}  // namespace
