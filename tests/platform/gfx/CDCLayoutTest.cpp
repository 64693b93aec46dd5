// A right-to-left DC: every shape, fill, line, clip and gradient is the left-to-right picture
// reflected about the DC's width, at whole and fractional scales, for window DCs and memory
// DCs alike; text and pictures are placed mirrored and read normally; copies never flip; the
// layout is part of the saved states.

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/CImageList.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CRgn.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/RasterTarget.h"
#include "platform/gfx/SurfaceScale.h"
#include "support/SurfacePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Any two of these colours differ by at least 160 in some channel. That is far above the largest
// tolerance allowed below, 16, so a pixel of the wrong colour can't pass for rounding.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The DC's area: 20 x 12 logical pixels.
constexpr int kW = 20, kH = 12;

// A DC with its own area on a surface: a window's, at (3, 2) of a larger surface with only its
// area visible and mirrored about its width, or a memory DC on a bitmap of the area's size.
class Target {
public:
    // The window DC is set up even for a memory target, because the memory DC and its bitmap are
    // created compatible with it. The area is painted white before the layout is set, so
    // left-to-right and right-to-left targets start from the same picture and differ only in what
    // is drawn afterwards.
    Target(bool memory, double scale, bool rtl, int w = kW, int h = kH) : m_memory(memory), m_w(w) {
        // The extra 6 columns and 4 rows leave a margin of 3 columns and 2 rows on each side of a
        // window's area. The comparisons read this margin too, so drawing that spills out of the
        // area is noticed.
        m_surface = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, w + 6, h + 4, scale);
        m_window.AttachToSurface(m_surface.get(), m_origin, {RECT{3, 2, 3 + w, 2 + h}});
        m_window.SetLayoutWidth(w);
        if (memory) {
            m_memoryDc.CreateCompatibleDC(&m_window);
            m_bitmap.CreateCompatibleBitmap(&m_window, w, h);
            m_old = m_memoryDc.SelectObject(&m_bitmap);
        }
        Dc().FillSolidRect(0, 0, w, h, kWhite);
        if (rtl) Dc().SetLayout(LAYOUT_RTL);
    }
    // m_bitmap is declared after m_memoryDc and so is destroyed before it. The old bitmap has to
    // go back in first, or the DC would still have a destroyed bitmap selected.
    ~Target() {
        if (m_memory) m_memoryDc.SelectObject(m_old);
    }
    CDC& Dc() { return m_memory ? m_memoryDc : m_window; }
    cairo_surface_t* Surface() { return Dc().GetTargetSurface(); }
    // The device columns of the area.
    int AreaLeft() const { return m_memory ? 0 : static_cast<int>(gfx::RasterTarget::Edge(m_origin.x, Scale())); }
    // The right side is the edge of origin plus width, not the left side plus a scaled width. At
    // scale 1.5 a window's sides 3 and 23 fall at 4.5 and 34.5, and each is turned into a column
    // by the same function.
    int AreaRight() const {
        return static_cast<int>(gfx::RasterTarget::Edge(m_memory ? m_w : m_origin.x + m_w, Scale()));
    }
    double Scale() const { return gfx::SurfaceScale(m_surface.get()); }

private:
    bool m_memory;
    int m_w;
    POINT m_origin{3, 2};
    gfx::SurfacePtr m_surface;
    CDC m_window;
    CDC m_memoryDc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// Every device pixel of the surface, row by row.
std::vector<std::uint32_t> DevicePixels(cairo_surface_t* s) {
    // Row order lets two surfaces of equal size be compared as plain vectors, and lets InkColumns
    // recover a pixel's column as its index modulo the width.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) out.push_back(pixels::Stored(s, x, y));
    return out;
}

// The first device pixel where `rtl` is not `ltr` reflected about [left, right) (by more than
// `tolerance` in a channel), or "" when there is none; outside the area the two must be equal.
std::string ReflectionMismatch(cairo_surface_t* ltr, cairo_surface_t* rtl, int left, int right, int tolerance = 0) {
    // The size is read from the left-to-right surface alone, so both surfaces must have the same
    // dimensions.
    const int w = cairo_image_surface_get_width(ltr), h = cairo_image_surface_get_height(ltr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The range is half open, hence the minus one. With an area of [3, 23), column 3 is
            // compared with 3 + 23 - 1 - 3 = 22, and column 22 with 3.
            const int from = x >= left && x < right ? left + right - 1 - x : x;
            const std::uint32_t want = pixels::Stored(ltr, from, y), got = pixels::Stored(rtl, x, y);
            bool near = true;
            // The four 8-bit channels, alpha included, are compared one by one. A difference of
            // the whole 32-bit values would let a small change in a high channel look huge.
            for (int shift = 0; shift < 32; shift += 8)
                near = near && std::abs(static_cast<int>(want >> shift & 0xFF) - static_cast<int>(got >> shift & 0xFF)) <= tolerance;
            if (!near) {
                char text[96];
                // The first value is what the mirrored surface holds, the second what the
                // reflection calls for.
                std::snprintf(text, sizeof text, "device (%d, %d): %08x, reflected %08x", x, y, got, want);
                return text;
            }
        }
    return "";
}

// A 3 x 2 bitmap of three colours, so that a flip would show.
void MakeTile(CBitmap& bitmap) {
    // The rows read red, green, blue and blue, red, red. Neither is the same backwards and the two
    // differ, so a flip in either direction changes the picture.
    const std::uint32_t bits[] = {0xFFDC0000u, 0xFF00A000u, 0xFF0000C8u, 0xFF0000C8u, 0xFFDC0000u, 0xFFDC0000u};
    bitmap.CreateBitmap(3, 2, 1, 32, bits);
}

