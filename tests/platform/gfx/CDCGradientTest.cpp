// Gradient fills are exact: every pixel of every row (or column) has the rounded linear
// blend of the two end colours, whatever the size, orientation and clip, and nothing
// outside the rectangle and the clip changes. Each case is drawn twice: on an image surface,
// whose pixels are written directly, and on a recording surface, which cairo draws (a tiled
// band of up to 256 lines, line by line beyond) and which is then played onto an image. A
// visible area of several parts makes the lines resume past a gap. At device scales every
// device pixel takes the line its logical pixel snaps to.

#include "GfxTestSurface.h"

#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/SurfaceScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using gfxtest::TestSurface;

// Fill turns a rectangle and two colours into one GradientFill call, and Blend works out
// independently what each line should look like. The first test walks a table of sizes, clips and
// visible areas on an unscaled surface. The second repeats the comparison at device scales 2 and
// 3, reading the raw image memory. In both, a pixel outside the rectangle, the clip or the visible
// area must still have the background colour, so painting too much fails just as painting too
// little does.
constexpr COLORREF kBackground = RGB(1, 254, 3);

// TRIVERTEX channels are 16 bits wide with the 8-bit intensity in the high byte, so 250 (0xFA)
// becomes 0xFA00.
COLOR16 Channel(int value) { return static_cast<COLOR16>(value << 8); }

COLORREF Blend(COLORREF from, COLORREF to, long long k, long long steps) {
    const auto mix = [&](int a, int b) {
        // A single line has no span to divide by: steps - 1 would be 0, so it simply takes the
        // starting colour. The product is formed in double and lround rounds halves away from
        // zero, for falling channels as well as rising ones.
        return steps == 1 ? a : a + static_cast<int>(std::lround(static_cast<double>(b - a) * k / (steps - 1)));
    };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

// Vertex 0 is the top left corner with the starting colour and vertex 1 the bottom right with the
// end colour. The right and bottom edges are exclusive, as in any RECT.
BOOL Fill(CDC& dc, const RECT& rect, ULONG mode, COLORREF from, COLORREF to) {
    TRIVERTEX v[2]{};
    v[0].x = rect.left;
    v[0].y = rect.top;
    v[0].Red = Channel(GetRValue(from));
    v[0].Green = Channel(GetGValue(from));
    v[0].Blue = Channel(GetBValue(from));
    v[1].x = rect.right;
    v[1].y = rect.bottom;
    v[1].Red = Channel(GetRValue(to));
    v[1].Green = Channel(GetGValue(to));
    v[1].Blue = Channel(GetBValue(to));
    // These are indices into v, not coordinates: the upper left vertex first, then the lower
    // right.
    GRADIENT_RECT g{0, 1};
    return dc.GradientFill(v, 2, &g, 1, mode);
}

struct GradientCase {
    const char* name;
    ULONG mode;
    RECT rect;
    RECT clip; // empty: no clip
    // These rectangles are in surface coordinates. The test attaches with a zero origin, so they
    // can be compared directly with the logical coordinates of rect and clip.
    std::vector<RECT> visible = {}; // empty: the whole surface
};

TEST(CDCGradient, EveryPixelIsTheRoundedBlendInsideRectAndClipOnly) {
    const COLORREF from = RGB(250, 10, 127);
    const COLORREF to = RGB(3, 200, 71);
    const GradientCase cases[] = {
        {"short vertical, wider than cairo's band", GRADIENT_FILL_RECT_V, {3, 2, 73, 32}, {}},
        {"tall vertical, more rows than cairo's band", GRADIENT_FILL_RECT_V, {1, 1, 9, 301}, {}},
        {"short horizontal", GRADIENT_FILL_RECT_H, {2, 3, 52, 40}, {}},
        {"long horizontal, more columns than cairo's band", GRADIENT_FILL_RECT_H, {1, 2, 299, 7}, {}},
        {"clipped rows in the middle", GRADIENT_FILL_RECT_V, {4, 0, 60, 200}, {10, 50, 40, 120}},
        {"clipped columns in the middle", GRADIENT_FILL_RECT_H, {0, 4, 200, 30}, {70, 0, 90, 20}},
        {"one row", GRADIENT_FILL_RECT_V, {5, 5, 45, 6}, {}},
        {"rows past a gap in the visible area", GRADIENT_FILL_RECT_V, {2, 10, 80, 200}, {},
         {{0, 0, 310, 60}, {0, 75, 40, 310}, {50, 75, 310, 310}}},
        {"columns past a gap in the visible area", GRADIENT_FILL_RECT_H, {3, 5, 290, 40}, {10, 0, 280, 310},
         {{0, 0, 100, 20}, {0, 20, 310, 30}, {120, 30, 310, 310}}},
    };
    for (const bool recorded : {false, true}) {
        for (const GradientCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (recorded ? ", through cairo" : ", into the pixels"));
            TestSurface s(310, 310, kBackground);
            const gfx::SurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
            CDC onRecording;
            CDC& dc = recorded ? onRecording : s.dc;
            if (recorded || !c.visible.empty()) {
                const std::vector<RECT> whole{RECT{0, 0, 310, 310}};
                ASSERT_TRUE(dc.AttachToSurface(recorded ? recording.get() : s.Surface(), POINT{},
                                               c.visible.empty() ? whole : c.visible));
            }
            if (!IsRectEmpty(&c.clip)) dc.IntersectClipRect(&c.clip);
            ASSERT_TRUE(Fill(dc, c.rect, c.mode, from, to));
            if (recorded) {
                onRecording.Detach();
                const gfx::ContextPtr cr(cairo_create(s.Surface()));
                cairo_set_source_surface(cr.get(), recording.get(), 0, 0);
                cairo_paint(cr.get());
            }

            const bool vertical = c.mode == GRADIENT_FILL_RECT_V;
            const long long steps = vertical ? c.rect.bottom - c.rect.top : c.rect.right - c.rect.left;
            int wrong = 0;
            for (int y = 0; y < s.Height() && wrong < 5; ++y)
                for (int x = 0; x < s.Width() && wrong < 5; ++x) {
                    const POINT pt{x, y};
                    const bool shows = c.visible.empty() || std::any_of(c.visible.begin(), c.visible.end(),
                                                                        [&](const RECT& v) { return PtInRect(&v, pt); });
                    const bool inside =
                        shows && PtInRect(&c.rect, pt) && (IsRectEmpty(&c.clip) || PtInRect(&c.clip, pt));
                    const long long k = vertical ? y - c.rect.top : x - c.rect.left;
                    const COLORREF want = inside ? Blend(from, to, k, steps) : kBackground;
                    if (s.At(x, y) != want) {
                        ++wrong;
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << s.At(x, y)
                                      << ", expected " << want;
                    }
                }
        }
    }
}

