// A DC on a surface drawn at a device scale: it draws in logical pixels, every device
// pixel of a logical one gets the colour, fractional scales keep lines whole, and a
// compatible bitmap composes at the same scale.

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/SurfaceScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

std::uint32_t Device(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// One character per device pixel of row `y`: '#' red, '.' white, '?' anything else.
std::string DeviceRow(cairo_surface_t* s, int y) {
    std::string out;
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
        const std::uint32_t p = Device(s, x, y);
        out += p == 0xFF0000u ? '#' : p == 0xFFFFFFu ? '.' : '?';
    }
    return out;
}

TEST(CDCScale, FillsLinesAndPixelsLandOnDevicePixelsAtWholeAndFractionalScales) {
    struct Case {
        double scale;
        const char* line;  // device row through a vertical 1-px line at x = 1 and a fill of x 3..5
    };
    // Edges land on the nearest device edge; a one-pixel line is ceil(scale) device pixels
    // wide from its start edge, whatever its place.
    const Case cases[] = {
        {2.0, "..##..####.."},
        {3.0, "...###...######..."},
        // x 1 starts at device 1.5, kept as 2; x 3..5 is 4.5..7.5, kept as 5..8.
        {1.5, "..##.###."},
        // x 1 starts at 1.25, kept as 1; x 3..5 is 3.75..6.25, kept as 4..6.
        {1.25, ".##.##.."},
    };
    for (const Case& c : cases) {
        gfx::SurfacePtr surface = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 6, 4, c.scale);
        CDC dc;
        ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 6, 4}}));
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 6);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 4);
        dc.FillSolidRect(0, 0, 6, 4, kWhite);
        CPen pen(PS_SOLID, 1, kRed);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(1, 0);
        dc.LineTo(1, 4);
        dc.SelectObject(old);
        dc.FillSolidRect(3, 0, 2, 4, kRed);
        EXPECT_EQ(DeviceRow(surface.get(), 1), c.line) << c.scale;
        EXPECT_EQ(dc.GetPixel(1, 2), kRed) << c.scale;
        EXPECT_EQ(dc.GetPixel(0, 2), kWhite) << c.scale;
        EXPECT_EQ(dc.GetPixel(6, 0), CLR_INVALID) << c.scale;
    }
}

TEST(CDCScale, ACompatibleBitmapComposesAtTheScaleAndBlitsBackPixelForPixel) {
    gfx::SurfacePtr window = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 8, 4, 2.0);
    CDC dc;
    ASSERT_TRUE(dc.AttachToSurface(window.get(), POINT{}, {RECT{0, 0, 8, 4}}));
    dc.FillSolidRect(0, 0, 8, 4, kWhite);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 8, 4));
    CBitmap* old = memory.SelectObject(&bitmap);
    EXPECT_DOUBLE_EQ(gfx::SurfaceScale(memory.GetTargetSurface()), 2.0);
    EXPECT_EQ(cairo_image_surface_get_width(memory.GetTargetSurface()), 16);
    memory.FillSolidRect(0, 0, 8, 4, kWhite);
    // Logical column 2 is device columns 4 and 5, in the bitmap and in the window.
    memory.FillSolidRect(2, 0, 1, 4, kRed);
    ASSERT_TRUE(dc.BitBlt(0, 0, 8, 4, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(DeviceRow(window.get(), 3), "....##..........");
    memory.SelectObject(old);
}

// At every scale, wherever it lies: a one-pixel line (a pen's, a frame's side, a one-pixel
// fill) is ceil(scale) device pixels wide, and two fills that share an edge meet with no
// device pixel between them and none painted twice.
TEST(CDCScale, OnePixelLinesHaveOneWidthAndNeighbouringFillsMeetExactly) {
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0}) {
        const int width = static_cast<int>(std::ceil(scale - 1e-9));
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", x " << x);
            gfx::SurfacePtr surface = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 16, 8, scale);
            CDC dc;
            ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 16, 8}}));
            dc.FillSolidRect(0, 0, 16, 8, kWhite);
            CPen pen(PS_SOLID, 1, kRed);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(x, 0);
            dc.LineTo(x, 1);
            dc.SelectObject(old);
            CBrush brush(kRed);
            const RECT frame{x, 1, x + 5, 7};
            dc.FrameRect(&frame, &brush);
            const std::string line = DeviceRow(surface.get(), 0);
            EXPECT_EQ(std::count(line.begin(), line.end(), '#'), width) << line;
            // The frame's left side, on a device row through the middle of logical row 3.
            const std::string side = DeviceRow(surface.get(), static_cast<int>(3.5 * scale));
            EXPECT_EQ(side.find_first_not_of('#', side.find('#')) - side.find('#'), static_cast<std::size_t>(width))
                << side;

            // Red from 0 to x + 1 and blue from there to 16: every device pixel is one of them.
            dc.FillSolidRect(0, 0, x + 1, 8, kRed);
            dc.FillSolidRect(x + 1, 0, 15 - x, 8, kBlue);
            cairo_surface_flush(surface.get());
            const int dw = cairo_image_surface_get_width(surface.get());
            int red = 0, blue = 0;
            for (int d = 0; d < dw; ++d) {
                const std::uint32_t p = Device(surface.get(), d, 1);
                red += p == 0xFF0000u;
                blue += p == 0x0000FFu;
            }
            EXPECT_EQ(red + blue, dw);
            EXPECT_EQ(red, static_cast<int>(std::floor((x + 1) * scale + 0.5)));
        }
    }
}

}  // namespace