// One picture, drawn by the same calls with the same logical coordinates whatever the DC's layout.
// A drawing must put back the pens and brushes it selects, since they are its own locals and
// AMirroredBufferCopiedToAMirroredWindowIsAnIdentityCopy runs the whole list on one DC.
struct Drawing {
    const char* name;
    std::function<void(CDC&)> draw;
    // Antialiased curves may differ by this much a channel from their reflection: cairo's
    // coverage of a pixel and of its mirror image are rounded apart.
    int tolerance = 0;
    // Patterns are sampled by cairo in fixed point; off whole scales a sample that falls on a
    // texel's edge may take the other texel mirrored, so they are compared at whole scales.
    bool wholeScalesOnly = false;
};

const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = {
        {"fills that meet",
         [](CDC& dc) {
             // The fills share the edges 4, 6 and 7. If a mirrored edge were rounded differently
             // for the two fills that meet there, a white gap or an overlap would show at
             // fractional scales.
             dc.FillSolidRect(1, 1, 3, 4, kRed);
             dc.FillSolidRect(4, 1, 2, 4, kBlue);
             dc.FillSolidRect(6, 1, 1, 4, kGreen);
             CBrush brush(kBlack);
             // In a memory DC at scale 1.5 the edge 7 falls at 10.5 and its mirror, 13, at 19.5.
             // Rounding both up gives 11 and 20, yet the reflection of 11 in 30 columns is 19. An
             // exact reflection therefore needs the rounded edge mirrored, not the mirrored edge
             // rounded.
             const RECT r{7, 1, 12, 3};
             dc.FillRect(&r, &brush);
             dc.FillSolidRect(-5, 8, 9, 2, kBlue); // partly outside the area
         }},
        {"frames",
         [](CDC& dc) {
             CBrush brush(kRed);
             const RECT frame{1, 1, 9, 6};
             dc.FrameRect(&frame, &brush);
             // The two colours belong to the top and left sides and to the bottom and right sides.
             // Mirrored, the blue left side has to appear at the device right, so exchanged sides
             // would show by colour.
             dc.Draw3dRect(10, 1, 7, 5, kBlue, kGreen);
             // The inverted rectangle overlaps both frames, so the result depends on pixels
             // already there. An inversion at the wrong place would change more than its own
             // outline.
             const RECT inverted{3, 3, 14, 10};
             dc.InvertRect(&inverted);
         }},
        {"lines",
         [](CDC& dc) {
             // GDI leaves out a line's last point, which makes each stroke one-sided. Mirrored,
             // the pixel left out has to be the one at the reflected end, not the one at the
             // device right.
             CPen pen(PS_SOLID, 1, kRed);
             CPen* old = dc.SelectObject(&pen);
             dc.MoveTo(1, 1);
             dc.LineTo(12, 1);
             dc.LineTo(12, 9);
             dc.MoveTo(2, 3);
             dc.LineTo(9, 10);
             CPen dotted(PS_DOT, 1, kBlue);
             dc.SelectObject(&dotted);
             dc.MoveTo(14, 2);
             dc.LineTo(14, 11);
             CPen wide(PS_SOLID, 3, kGreen);
             dc.SelectObject(&wide);
             dc.MoveTo(3, 7);
             dc.LineTo(17, 5);
             // All three pens are locals, so the earlier pen is selected again before they are
             // destroyed.
             dc.SelectObject(old);
         }},
        {"shapes",
         [](CDC& dc) {
             CPen pen(PS_SOLID, 1, kBlack);
             CBrush brush(kRed);
             CPen* oldPen = dc.SelectObject(&pen);
             CBrush* oldBrush = dc.SelectObject(&brush);
             dc.Rectangle(1, 1, 7, 5);
             dc.Ellipse(8, 1, 18, 7);
             dc.RoundRect(1, 6, 9, 11, 4, 4);
             const POINT triangle[] = {{11, 11}, {17, 8}, {12, 7}};
             dc.Polygon(triangle, 3);
             const POINT zigzag[] = {{2, 11}, {5, 8}, {8, 11}};
             dc.Polyline(zigzag, 3);
             dc.SelectObject(oldPen);
             dc.SelectObject(oldBrush);
         },
         16},
        {"focus frames",
         [](CDC& dc) {
             dc.FillSolidRect(0, 0, kW, kH, kBlue);
             dc.GetCairoContext(); // a DC that has drawn through cairo writes the frame's pixels itself
             // The frames cross. Focus frames are drawn by exclusive or, so where they meet, the
             // second one works on pixels the first has already changed.
             const RECT a{1, 1, 12, 8}, b{4, 3, 19, 11};
             dc.DrawFocusRect(&a);
             dc.DrawFocusRect(&b);
         }},
        {"a focus frame through cairo",
         [](CDC& dc) {
             const RECT a{1, 1, 12, 8};
             dc.DrawFocusRect(&a);
         },
         0, true},
        {"gradients",
         [](CDC& dc) {
             // TRIVERTEX channels have 16 bits, so 0xFF00 is a full 8-bit 255. Vertices 0 and 1
             // span the horizontal gradient from red to blue, which has to run from right to left
             // on a mirrored device; vertices 2 and 3 span the vertical one, whose direction stays
             // while its rectangle moves.
             TRIVERTEX v[4] = {{1, 1, 0xFF00, 0, 0, 0}, {18, 5, 0, 0, 0xFF00, 0}, {2, 6, 0, 0xFF00, 0, 0}, {15, 11, 0xFF00, 0xFF00, 0, 0}};
             GRADIENT_RECT h{0, 1}, vertical{2, 3};
             dc.GradientFill(v, 4, &h, 1, GRADIENT_FILL_RECT_H);
             dc.GradientFill(v, 4, &vertical, 1, GRADIENT_FILL_RECT_V);
         }},
        {"clip and meta region",
         [](CDC& dc) {
             dc.SaveDC();
             dc.IntersectClipRect(3, 2, 9, 10);
             dc.FillSolidRect(0, 0, kW, kH, kRed);
             dc.RestoreDC(-1);
             // The saved state is the way back from SetMetaRgn: a meta region can only be
             // narrowed, and RestoreDC brings the wider one back.
             dc.SaveDC();
             CRgn region;
             region.CreateRectRgn(10, 0, 18, 12);
             dc.SelectClipRgn(&region);
             // The clip region moves into the meta region and the clip starts afresh. Together
             // with the next clip, the visible part is columns 10 to 12 and rows 3 to 8, where
             // [10, 18) meets [0, 13) and [0, 12) meets [3, 9).
             dc.SetMetaRgn();
             dc.IntersectClipRect(0, 3, 13, 9);
             dc.FillSolidRect(0, 0, kW, kH, kBlue);
             CBrush brush(kGreen);
             const RECT r{0, 0, kW, kH};
             dc.FrameRect(&r, &brush); // through the meta region: only its part shows
             dc.RestoreDC(-1);
         }},
        {"pixels",
         [](CDC& dc) {
             // The first two pixels are opposite corners of the area. A mirror that is off by one
             // column would put one of them outside it.
             dc.SetPixel(0, 0, kRed);
             dc.SetPixel(kW - 1, kH - 1, kBlue);
             dc.SetPixel(5, 6, kGreen);
         }},
        {"pattern brush from its origin",
         [](CDC& dc) {
             CBitmap tile;
             MakeTile(tile);
             CBrush brush;
             brush.CreatePatternBrush(&tile);
             // With the origin at column 1, the fill's first column, 2, shows the tile's column 1.
             // The comparison asks for the exact reflection, so here the tile itself is mirrored
             // along with its origin, unlike a picture that is copied.
             dc.SetBrushOrg(1, 0);
             const RECT r{2, 2, 13, 9};
             dc.FillRect(&r, &brush);
         },
         0, true},
        {"the cairo context",
         [](CDC& dc) {
             // Code that draws through the context directly gives logical coordinates too, so the
             // context handed out has to carry the mirror already. The save and restore keep the
             // changed source from reaching later drawing.
             cairo_t* cr = dc.GetCairoContext();
             cairo_save(cr);
             cairo_set_source_rgb(cr, 0, 0, 1);
             cairo_rectangle(cr, 1, 1, 6, 4);
             cairo_fill(cr);
             cairo_restore(cr);
         }},
    };
    return drawings;
}

