/*
 * Draws fills, frames, patterns and focus rectangles on small surfaces, under various clips, and
 * compares the result with rows of characters, one per pixel. Pixels are read back from the
 * surface or with GetPixel, which gives CLR_INVALID outside the clip, so a hidden pixel counts as
 * not painted there. State set on a DC, such as colours, brush origin and clip, has to be in place
 * before the fill it should affect. The focus rectangle is also compared byte for byte with a
 * reference drawn by cairo.
 */
#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using gfxtest::TestSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kInk = RGB(10, 20, 30);

TEST(CDCFill, FillSolidRectCoversExactlyItsRectangle) {
    struct Case {
        RECT rect;
        const char* row2;  // row y = 2 of an 8-wide surface
    };
    // Right and bottom are exclusive: {1,1,4,3} covers columns 1..3 and rows 1..2, so row 2 has
    // three red pixels.
    const Case cases[] = {
        {{1, 1, 4, 3}, ".###...."},
        {{0, 2, 8, 3}, "########"},
        {{4, 1, 1, 3}, ".###...."},  // given the wrong way round: normalised
        {{3, 3, 6, 5}, "........"},  // row 2 is above it
        {{2, 2, 2, 5}, "........"},  // empty
        {{-5, 0, 2, 9}, "##......"},  // partly off the surface
    };
    for (const Case& c : cases) {
        TestSurface s(8, 5);
        s.dc.FillSolidRect(&c.rect, kRed);
        EXPECT_EQ(s.Row(2, kRed), c.row2) << c.rect.left << "," << c.rect.top << "," << c.rect.right;
    }
}

TEST(CDCFill, Draw3dRectEdgesAndCorners) {
    TestSurface s(6, 5);
    s.dc.Draw3dRect(CRect(1, 1, 5, 5), kRed, kBlue);
    // Top row and left column red, right column and bottom row blue; the top-right
    // and bottom-left corners are blue.
    const char* expected[] = {
        "......",
        ".rrrb.",
        ".r..b.",
        ".r..b.",
        ".bbbb.",
    };
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 6; ++x) {
            const COLORREF c = s.At(x, y);
            row += c == kRed ? 'r' : c == kBlue ? 'b' : '.';
        }
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
    EXPECT_EQ(s.dc.GetBkColor(), kBlue);  // the last fill's colour stays as background
}

TEST(CDCFill, ClipRegionReplacesAndNullRemoves) {
    TestSurface s(10, 1);
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 0, 0));
    rgn.SetRectRgn(2, 0, 4, 1);
    EXPECT_EQ(s.dc.SelectClipRgn(&rgn), SIMPLEREGION);
    s.dc.FillSolidRect(0, 0, 10, 1, kRed);
    EXPECT_EQ(s.Row(0, kRed), "..##......");

    rgn.SetRectRgn(6, 0, 9, 1);  // the DC keeps its own copy until selected again
    s.dc.FillSolidRect(0, 0, 10, 1, kBlue);
    EXPECT_EQ(s.Row(0, kBlue), "..##......");

    EXPECT_EQ(s.dc.ExtSelectClipRgn(&rgn, RGN_COPY), SIMPLEREGION);  // replaces, not intersects
    s.dc.FillSolidRect(0, 0, 10, 1, kInk);
    EXPECT_EQ(s.Row(0, kInk), "......###.");

    // Without a clip region what remains is the whole surface, a plain rectangle, hence
    // SIMPLEREGION rather than NULLREGION.
    EXPECT_EQ(s.dc.SelectClipRgn(nullptr), SIMPLEREGION);
    s.dc.FillSolidRect(0, 0, 10, 1, kWhite);
    EXPECT_EQ(s.Row(0, kWhite), "##########");
}