// The device edge of logical coordinate v: the nearest, halves up.
int DeviceEdge(int v, double scale) { return static_cast<int>(std::floor(v * scale + 0.5)); }
// The logical pixel whose device pixels [DeviceEdge(v), DeviceEdge(v + 1)) hold device pixel d.
int LogicalOf(int d, double scale) {
    int v = 0;
    while (DeviceEdge(v + 1, scale) <= d) ++v;
    return v;
}

// At a device scale every device pixel of a logical line has that line's blend, inside the
// rectangle and the clip only; at fractional scales the lines take one or two device pixels
// each, their edges where the rectangles' would be.
TEST(CDCGradient, AtADeviceScaleEachLogicalLineCoversItsDevicePixels) {
    const COLORREF from = RGB(20, 240, 9);
    const COLORREF to = RGB(230, 5, 180);
    const RECT rect{3, 2, 37, 29};
    const RECT clip{5, 4, 30, 26};
    for (const double scale : {2.0, 3.0, 1.5, 1.25, 2.75}) {
        for (const ULONG mode : {GRADIENT_FILL_RECT_V, GRADIENT_FILL_RECT_H}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (mode == GRADIENT_FILL_RECT_V ? " rows" : " columns"));
            gfx::SurfacePtr surface = gfx::CreateScaledSurface(CAIRO_FORMAT_RGB24, 40, 32, scale);
            CDC dc;
            ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 40, 32}}));
            dc.FillSolidRect(0, 0, 40, 32, kBackground);
            dc.IntersectClipRect(&clip);
            ASSERT_TRUE(Fill(dc, rect, mode, from, to));
            cairo_surface_flush(surface.get());
            const unsigned char* data = cairo_image_surface_get_data(surface.get());
            const int stride = cairo_image_surface_get_stride(surface.get());
            const bool vertical = mode == GRADIENT_FILL_RECT_V;
            const long long steps = vertical ? rect.bottom - rect.top : rect.right - rect.left;
            int wrong = 0;
            for (int dy = 0; dy < cairo_image_surface_get_height(surface.get()) && wrong < 5; ++dy)
                for (int dx = 0; dx < cairo_image_surface_get_width(surface.get()) && wrong < 5; ++dx) {
                    const POINT pt{LogicalOf(dx, scale), LogicalOf(dy, scale)};
                    const long long k = vertical ? pt.y - rect.top : pt.x - rect.left;
                    const COLORREF want =
                        PtInRect(&rect, pt) && PtInRect(&clip, pt) ? Blend(from, to, k, steps) : kBackground;
                    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(data + dy * stride)[dx];
                    if (RGB(px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF) != want) {
                        ++wrong;
                        ADD_FAILURE() << "device pixel (" << dx << ", " << dy << ") is " << std::hex << px;
                    }
                }
        }
    }
}

} // namespace