// Each combination draws the same picture on two fresh targets and compares them pixel by pixel.
// The window targets add an origin that isn't zero, which the mirror has to take into account;
// memory targets begin at device column 0.
TEST(CDCLayout, EveryShapeFillLineClipAndGradientIsTheLeftToRightPictureReflected) {
    for (const bool memory : {false, true})
        for (const double scale : {1.0, 1.5, 2.0})
            for (const Drawing& d : Drawings()) {
                if (d.wholeScalesOnly && scale != std::floor(scale)) continue;
                SCOPED_TRACE(testing::Message() << d.name << (memory ? ", memory DC" : ", window DC") << ", scale " << scale);
                Target ltr(memory, scale, false), rtl(memory, scale, true);
                d.draw(ltr.Dc());
                d.draw(rtl.Dc());
                EXPECT_EQ(ReflectionMismatch(ltr.Surface(), rtl.Surface(), rtl.AreaLeft(), rtl.AreaRight(), d.tolerance), "");
            }
}

// The area starts at (3, 2) and the scale is 1, so the device column of logical x is 3 + 19 - x
// and the device row of logical y is 2 + y.
TEST(CDCLayout, ClipAnswersAndPixelsAreInLogicalCoordinates) {
    Target t(false, 1.0, true);
    CDC& dc = t.Dc();
    dc.FillSolidRect(0, 0, 1, 1, kRed);
    // Logical column 0 is the area's rightmost device column.
    EXPECT_EQ(pixels::Colour(t.Surface(), 3 + kW - 1, 2), kRed);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(kW - 1, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(kW, 0), CLR_INVALID);
    // The clip holds columns 2 to 5 and rows 1 to 4. The checks below probe both sides of its
    // edges, because a mirror taken without care for the half-open right side would admit column 1
    // or 6.
    dc.IntersectClipRect(2, 1, 6, 5);
    RECT box{};
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 1, 6, 5}));
    EXPECT_TRUE(dc.PtVisible(2, 1));
    EXPECT_TRUE(dc.PtVisible(5, 4));
    EXPECT_FALSE(dc.PtVisible(6, 4));
    EXPECT_FALSE(dc.PtVisible(1, 1));
    EXPECT_EQ(dc.SetPixel(1, 1, kBlue), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(2, 1, kBlue), kBlue);
    // Logical column 2 is column 17 of the area, which is device column 20, and row 1 is device
    // row 3.
    EXPECT_EQ(pixels::Colour(t.Surface(), 3 + kW - 3, 3), kBlue);

    // A region of the whole coordinate range clips nothing, mirrored as it is.
    CRgn everything;
    // Mirroring such a region by plain int arithmetic would overflow: the width 20 minus INT_MIN
    // doesn't fit an int. The extreme coordinates have to survive as an unlimited clip.
    ASSERT_TRUE(everything.CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(dc.SelectClipRgn(&everything), SIMPLEREGION);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // Selecting the region replaces the clip set above, so the box grows back to the whole area,
    // which still limits it.
    EXPECT_EQ(box, (RECT{0, 0, kW, kH}));
    dc.FillSolidRect(0, 0, kW, kH, kGreen);
    EXPECT_EQ(pixels::Colour(t.Surface(), 3, 2), kGreen);
    EXPECT_EQ(pixels::Colour(t.Surface(), 3 + kW - 1, 2 + kH - 1), kGreen);
}