TEST(CDCFill, ClipModesAndBox) {
    TestSurface s(10, 10);
    CRgn a, b;
    a.CreateRectRgn(1, 1, 6, 6);
    b.CreateRectRgn(4, 4, 9, 9);
    RECT box;
    s.dc.SelectClipRgn(&a);
    EXPECT_EQ(s.dc.ExtSelectClipRgn(&b, RGN_AND), SIMPLEREGION);
    s.dc.GetClipBox(&box);
    // 1..5 and 4..8 share 4..5 on both axes; with exclusive ends that is {4,4,6,6}.
    EXPECT_EQ(box, (RECT{4, 4, 6, 6}));
    EXPECT_EQ(s.dc.ExtSelectClipRgn(&b, RGN_OR), RGN_ERROR);  // not a rectangle any more
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    // An empty region lets nothing be painted, while a null one lifts the clip.
    EXPECT_EQ(s.dc.SelectClipRgn(&empty), NULLREGION);
    s.dc.FillSolidRect(0, 0, 10, 10, kRed);
    // InkBox gives the bounds of the pixels that differ from the colour passed; nothing was
    // painted, so the box is empty.
    EXPECT_EQ(s.InkBox(kWhite), RECT{});
    EXPECT_EQ(s.dc.IntersectClipRect(0, 0, 5, 5), NULLREGION);
    s.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(s.dc.IntersectClipRect(2, 3, 7, 8), SIMPLEREGION);
    s.dc.FillSolidRect(0, 0, 10, 10, kRed);
    EXPECT_EQ(s.InkBox(kWhite), (RECT{2, 3, 7, 8}));
}

// The meta region bounds every clip after it, one replaced or removed, another bitmap
// selected into the memory DC; restoring a saved state brings back its meta region.
TEST(CDCFill, MetaRegionBoundsEveryLaterClip) {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap first, second;
    ASSERT_TRUE(first.CreateCompatibleBitmap(nullptr, 10, 1));
    ASSERT_TRUE(second.CreateCompatibleBitmap(nullptr, 10, 1));
    CBitmap* old = mem.SelectObject(&first);
    const auto fill = [&](COLORREF color = kRed) { mem.FillSolidRect(0, 0, 10, 1, color); };
    // GetPixel fails outside the current clip, so red left there by an earlier fill also reads as
    // '.'.
    const auto row = [&] {
        std::string out;
        for (int x = 0; x < 10; ++x) out += mem.GetPixel(x, 0) == kRed ? '#' : '.';
        return out;
    };
    EXPECT_EQ(mem.SetMetaRgn(), SIMPLEREGION);  // no clip region: nothing changes
    fill();
    EXPECT_EQ(row(), "##########");
    fill(kWhite);

    // Saved before any clip or meta region narrows the DC, so restoring to this level later gives
    // back the whole bitmap.
    const int saved = mem.SaveDC();
    mem.IntersectClipRect(2, 0, 8, 1);
    // Moves the clip into the meta region: columns 2..7 become the bound, and the clip itself is
    // free to be set anew.
    EXPECT_EQ(mem.SetMetaRgn(), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(mem.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 0, 8, 1}));
    CRgn rgn;
    // Columns 0..3 within the bound 2..7 leave 2 and 3.
    rgn.CreateRectRgn(0, 0, 4, 1);
    mem.SelectClipRgn(&rgn);
    fill();
    EXPECT_EQ(row(), "..##......");
    // Removing the clip falls back to the meta region, not to the whole bitmap.
    mem.SelectClipRgn(nullptr);
    fill();
    EXPECT_EQ(row(), "..######..");
    EXPECT_EQ(mem.GetPixel(1, 0), CLR_INVALID);

    mem.SelectObject(&second);
    mem.IntersectClipRect(5, 0, 10, 1);
    mem.SetMetaRgn();  // the two meta regions meet in 5..7
    fill();
    EXPECT_EQ(row(), ".....###..");
    // Columns 0..4 do not touch the bound 5..7, so nothing can be painted.
    rgn.SetRectRgn(0, 0, 5, 1);
    EXPECT_EQ(mem.SelectClipRgn(&rgn), NULLREGION);

    ASSERT_TRUE(mem.RestoreDC(saved));  // the first bitmap, all of it
    fill();
    EXPECT_EQ(row(), "##########");
    mem.SelectObject(old);
}