// The device clip box bounds exactly the device pixels a fill of everything reaches, in either
// layout, at whole and fractional scales.
TEST(CDCLayout, TheDeviceClipBoxIsWhereAFillOfEverythingLands) {
    for (const double scale : {1.0, 1.25, 1.5, 2.0})
        for (const bool rtl : {false, true}) {
            SCOPED_TRACE(std::to_string(scale) + (rtl ? " right to left" : " left to right"));
            Target t(false, scale, rtl);
            CDC& dc = t.Dc();
            // At scale 1.25 the left-to-right clip spans 5 to 11.25 on the device, and the
            // mirrored one 21.25 to 27.5. Both layouts thus have edges between pixels, where the
            // box and the fill must round alike.
            dc.IntersectClipRect(1, 1, 6, 5);
            RECT device{};
            ASSERT_EQ(dc.GetDeviceClipBox(&device), SIMPLEREGION);
            dc.FillSolidRect(0, 0, kW, kH, kBlue);
            // The rectangle starts inside out, so the first blue pixel found sets all four sides.
            // Right and bottom take x + 1 and y + 1 because a RECT excludes those sides. Only
            // exact blue counts, so a half-covered edge pixel would be left out.
            RECT filled{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            cairo_surface_t* s = t.Surface();
            for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
                for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
                    if (pixels::Colour(s, x, y) == kBlue)
                        filled = RECT{std::min<LONG>(filled.left, x), std::min<LONG>(filled.top, y),
                                      std::max<LONG>(filled.right, x + 1), std::max<LONG>(filled.bottom, y + 1)};
            EXPECT_EQ(device, filled);
            // An empty intersection has to be reported as an empty region, which is a different
            // answer from the error below.
            dc.IntersectClipRect(0, 0, 0, 0);
            EXPECT_EQ(dc.GetDeviceClipBox(&device), NULLREGION);
        }
    // A DC with no surface reports an error and also clears the rectangle, which is why it starts
    // with values that aren't zero.
    CDC none;
    RECT device{1, 1, 1, 1};
    EXPECT_EQ(none.GetDeviceClipBox(&device), RGN_ERROR);
    EXPECT_EQ(device, RECT{});
}

TEST(CDCLayout, TheLayoutIsSavedAndRestoredAndUnknownBitsChangeNothing) {
    Target t(true, 1.0, true);
    CDC& dc = t.Dc();
    const int saved = dc.SaveDC();
    // SetLayout returns the layout it replaces. The fill after it lands at device column 0, which
    // shows that the change takes effect at once.
    EXPECT_EQ(dc.SetLayout(LAYOUT_LTR), static_cast<DWORD>(LAYOUT_RTL));
    dc.FillSolidRect(0, 0, 1, 1, kRed);
    EXPECT_EQ(pixels::Colour(t.Surface(), 0, 0), kRed);
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetLayout(), static_cast<DWORD>(LAYOUT_RTL));
    dc.FillSolidRect(0, 1, 1, 1, kBlue);
    EXPECT_EQ(pixels::Colour(t.Surface(), kW - 1, 1), kBlue);

    // The last value joins a valid layout with an unknown bit. It has to be refused as a whole,
    // with the layout left alone, rather than have its known part applied.
    for (const DWORD bad : {DWORD{0x2}, DWORD{0x10}, DWORD{0x80000000u}, DWORD{LAYOUT_RTL | 0x100}}) {
        EXPECT_EQ(dc.SetLayout(bad), GDI_ERROR) << bad;
        EXPECT_EQ(dc.GetLayout(), static_cast<DWORD>(LAYOUT_RTL)) << bad;
    }
    dc.FillSolidRect(0, 2, 1, 1, kGreen);
    EXPECT_EQ(pixels::Colour(t.Surface(), kW - 1, 2), kGreen);
    // A DC on a surface given no width mirrors about what it may touch.
    gfx::SurfacePtr bare(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 2));
    CDC attached;
    // The visible part runs from 2 to 9, so the width comes out as 7, not the surface's 10.
    // Logical column 0 is then device column 2 + 6 = 8.
    ASSERT_TRUE(attached.AttachToSurface(bare.get(), POINT{2, 0}, {RECT{2, 0, 9, 2}}));
    attached.SetLayout(LAYOUT_RTL);
    EXPECT_EQ(attached.GetLayoutWidth(), 7);
    attached.FillSolidRect(0, 0, 1, 2, kRed);
    EXPECT_EQ(pixels::Colour(bare.get(), 8, 0), kRed);
    // A memory DC made from a mirrored one starts mirrored, about its own bitmap's width.
    CDC compatible;
    ASSERT_TRUE(compatible.CreateCompatibleDC(&dc));
    EXPECT_EQ(compatible.GetLayout(), static_cast<DWORD>(LAYOUT_RTL));
    CBitmap bitmap;
    // The bitmap's 7 columns differ from the 20 of the DC it was made from, so a mirror width
    // inherited from that DC would show. Logical columns 0 and 1 land at device columns 6 and 5,
    // leaving column 4 white.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 7, 3));
    CBitmap* old = compatible.SelectObject(&bitmap);
    EXPECT_EQ(compatible.GetLayoutWidth(), 7);
    compatible.FillSolidRect(0, 0, 7, 3, kWhite);
    compatible.FillSolidRect(0, 0, 2, 3, kRed);
    EXPECT_EQ(pixels::Colour(compatible.GetTargetSurface(), 6, 0), kRed);
    EXPECT_EQ(pixels::Colour(compatible.GetTargetSurface(), 4, 0), kWhite);
    compatible.SelectObject(old);
}

// --- Copies ---

// A source memory DC of 8 x 4 logical pixels whose every device column has its own colour.
struct Striped {
    // The pixels are written straight into the surface, in device order, and the layout is set
    // afterwards. Both layouts therefore start from the same device picture, and only the
    // rectangle that a copy selects depends on the layout.
    Striped(CDC& like, double scale, bool rtl) {
        dc.CreateCompatibleDC(&like);
        bitmap.CreateCompatibleBitmap(&like, 8, 4);
        old = dc.SelectObject(&bitmap);
        cairo_surface_t* s = dc.GetTargetSurface();
        // Cairo requires a flush before its pixel memory is touched directly and a mark_dirty
        // afterwards, or pending drawing and cached state could disagree with what is written
        // here.
        cairo_surface_flush(s);
        const int w = cairo_image_surface_get_width(s);
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            // The stride counts bytes, so it is added to the byte pointer before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
            // At scale 2 there are 16 columns, and x * 20 passes 255 from column 13. The carry
            // falls into the alpha byte, whose bits are all set already, and leaves reds of 4, 24
            // and 44, which no other column has.
            for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 20) << 16 | static_cast<std::uint32_t>(y * 40);
        }
        cairo_surface_mark_dirty(s);
        dc.SetLayout(rtl ? LAYOUT_RTL : LAYOUT_LTR);
        (void)scale;
    }
    // The bitmap is declared after the DC and destroyed before it, so it must be deselected here.
    ~Striped() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(CDCLayout, CopiesTakeEachSidesRectangleByItsOwnLayoutAndNeverFlip) {
    using Blit = std::function<BOOL(CDC& to, CDC& from)>;
    // Each entry copies a 3 x 2 part from (1, 1) to (2, 1). The key colour of TransparentBlt has a
    // red of 1, while the reds in the striped source are multiples of 4, so no pixel is skipped
    // and all three calls must give the same result.
    const struct {
        const char* name;
        Blit blit;
    } blits[] = {
        {"BitBlt", [](CDC& to, CDC& from) { return to.BitBlt(2, 1, 3, 2, &from, 1, 1, SRCCOPY); }},
        {"StretchBlt", [](CDC& to, CDC& from) { return to.StretchBlt(2, 1, 3, 2, &from, 1, 1, 3, 2, SRCCOPY); }},
        {"TransparentBlt", [](CDC& to, CDC& from) { return to.TransparentBlt(2, 1, 3, 2, &from, 1, 1, 3, 2, RGB(1, 2, 3)); }},
    };
    for (const double scale : {1.0, 2.0})
        for (const auto& b : blits)
            for (const bool fromRtl : {false, true})
                for (const bool toRtl : {false, true}) {
                    SCOPED_TRACE(testing::Message() << b.name << " scale " << scale << (fromRtl ? " from RTL" : " from LTR")
                                                    << (toRtl ? " to RTL" : " to LTR"));
                    Target to(false, scale, toRtl);
                    Striped from(to.Dc(), scale, fromRtl);
                    ASSERT_TRUE(b.blit(to.Dc(), from.dc));
                    const int s = static_cast<int>(scale);
                    // Device left edges of the logical rectangles [2, 5) and [1, 4).
                    const int destLeft = (3 + (toRtl ? kW - 5 : 2)) * s, srcLeft = (fromRtl ? 8 - 4 : 1) * s;
                    cairo_surface_t* fromSurface = from.dc.GetTargetSurface();
                    for (int y = 0; y < 2 * s; ++y)
                        for (int x = 0; x < 3 * s; ++x)
                            ASSERT_EQ(pixels::Stored(to.Surface(), destLeft + x, (2 + 1) * s + y),
                                      pixels::Stored(fromSurface, srcLeft + x, s + y))
                                << x << ", " << y;
                    // Nothing else changed.
                    EXPECT_EQ(pixels::Colour(to.Surface(), destLeft - 1, 3 * s), kWhite);
                    // Together with the check before it, this looks at the columns just outside
                    // both ends of the copy, where a rectangle one pixel too wide would show.
                    EXPECT_EQ(pixels::Colour(to.Surface(), destLeft + 3 * s, 3 * s), kWhite);
                }
}

// Gives every device pixel of the surface its own colour.
void Stripe(cairo_surface_t* s) {
    // The whole surface is striped, the margin included, so a copy that reads from the wrong
    // column can't find matching pixels there. Multiplying by 7, an odd number, keeps the reds
    // distinct modulo 256 across the 52 columns of a scale 2 window.
    cairo_surface_flush(s);
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7) << 16 | static_cast<std::uint32_t>(y * 40);
    }
    cairo_surface_mark_dirty(s);
}

TEST(CDCLayout, CopiesFromAWindowTakeItsRectangleByItsLayout) {
    for (const double scale : {1.0, 2.0})
        for (const bool fromRtl : {false, true})
            for (const bool toRtl : {false, true}) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << (fromRtl ? " from RTL" : " from LTR") << (toRtl ? " to RTL" : " to LTR"));
                Target window(false, scale, fromRtl);
                Stripe(window.Surface());
                Target memory(true, scale, toRtl);
                ASSERT_TRUE(memory.Dc().BitBlt(1, 1, 3, 2, &window.Dc(), 2, 1, SRCCOPY));
                const int s = static_cast<int>(scale);
                // Here the origin belongs to the source. Logical [1, 4) in a mirrored memory DC
                // starts at 20 - 4 = 16, and [2, 5) in a mirrored window at 3 + 20 - 5 = 18. The
                // source row 3 is the window's origin 2 plus logical row 1.
                const int destLeft = (toRtl ? kW - 4 : 1) * s, srcLeft = (3 + (fromRtl ? kW - 5 : 2)) * s;
                for (int y = 0; y < 2 * s; ++y)
                    for (int x = 0; x < 3 * s; ++x)
                        ASSERT_EQ(pixels::Rgb(memory.Surface(), destLeft + x, s + y), pixels::Rgb(window.Surface(), srcLeft + x, 3 * s + y))
                            << x << ", " << y;
                EXPECT_EQ(pixels::Colour(memory.Surface(), destLeft - 1, s), kWhite);
                EXPECT_EQ(pixels::Colour(memory.Surface(), destLeft + 3 * s, s), kWhite);
            }
}