TEST(CDCFill, UserClipIntersectsTheSystemClipInDcCoordinates) {
    gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 1));
    CDC dc;
    // DC origin at surface x = 4; the system lets surface x 4..9 be painted.
    dc.AttachToSurface(surface.get(), POINT{4, 0}, {RECT{4, 0, 10, 1}});
    CRgn rgn;
    rgn.CreateRectRgn(-3, 0, 3, 1);  // DC x -3..2 = surface 1..6
    dc.SelectClipRgn(&rgn);
    // DC columns -10..19 reach past both clips, which leaves the result to their overlap.
    dc.FillSolidRect(-10, 0, 30, 1, kRed);
    std::string row;
    // Starts at DC x = -4, which is surface x = 0, so an index into the string is the surface
    // column. Surface 1..6 and 4..9 share 4..6.
    for (int x = -4; x < 8; ++x) row += dc.GetPixel(x, 0) == kRed ? '#' : '.';
    EXPECT_EQ(row, "....###.....");  // surface 4..6
}

// The 8 x 13 monochrome glyph of a menu button: 0 bits are glyph pixels.
constexpr std::array<BYTE, 26> kGlyph = {0x33, 0, 0x99, 0, 0xCC, 0, 0x99, 0, 0x33, 0, 0xFF, 0, 0xFF,
                                         0,    0xFF, 0, 0xFF, 0, 0xFF, 0, 0xC1, 0, 0xE3, 0, 0xF7, 0};

TEST(CDCFill, MonochromePatternUsesTextAndBackgroundColours) {
    CBitmap bmp;
    // Rows of a monochrome bitmap are padded to 16 bits, so 13 rows of 8 pixels take 26 bytes,
    // every second one padding.
    ASSERT_TRUE(bmp.CreateBitmap(8, 13, 1, 1, kGlyph.data()));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&bmp));
    bmp.DeleteObject();  // the brush has its own copy

    TestSurface s(8, 13);
    // In a monochrome pattern, 0 bits take the text colour and 1 bits the background colour.
    s.dc.SetTextColor(kInk);
    s.dc.SetBkColor(kRed);
    ::SetBrushOrgEx(s.dc.GetSafeHdc(), 0, 0, nullptr);
    const RECT all{0, 0, 8, 13};
    s.dc.FillRect(&all, &brush);
    const char* expected[] = {"##..##..", ".##..##.", "..##..##", ".##..##.", "##..##..", "........",
                              "........", "........", "........", "........", "..#####.", "...###..",
                              "....#..."};
    for (int y = 0; y < 13; ++y) EXPECT_EQ(s.Row(y, kInk), expected[y]) << "row " << y;
    // Rules out a third colour, as blending or smoothing of the pattern would give.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_TRUE(s.At(x, y) == kInk || s.At(x, y) == kRed);
}

TEST(CDCFill, PatternTilesFromTheBrushOrigin) {
    // A 4-pixel row pattern with one 0 bit at column 0: ink every fourth pixel.
    const BYTE bits[] = {0x7F, 0x00};
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(4, 1, 1, 1, bits));
    CBrush brush;
    brush.CreatePatternBrush(&bmp);
    struct Case {
        int originX;
        const char* row;
    };
    // Ink falls where x minus the origin is a multiple of 4. Origin 6 therefore looks like 2, and
    // -1 like 3.
    const Case cases[] = {{0, "#...#...#..."}, {1, ".#...#...#.."}, {3, "...#...#...#"}, {-1, "...#...#...#"},
                          {6, "..#...#...#."}};
    for (const Case& c : cases) {
        TestSurface s(12, 1);
        s.dc.SetTextColor(kInk);
        s.dc.SetBkColor(kWhite);
        s.dc.SetBrushOrg(c.originX, 0);
        const RECT r{0, 0, 12, 1};
        s.dc.FillRect(&r, &brush);
        EXPECT_EQ(s.Row(0, kInk), c.row) << "origin " << c.originX;
    }
    // A fill that starts right of the origin keeps the alignment to the origin.
    TestSurface s(12, 1);
    s.dc.SetTextColor(kInk);
    const RECT part{5, 0, 12, 1};
    s.dc.FillRect(&part, &brush);
    // From origin 0 the ink columns are 0, 4 and 8, and only 8 lies in 5..11. Aligned to the fill
    // they would be 5 and 9.
    EXPECT_EQ(s.Row(0, kInk), "........#...");
}