// This is double buffering: the buffer takes the window's layout when it is created, so copying
// equal logical rectangles must move device pixels unchanged, even at scale 1.5, where any
// resampling would show.
TEST(CDCLayout, AMirroredBufferCopiedToAMirroredWindowIsAnIdentityCopy) {
    for (const double scale : {1.0, 1.5, 2.0})
        for (const int x : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", part from " << x);
            Target window(false, scale, true);
            CDC buffer;
            ASSERT_TRUE(buffer.CreateCompatibleDC(&window.Dc()));
            ASSERT_EQ(buffer.GetLayout(), static_cast<DWORD>(LAYOUT_RTL));
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&window.Dc(), kW, kH));
            CBitmap* old = buffer.SelectObject(&bitmap);
            buffer.FillSolidRect(0, 0, kW, kH, kWhite);
            // The drawings kept to whole scales elsewhere can be used at 1.5 here, because the
            // buffer is compared with its own copy and not with a reflection.
            for (const Drawing& d : Drawings()) d.draw(buffer);
            ASSERT_TRUE(window.Dc().BitBlt(x, 0, kW - x, kH, &buffer, x, 0, SRCCOPY));
            cairo_surface_t* b = buffer.GetTargetSurface();
            // The buffer's device pixels as they are, at the area's place; a part from logical x
            // on is the device part left of the area's mirrored x.
            const int right = window.AreaRight() - window.AreaLeft() - (x ? static_cast<int>(gfx::RasterTarget::Edge(x, scale)) : 0);
            const int top = static_cast<int>(gfx::RasterTarget::Edge(2, scale));
            for (int yy = 0; yy < cairo_image_surface_get_height(b); ++yy)
                for (int xx = 0; xx < right; ++xx)
                    ASSERT_EQ(pixels::Rgb(window.Surface(), window.AreaLeft() + xx, top + yy), pixels::Rgb(b, xx, yy))
                        << xx << ", " << yy;
            buffer.SelectObject(old);
        }
}

// --- Text and pictures ---

class CDCLayoutText : public ::testing::Test {
protected:
    void SetUp() override {
        LOGFONT lf{};
        // A negative height asks for the height of the characters rather than of the whole line
        // cell.
        lf.lfHeight = -13;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "DejaVu Sans");
        font.CreateFontIndirect(&lf);
    }
    // Draws `text` with `format` into `box` of a fresh target; returns its pixels.
    std::vector<std::uint32_t> Draw(bool rtl, double scale, const char* text, RECT box, UINT format) {
        // The target is new on each call, but kept drawings live in a shared cache, so a repeated
        // call can still be served from it. The box is taken by value because DrawText may write
        // to the rectangle it is given.
        Target t(false, scale, rtl, kTextW, kTextH);
        CFont* old = t.Dc().SelectObject(&font);
        t.Dc().SetTextColor(kBlack);
        t.Dc().SetBkMode(TRANSPARENT);
        t.Dc().DrawText(text, -1, &box, format);
        t.Dc().SelectObject(old);
        return DevicePixels(t.Surface());
    }
    // The device columns [first, last] holding ink on the surface, in logical pixels of the area.
    static std::pair<int, int> InkColumns(const std::vector<std::uint32_t>& px, int width) {
        // Ink is any opaque pixel that isn't pure white, so antialiased edges count. The 3 taken
        // off is the area's origin in unscaled columns, which makes the result valid at scale 1
        // only. Without ink, first stays above last, which callers check.
        int first = width, last = -1;
        for (std::size_t i = 0; i < px.size(); ++i)
            if ((px[i] >> 24) == 0xFF && (px[i] & 0xFFFFFF) != 0xFFFFFF) {
                const int x = static_cast<int>(i % static_cast<std::size_t>(width)) - 3;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        return {first, last};
    }
    static constexpr int kTextW = 120, kTextH = 20;
    CFont font;
};

const char* const kLatin = "Files";
const char* const kHebrew = "\xD7\xA7\xD7\x91\xD7\xA6\xD7\x99\xD7\x9D"; // "files"
const char* const kArabic = "\xD9\x85\xD9\x84\xD9\x81\xD8\xA7\xD8\xAA"; // "files"

TEST_F(CDCLayoutText, TextIsTheLeftToRightTextDrawnAtTheMirroredBox) {
    struct Case {
        const char* text;
        RECT box;
        UINT format;
    };
    const Case cases[] = {
        {kLatin, {1, 1, 97, 19}, DT_LEFT | DT_SINGLELINE | DT_VCENTER},
        {kHebrew, {1, 1, 97, 19}, DT_RIGHT | DT_SINGLELINE},
        {kArabic, {2, 0, 115, 20}, DT_CENTER | DT_SINGLELINE},
        {"A long label cut at its end", {11, 0, 76, 20}, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D \xD7\x92\xD7\x93\xD7\x95\xD7\x9C", {1, 0, 50, 20},
         DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS},
        {"&Open the file", {0, 0, 118, 20}, DT_LEFT | DT_SINGLELINE},
        {"Two lines of words wrapped in their box", {5, 0, 80, 20}, DT_RIGHT | DT_WORDBREAK},
    };
    for (const double scale : {1.0, 1.5, 2.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " scale " << scale);
            // The box {1, 1, 97, 19} becomes {23, 1, 119, 19} in the 120 columns, the place where
            // the mirrored DC has to put it.
            const RECT mirrored{kTextW - c.box.right, c.box.top, kTextW - c.box.left, c.box.bottom};
            // DT_LEFT is zero, so a format is left-aligned when it has neither DT_RIGHT nor
            // DT_CENTER. Left and right change places and centred stays. DT_RTLREADING, added at
            // the call, gives the left-to-right DC the reading order that the mirrored layout
            // implies.
            UINT swapped = c.format & ~(DT_LEFT | DT_RIGHT);
            if (!(c.format & DT_CENTER)) swapped |= (c.format & DT_RIGHT) ? DT_LEFT : DT_RIGHT;
            // Drawn twice so that the second drawing takes the fast paths (coverage, kept copies).
            for (int round = 0; round < 2; ++round)
                EXPECT_EQ(Draw(true, scale, c.text, c.box, c.format), Draw(false, scale, c.text, mirrored, swapped | DT_RTLREADING))
                    << round;
        }
}

TEST_F(CDCLayoutText, AlignmentTakesTheMirroredSidesForEveryScript) {
    const RECT box{2, 0, 98, 20};
    for (const char* text : {kLatin, kHebrew, kArabic})
        for (const bool rtl : {false, true})
            for (const UINT align : {UINT{DT_LEFT}, UINT{DT_CENTER}, UINT{DT_RIGHT}}) {
                SCOPED_TRACE(testing::Message() << text << (rtl ? " RTL" : " LTR") << " align " << align);
                // The surface is 126 columns wide at scale 1: the text width plus the margin of 3
                // on each side.
                const auto [first, last] = InkColumns(Draw(rtl, 1.0, text, RECT(box), align | DT_SINGLELINE), kTextW + 6);
                ASSERT_LE(first, last);
                // The box's device sides.
                const int left = rtl ? kTextW - box.right : box.left, right = rtl ? kTextW - box.left : box.right;
                const bool atLeft = (align == DT_LEFT) != rtl;
                if (align == DT_CENTER)
                    EXPECT_NEAR((first + last + 1) / 2.0, (left + right) / 2.0, 1.5);
                else if (atLeft)
                    EXPECT_LE(first - left, 1);
                else
                    EXPECT_LE(right - 1 - last, 1);
                EXPECT_GE(first, left);
                EXPECT_LT(last, right);
            }
}

TEST_F(CDCLayoutText, WrappedLinesOfEitherDirectionKeepToTheSideAsked) {
    // Every line of a wrapped paragraph sits at the side the format and the layout ask for,
    // whatever direction its own text reads in.
    const char* const english = "Words of a label wrapped over lines";
    const char* const hebrew = "\xD7\x9E\xD7\x99\xD7\x9C\xD7\x99\xD7\x9D \xD7\xA9\xD7\x9C \xD7\xAA\xD7\x95\xD7\x95\xD7\x99\xD7\xAA "
                               "\xD7\xA2\xD7\x9C \xD7\xA9\xD7\x95\xD7\xA8\xD7\x95\xD7\xAA";
    const RECT box{4, 0, 84, 70};
    for (const char* text : {english, hebrew})
        for (const bool rtl : {false, true})
            for (const UINT align : {UINT{DT_LEFT}, UINT{DT_RIGHT}}) {
                SCOPED_TRACE(testing::Message() << text << (rtl ? " RTL" : " LTR") << " align " << align);
                // The target is 70 rows high rather than the usual 20, to hold several wrapped
                // lines.
                Target t(false, 1.0, rtl, kTextW, 70);
                t.Dc().SelectObject(&font);
                t.Dc().SetBkMode(TRANSPARENT);
                RECT r = box;
                t.Dc().DrawText(text, -1, &r, align | DT_WORDBREAK);
                cairo_surface_t* s = t.Surface();
                // The ink's extent on each line: runs of rows with ink.
                std::vector<std::pair<int, int>> lines;
                bool inLine = false;
                for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
                    int first = -1, last = -1;
                    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
                        const std::uint32_t p = pixels::Stored(s, x, y);
                        if ((p >> 24) == 0xFF && (p & 0xFFFFFF) != 0xFFFFFF) {
                            if (first < 0) first = x - 3;
                            last = x - 3;
                        }
                    }
                    // A row without ink ends the current line, and the next inked row opens a new
                    // one. Until then each row widens the line's extent.
                    if (first < 0) {
                        inLine = false;
                        continue;
                    }
                    if (!inLine) lines.emplace_back(first, last);
                    lines.back().first = std::min(lines.back().first, first);
                    lines.back().second = std::max(lines.back().second, last);
                    inLine = true;
                }
                // With fewer than two lines nothing would have wrapped, and the checks on the
                // sides would prove nothing about later lines.
                ASSERT_GE(lines.size(), 2u);
                const int left = rtl ? kTextW - box.right : box.left, right = rtl ? kTextW - box.left : box.right;
                const bool atLeft = (align == DT_LEFT) != rtl;
                for (const auto& [first, last] : lines) {
                    if (atLeft) {
                        EXPECT_LE(first - left, 2) << first;
                    } else {
                        EXPECT_LE(right - 1 - last, 2) << last;
                    }
                }
            }
}

TEST_F(CDCLayoutText, AStringsOwnStrongCharactersSetItsDirectionTheLayoutOnlyNeutralOnes) {
    // A Hebrew string reads the same in either layout, and so does an English one: only the
    // text's place changes, not its order. Drawn where both DCs put it at the same place.
    const RECT centred{0, 0, kTextW, kTextH};
    // Each string ends in a neutral exclamation mark. It would jump to the other end if the
    // layout, rather than the letters, decided the direction.
    for (const char* text : {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D!", "Hello!", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7!"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Draw(true, 1.0, text, RECT(centred), DT_CENTER | DT_SINGLELINE),
                  Draw(false, 1.0, text, RECT(centred), DT_CENTER | DT_SINGLELINE));
    }
    // Text with no strong character takes the paragraph's direction from the layout.
    EXPECT_NE(Draw(true, 1.0, "1 + (2)", RECT(centred), DT_CENTER | DT_SINGLELINE),
              Draw(false, 1.0, "1 + (2)", RECT(centred), DT_CENTER | DT_SINGLELINE));
    EXPECT_EQ(Draw(true, 1.0, "1 + (2)", RECT(centred), DT_CENTER | DT_SINGLELINE),
              Draw(false, 1.0, "1 + (2)", RECT(centred), DT_CENTER | DT_SINGLELINE | DT_RTLREADING));
}