TEST(CDCFill, SolidAndHollowBrushesAndFrames) {
    TestSurface s(6, 4);
    CBrush red(kRed);
    const RECT r{1, 0, 5, 4};
    s.dc.FillRect(&r, &red);
    EXPECT_EQ(s.Row(1, kRed), ".####.");
    s.dc.FillRect(&r, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(s.Row(1, kRed), ".####.");
    CBrush blue(kBlue);
    s.dc.FrameRect(&r, &blue);
    EXPECT_EQ(s.Row(0, kBlue), ".####.");
    // The frame is one pixel wide and leaves its inside alone, which is still red from the first
    // fill.
    EXPECT_EQ(s.Row(1, kBlue), ".#..#.");
    EXPECT_EQ(s.Row(3, kBlue), ".####.");
    s.dc.FillRect(&r, reinterpret_cast<HBRUSH>(0x12345));  // no such brush: nothing
    EXPECT_EQ(s.Row(1, kBlue), ".#..#.");
    ::FillRect(s.dc.GetSafeHdc(), &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    // A system colour index plus one can stand in for a brush handle; the added one keeps index 0
    // apart from a null handle.
    EXPECT_EQ(s.Row(1, GetSysColor(COLOR_HIGHLIGHT)), ".####.");
}

TEST(CDCFill, FocusRectInvertsEveryOtherPixelAndUndoesItself) {
    TestSurface s(6, 4, RGB(0, 0, 0));
    const RECT r{0, 0, 6, 4};
    s.dc.DrawFocusRect(&r);
    // Frame pixels with an even x + y are inverted: 0, 2 and 4 in row 0, then column 5 in row 1
    // and column 0 in row 2.
    EXPECT_EQ(s.Row(0, kWhite), "#.#.#.");
    EXPECT_EQ(s.Row(1, kWhite), ".....#");
    EXPECT_EQ(s.Row(2, kWhite), "#.....");
    EXPECT_EQ(s.Row(3, kWhite), ".#.#.#");
    s.dc.DrawFocusRect(&r);
    EXPECT_EQ(s.InkBox(RGB(0, 0, 0)), RECT{});
}

// The dots are written into the pixels directly; they must be the bytes cairo's DIFFERENCE
// with a white checkered pattern gives, whatever the surface's format, the DC's origin, clip
// and frame size.
TEST(CDCFill, FocusRectDotsAreTheBytesCairoInverts) {
    constexpr int kW = 9, kH = 7;
    const std::vector<RECT> visible{RECT{0, 0, kW, 4}, RECT{0, 5, 5, kH}};
    struct Case {
        RECT rect;
        POINT origin;
    };
    // Besides ordinary frames there are one of a single pixel, one column, one row and two rows,
    // some partly off the surface, and a negative origin.
    const Case cases[] = {
        {{0, 0, 9, 7}, {0, 0}}, {{1, 1, 7, 6}, {1, 0}}, {{0, 0, 1, 1}, {2, 3}}, {{2, 0, 3, 7}, {0, 1}},
        {{0, 2, 9, 4}, {1, 1}}, {{-2, -1, 5, 3}, {3, 2}}, {{1, 1, 3, 2}, {0, 0}}, {{0, 0, 2, 9}, {-1, 0}},
    };
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24})
    for (const Case& c : cases) {
        gfx::SurfacePtr direct(cairo_image_surface_create(format, kW, kH));
        gfx::SurfacePtr reference(cairo_image_surface_create(format, kW, kH));
        // Both surfaces start with the same varied opaque colours, so a later difference can come
        // only from the drawing, and the inversion is tried on many values.
        for (cairo_surface_t* s : {direct.get(), reference.get()}) {
            cairo_surface_flush(s);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] =
                        0xFF000000u | (static_cast<std::uint32_t>((x * 37 + y * 91) * 0x010203) & 0xFFFFFFu);
            cairo_surface_mark_dirty(s);
        }
        CDC dc;
        dc.AttachToSurface(direct.get(), c.origin, visible);
        dc.IntersectClipRect(-1, 0, 6, 20);
        dc.DrawFocusRect(&c.rect);

        // What cairo makes of the same frame: the clip, then the four edges filled with the
        // checkered white pattern in DIFFERENCE.
        cairo_t* cr = cairo_create(reference.get());
        // The visible parts are in surface coordinates, so the clip is built before the
        // translation. Rectangles added to one path make a clip of their union.
        for (const RECT& v : visible) {
            RECT part;
            // The DC's clip {-1,0,6,20} moved by the origin: for origin (2,3) it becomes
            // {1,3,8,23}.
            const RECT user{-1 + c.origin.x, c.origin.y, 6 + c.origin.x, 20 + c.origin.y};
            if (IntersectRect(&part, &v, &user)) cairo_rectangle(cr, part.left, part.top, part.right - part.left, part.bottom - part.top);
        }
        cairo_clip(cr);
        // Moves cairo's origin to the DC's, which also starts the dot pattern there: a dot falls
        // on DC (0,0) whatever the origin.
        cairo_translate(cr, c.origin.x, c.origin.y);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        gfx::SurfacePtr dots(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
        cairo_surface_flush(dots.get());
        // The 2 x 2 tile is white at (0,0) and (1,1) and transparent elsewhere. White in
        // DIFFERENCE inverts, transparent leaves the target alone.
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dots.get()))[0] = 0xFFFFFFFFu;
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dots.get()) + cairo_image_surface_get_stride(dots.get()))[1] =
            0xFFFFFFFFu;
        cairo_surface_mark_dirty(dots.get());
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(dots.get());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        const RECT& r = c.rect;
        const auto edge = [cr](LONG l, LONG t, LONG rr, LONG b) { cairo_rectangle(cr, l, t, rr - l, b - t); };
        // The edges share no pixel: the sides leave out the corner rows, and an edge that would
        // coincide with another is skipped. A frame one row high has just the top edge; one two
        // rows high has no sides.
        edge(r.left, r.top, r.right, r.top + 1);
        if (r.bottom - 1 > r.top) edge(r.left, r.bottom - 1, r.right, r.bottom);
        if (r.bottom - r.top > 2) {
            edge(r.left, r.top + 1, r.left + 1, r.bottom - 1);
            if (r.right - 1 > r.left) edge(r.right - 1, r.top + 1, r.right, r.bottom - 1);
        }
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        cairo_destroy(cr);

        cairo_surface_flush(direct.get());
        cairo_surface_flush(reference.get());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                EXPECT_EQ(gfxtest::StoredPixel(direct.get(), x, y), gfxtest::StoredPixel(reference.get(), x, y))
                    << "format " << format << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
                    << " origin " << c.origin.x << "," << c.origin.y << " at " << x << ", " << y;
            }
    }
}

TEST(CDCFill, PixelsInsideAndOutside) {
    TestSurface s(3, 3);
    EXPECT_EQ(s.dc.SetPixel(1, 1, kRed), kRed);
    EXPECT_EQ(s.At(1, 1), kRed);
    EXPECT_EQ(s.dc.SetPixel(3, 0, kRed), CLR_INVALID);
    EXPECT_EQ(s.dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(s.dc.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(s.dc.GetPixel(0, 3), CLR_INVALID);
    s.dc.IntersectClipRect(0, 0, 1, 1);  // outside the clip reads as invalid too
    EXPECT_EQ(s.dc.GetPixel(1, 1), CLR_INVALID);
    EXPECT_EQ(s.dc.SetPixel(1, 1, kWhite), CLR_INVALID);
    // At reads the surface regardless of the DC's clip, which shows that the refused SetPixel left
    // the red pixel as it was.
    EXPECT_EQ(s.At(1, 1), kRed);
}

}  // namespace