TEST_F(CDCLayoutText, MeasuringAndTextOutKeepTheirLogicalMeaning) {
    Target rtl(false, 1.0, true, kTextW, kTextH), ltr(false, 1.0, false, kTextW, kTextH);
    for (Target* t : {&rtl, &ltr}) {
        t->Dc().SelectObject(&font);
        t->Dc().SetTextColor(kBlack);
        t->Dc().SetBkColor(kGreen);
    }
    // Both rectangles start empty at (4, 1). Measuring extends them in logical coordinates, so the
    // left side stays 4 in a mirrored DC, and the box grows towards higher logical x.
    RECT measured{4, 1, 4, 1}, reference{4, 1, 4, 1};
    rtl.Dc().DrawText(kLatin, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    ltr.Dc().DrawText(kLatin, -1, &reference, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(measured, reference);
    EXPECT_EQ(measured.left, 4);
    const CSize extent = rtl.Dc().GetTextExtent(kLatin);
    ASSERT_TRUE(rtl.Dc().TextOut(2, 1, kLatin));
    // Mirrored text starting at logical 2 covers 2 to 2 + extent.cx, so its device left is 120 - 2
    // - extent.cx. The background mode is left at its opaque default, so the green box behind the
    // text is compared as well.
    ASSERT_TRUE(ltr.Dc().TextOut(kTextW - 2 - extent.cx, 1, kLatin));
    EXPECT_EQ(DevicePixels(rtl.Surface()), DevicePixels(ltr.Surface()));
}

TEST_F(CDCLayoutText, ShapesDrawnAfterTextAreStillTheReflectedPicture) {
    // A caption: a label, then a small one-sided shape (a chevron's strokes) beside it, in one
    // DC; whichever path the label took (coverage, kept copy, whole-label drawing) leaves the
    // mirror in place for what follows.
    const auto caption = [&](bool rtl, double scale, const char* text) {
        Target t(false, scale, rtl, kTextW, kTextH);
        CDC& dc = t.Dc();
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(kBlack);
        dc.SetBkMode(TRANSPARENT);
        const RECT box{4, 0, 90, 20};
        // The left-to-right DC gets the box already reflected, {30, 0, 116, 20}, and the opposite
        // alignment, so both captions should be the same picture without any further mirroring.
        RECT r = rtl ? box : RECT{kTextW - box.right, box.top, kTextW - box.left, box.bottom};
        const UINT format = DT_SINGLELINE | DT_VCENTER | (rtl ? DT_LEFT : DT_RIGHT | DT_RTLREADING);
        for (int round = 0; round < 2; ++round) dc.DrawText(text, -1, &r, format);
        for (int i = 0; i < 4; ++i) {
            // The strokes step from x = 104 down to 101 while spreading from row 10 to rows 7 and
            // 13, beyond the text box that ends at 90. A 2-pixel fill at x reflects to 120 - x -
            // 2, so 104 becomes 14. The shape is one-sided, so a lost mirror would show.
            const int x = 104 - i;
            for (const int y : {10 - i, 10 + i}) dc.FillSolidRect(rtl ? x : kTextW - x - 2, y, 2, 1, kRed);
        }
        dc.SelectObject(old);
        return DevicePixels(t.Surface());
    };
    // At whole scales, where a one-pixel stroke's reflection is exact on the device.
    for (const double scale : {1.0, 2.0})
        for (const char* text : {kLatin, kHebrew, kArabic}) {
            SCOPED_TRACE(testing::Message() << text << " scale " << scale);
            EXPECT_EQ(caption(true, scale, text), caption(false, scale, text));
        }
}

TEST_F(CDCLayoutText, KeptLabelsServeTheLayoutTheyWereDrawnIn) {
    // The same label, drawn again and again by LTR and RTL DCs over the same pixels, comes out
    // as a fresh drawing does each time.
    gfx::KeptDrawingCache::Instance().Clear();
    // All rounds draw on one surface, so the layout is what sets one round's label apart from the
    // next.
    gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 12));
    const RECT box{0, 0, 30, 12};
    for (int round = 0; round < 6; ++round) {
        const bool rtl = round % 2 == 1;
        CDC dc;
        ASSERT_TRUE(dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 40, 12}}));
        dc.SetLayoutWidth(40);
        dc.FillSolidRect(0, 0, 40, 12, kWhite);
        if (rtl) dc.SetLayout(LAYOUT_RTL);
        dc.SelectObject(&font);
        dc.SetTextColor(kBlue);
        dc.SetBkMode(TRANSPARENT);
        RECT r = box;
        dc.DrawText("Kept", -1, &r, DT_LEFT | DT_SINGLELINE);
        const auto drawn = DevicePixels(surface.get());
        // Clearing the cache makes the redraw below a fresh reference. Anything kept when the next
        // round begins then comes from this round's redraw, in the opposite layout, which is just
        // what must not be served.
        gfx::KeptDrawingCache::Instance().Clear();
        dc.FillSolidRect(0, 0, 40, 12, kWhite);
        r = box;
        dc.DrawText("Kept", -1, &r, DT_LEFT | DT_SINGLELINE);
        EXPECT_EQ(drawn, DevicePixels(surface.get())) << round;
        // InkColumns takes off an origin of 3, but this DC starts at column 0, so the checks add
        // the 3 back. Mirrored, the box [0, 30) covers device columns 10 to 39, and the text has
        // to end within the last four.
        const auto [first, last] = InkColumns(drawn, 40);
        // Logical left is the device right when mirrored.
        if (rtl) {
            EXPECT_GE(last + 3, 36) << round;
        } else {
            EXPECT_LE(first + 3, 3) << round;
        }
    }
}

TEST(CDCLayoutPictures, ImageListsArePlacedMirroredAndReadNormally) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        CBitmap tile;
        MakeTile(tile);
        CImageList list;
        ASSERT_TRUE(list.Create(3, 2, ILC_COLOR32, 1, 0));
        ASSERT_EQ(list.Add(&tile, CLR_NONE), 0);
        Target rtl(false, scale, true), ltr(false, scale, false);
        ASSERT_TRUE(list.Draw(&rtl.Dc(), 0, POINT{2, 3}, ILD_NORMAL));
        // Logical columns 2 to 4 of the mirrored DC are device columns 15 to 17 of the area, hence
        // 20 - 2 - 3. The surfaces are compared for equality, not as reflections, because the tile
        // has to keep its own left and right.
        ASSERT_TRUE(list.Draw(&ltr.Dc(), 0, POINT{kW - 2 - 3, 3}, ILD_NORMAL));
        EXPECT_EQ(DevicePixels(rtl.Surface()), DevicePixels(ltr.Surface()));
    }
}

}  // namespace
