/*
 * Checks text measured and drawn through a CDC against the font, the format flags and layouts
 * drawn directly with Pango and cairo. A test typically builds a LOGFONT or takes the stock GUI
 * font, selects it into a DC, calls DrawText, TextOut or a measuring call, then reads back sizes,
 * pixels or cache counters. Some tests look up the FontData behind a font handle and shape a
 * TextRequest themselves, to compare with what the DC did. The layout, kept-drawing and glyph-mask
 * caches are process-wide singletons that outlive a test, so tests that count hits, misses or
 * entries clear them or take a snapshot first.
 */
#include "GfxTestSurface.h"

#include "platform/gfx/FontData.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/GlyphMasks.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/PreparedText.h"
#include "platform/gfx/TextLayoutCache.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using gfxtest::TestSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// strncpy fills the first LF_FACESIZE - 1 bytes, with zeros after a short name, and leaves the
// last byte alone. The terminator of a name that fills the field, like the fields not set here,
// therefore comes from the default-constructed LOGFONT.
LOGFONT Face(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Measures through the free function on a screen DC, so no surface is needed. The font is declared
// after the DC and so destroyed before it; the old font is selected back first, so the DC does not
// hold a deleted font.
CSize Extent(const LOGFONT& lf, const char* text) {
    CDC dc;
    dc.AttachToScreen();
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    SIZE size{};
    ::GetTextExtentPoint32(dc.GetSafeHdc(), text, static_cast<int>(std::strlen(text)), &size);
    dc.SelectObject(old);
    return CSize(size);
}

// A negative lfHeight asks for a character height, without the font's internal leading, so the
// measured line for -11 is expected to be somewhat taller than 11. The bounds are ranges because
// the face that answers to the name depends on the fonts installed.
TEST(CDCText, HeightOfHIsTheFontsHeightAndSane) {
    const LOGFONT lf = Face("Tahoma", -11);
    const CSize h = Extent(lf, "H");
    EXPECT_GE(h.cy, 12);
    EXPECT_LE(h.cy, 16);
    EXPECT_GT(h.cx, 4);
    EXPECT_LT(h.cx, 12);
    // The height is the font's, whatever the text.
    EXPECT_EQ(Extent(lf, "g").cy, h.cy);
    // An empty string still has the full line height and only its width is 0. Callers that measure
    // a line with no text rely on this.
    EXPECT_EQ(Extent(lf, "").cy, h.cy);
    EXPECT_EQ(Extent(lf, "").cx, 0);
    // A bigger character height gives a taller font.
    EXPECT_GT(Extent(Face("Tahoma", -20), "H").cy, h.cy + 6);
}

// A positive lfHeight is the height of the whole cell, leading included, where a negative one is
// the character height alone. Here the extent must therefore match the number asked for, give or
// take one pixel of rounding.
TEST(CDCText, PositiveHeightIsTheCellHeight) {
    for (LONG cell : {12, 16, 24, 40}) {
        const CSize s = Extent(Face("DejaVu Sans", cell), "H");
        EXPECT_NEAR(s.cy, cell, 1) << cell;
    }
}

// Each text begins with the one before it, so the width must grow strictly at every step. Starting
// from 0 also demands that the single "i" has some width.
TEST(CDCText, WidthGrowsWithTheText) {
    const LOGFONT lf = Face("MS Shell Dlg", -11);
    const char* texts[] = {"i", "in", "inbox", "inbox items", "inbox items and more"};
    LONG previous = 0;
    for (const char* t : texts) {
        const LONG w = Extent(lf, t).cx;
        EXPECT_GT(w, previous) << t;
        previous = w;
    }
    EXPECT_GT(Extent(Face("Tahoma", -11, FW_BOLD), "Contacts").cx, Extent(lf, "Contacts").cx);
}

TEST(CDCText, MissingFaceFallsBackToARealFace) {
    CFont font;
    LOGFONT lf = Face("No Such Face Anywhere", -11);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // The handle table stores objects of several kinds behind one base type and the cast checks
    // nothing, so it is right only because the handle comes from a CFont. A failed lookup gives an
    // empty pointer, which the assertion below catches before it is used.
    const auto data = std::static_pointer_cast<gfx::FontData>(
        gfx::GdiHandleTable::Instance().Find(font.GetSafeHandle()));
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->Family().empty());
    EXPECT_NE(data->Family(), "No Such Face Anywhere");
    EXPECT_GT(Extent(lf, "Calendar").cx, 20);
    // The font keeps the description it was made from.
    LOGFONT back;
    // The face found as a fallback must not be written back into the description: Family() names
    // the real face, while GetLogFont still returns the name and height that were asked for.
    EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_STREQ(back.lfFaceName, "No Such Face Anywhere");
    EXPECT_EQ(back.lfHeight, -11);
}

TEST(CDCText, PitchAndFamilyChooseAFaceWhenNoneIsNamed) {
    // Makes the FontData straight from a description, with no handle or DC. The face name is left
    // unset, so only the pitch and family bits can choose the family.
    auto familyOf = [](BYTE pitchAndFamily) {
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfPitchAndFamily = pitchAndFamily;
        return gfx::FontData(lf).Family();
    };
    const std::string sans = familyOf(DEFAULT_PITCH | FF_DONTCARE);
    EXPECT_EQ(familyOf(VARIABLE_PITCH | FF_SWISS), sans);
    // Fixed pitch alone is enough to leave the sans face, even with FF_DONTCARE, and it must lead
    // to the same family as FF_MODERN with the default pitch.
    EXPECT_NE(familyOf(FIXED_PITCH | FF_DONTCARE), sans);
    EXPECT_EQ(familyOf(FIXED_PITCH | FF_DONTCARE), familyOf(DEFAULT_PITCH | FF_MODERN));
    EXPECT_NE(familyOf(VARIABLE_PITCH | FF_ROMAN), sans);
    // Equal-width digits and letters in the fixed face.
    CDC dc;
    dc.AttachToScreen();
    CFont mono;
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfPitchAndFamily = FIXED_PITCH;
    mono.CreateFontIndirect(&lf);
    dc.SelectObject(&mono);
    // Four narrow letters against four wide ones: in a proportional face the widths would be far
    // apart, so equality shows that the face is really fixed and not merely named so.
    EXPECT_EQ(dc.GetTextExtent("iiii").cx, dc.GetTextExtent("MMMM").cx);
}

TEST(CDCText, DefaultGuiFontIsElevenPixelSans) {
    LOGFONT lf;
    ASSERT_EQ(::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_GT(std::strlen(lf.lfFaceName), 0u);
    // With a null buffer GetObject only reports the size needed. With a buffer of 10 bytes, too
    // few for a LOGFONT, it returns 0 instead of a partial copy.
    EXPECT_EQ(::GetObject(::GetStockObject(DEFAULT_GUI_FONT), 0, nullptr), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(::GetObject(::GetStockObject(DEFAULT_GUI_FONT), 10, &lf), 0);  // buffer too small
}

// Pixels of text colour (anything darker than mid grey on white) as a bounding box.
RECT DarkBox(const TestSurface& s) {
    // The box starts inside out, with left and top at the far edges and right and bottom at 0, so
    // the first dark pixel sets all four sides. Right and bottom are exclusive: one dark pixel at
    // (7, 4) gives {7, 4, 8, 5}. With no dark pixel, right stays 0 and the empty RECT is returned.
    // Only the red channel is tested, so a saturated blue or green counts as dark too.
    RECT box{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (GetRValue(s.At(x, y)) < 128) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.right > box.left ? box : RECT{};
}

TEST(CDCText, EllipsisNeverPassesTheRightEdge) {
    const char* text = "A caption text that is far too long for its rectangle";
    // The rectangle starts at x = 5, so these right edges leave 15, 36, 55, 92 and 145 pixels for
    // the text. The surface is 200 wide, which leaves room beyond each edge where escaping ink
    // would show up.
    for (int right : {20, 41, 60, 97, 150}) {
        TestSurface s(200, 20);
        s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextColor(kBlack);
        // Clip off: a cut text must fit by itself, not only because of the clip.
        RECT r{5, 0, right, 20};
        s.dc.DrawText(text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
        const RECT ink = DarkBox(s);
        EXPECT_LE(ink.right, right) << right;
        EXPECT_GE(ink.left, 5) << right;
    }
}

TEST(CDCText, EllipsisEndsTheCutText) {
    CFont font;
    LOGFONT lf = Face("Tahoma", -11);
    font.CreateFontIndirect(&lf);
    const auto data =
        std::static_pointer_cast<gfx::FontData>(gfx::GdiHandleTable::Instance().Find(font.GetSafeHandle()));
    gfx::TextRequest request;
    request.text = "Contacts and calendars";
    request.ellipsis = gfx::TextEllipsis::End;
    request.width = 60;
    // Goes to the cache directly, because the DC does not expose the layout or its ellipsized
    // flag. The result is a bare pointer to the cache's own entry and nothing here frees it.
    const gfx::ShapedText* shaped = gfx::TextLayoutCache::Instance().Shape(*data, request);
    ASSERT_NE(shaped, nullptr);
    EXPECT_LE(shaped->logical.width, 60);
    EXPECT_TRUE(shaped->ellipsized);
    // The ellipsis is the last glyph of the line: the line's text ends with U+2026.
    PangoLayoutIter* iter = pango_layout_get_iter(shaped->Layout());
    PangoLayoutRun* last = nullptr;
    do {
        // Pango reports a null run at the end of a line, so the loop keeps the last run that was
        // not null instead of the iterator's final position.
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter)) last = run;
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS);

    request.text = "Mail";  // fits: unchanged
    shaped = gfx::TextLayoutCache::Instance().Shape(*data, request);
    EXPECT_FALSE(shaped->ellipsized);
}

TEST(CDCText, MeasuredWidthIsExactlyTheWidthThatNeedsNoEllipsis) {
    CDC dc;
    dc.AttachToScreen();
    CFont* gui = CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT));
    dc.SelectObject(gui);
    const auto data =
        std::static_pointer_cast<gfx::FontData>(gfx::GdiHandleTable::Instance().Find(gui->GetSafeHandle()));
    // Pins the measured width from both sides. If GetTextExtent were one pixel too small, the text
    // would be cut at its own width; if it were one too large, it would still fit at width - 1. A
    // control sized from the measurement therefore shows its text whole, with no spare pixel.
    for (const char* text : {"Mail", "Calendar", "Contacts", "Shortcuts and folders"}) {
        const LONG width = dc.GetTextExtent(text).cx;
        gfx::TextRequest request;
        request.text = text;
        request.ellipsis = gfx::TextEllipsis::End;
        request.width = width;
        EXPECT_FALSE(gfx::TextLayoutCache::Instance().Shape(*data, request)->ellipsized)
            << text;
        request.width = width - 1;
        EXPECT_TRUE(gfx::TextLayoutCache::Instance().Shape(*data, request)->ellipsized)
            << text;
    }
}

// A text cut at its end that fits its width is shaped once: the cache hands out the text's
// own layout for the measuring and the drawing. That holds only if Pango lays the cut layout
// out the same, pixel for pixel, which a layout made here the long way shows.
TEST(CDCText, AFittingCutTextIsShapedOnceAndDrawsAsTheTextAlone) {
    CFont font;
    LOGFONT lf = Face("Tahoma", -11, FW_BOLD);
    font.CreateFontIndirect(&lf);
    const auto data =
        std::static_pointer_cast<gfx::FontData>(gfx::GdiHandleTable::Instance().Find(font.GetSafeHandle()));
    auto& cache = gfx::TextLayoutCache::Instance();
    // Draws a layout so that its logical box starts at (5, 5), whatever origin its extents have,
    // and returns the raw bytes of the surface. Two layouts that come out equal here agree in
    // shape, position and antialiasing.
    auto render = [](PangoLayout* layout, const PangoRectangle& logical) {
        gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 60));
        gfx::ContextPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.4);
        cairo_move_to(cr.get(), 5 - logical.x, 5 - logical.y);
        pango_cairo_show_layout(cr.get(), layout);
        cairo_surface_flush(surface.get());
        const unsigned char* bytes = cairo_image_surface_get_data(surface.get());
        return std::vector<unsigned char>(bytes, bytes + cairo_image_surface_get_stride(surface.get()) * 60);
    };
    // The set holds one word, two words, scripts outside ASCII, a mix of such a script with Latin,
    // and a text of two lines, since direction, joining and line breaks are where a width or an
    // ellipsis setting could change the layout.
    for (const char* text : {"Mail", "Business Affairs", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
                             "\xD8\xA8\xD8\xB1\xD9\x8A\xD8\xAF Mail", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "Two\nlines"}) {
        gfx::TextRequest request;
        request.text = text;
        const gfx::ShapedText* whole = cache.Shape(*data, request);
        ASSERT_NE(whole, nullptr) << text;
        // The serial identifies the layout and is copied, together with the width, so that the
        // later comparisons do not depend on this pointer while further requests go to the cache.
        const std::uint64_t serial = whole->serial;
        const int width = whole->logical.width;
        for (const int room : {width, width + 30}) {
            request.ellipsis = gfx::TextEllipsis::End;
            request.width = room;
            // Two proofs that nothing was shaped again: the miss count stands still, and the entry
            // handed out carries the serial of the uncut text. The exact width is the tightest
            // room that fits, and 30 more checks that spare room changes nothing.
            const auto misses = cache.Misses();
            const gfx::ShapedText* cut = cache.Shape(*data, request);
            ASSERT_NE(cut, nullptr) << text;
            EXPECT_EQ(cache.Misses(), misses) << text;
            EXPECT_EQ(cut->serial, serial) << text;

            // The reference is built from the cache's own Pango context, so both layouts share the
            // font map and rendering options, and a difference can come only from the width and
            // ellipsis settings.
            gfx::LayoutPtr reference(pango_layout_new(cache.Context()));
            pango_layout_set_font_description(reference.get(), data->Description());
            // With automatic direction on, Pango would take the base direction from the text and
            // push a right-to-left line to the far side of the set width, which would move
            // logical.x and fail the comparison.
            pango_layout_set_auto_dir(reference.get(), FALSE);
            pango_layout_set_text(reference.get(), text, -1);
            // Pango measures in 1/PANGO_SCALE of a pixel, so the room in pixels is multiplied
            // first. The width must be set for the ellipsize mode to have an effect.
            pango_layout_set_width(reference.get(), room * PANGO_SCALE);
            pango_layout_set_ellipsize(reference.get(), PANGO_ELLIPSIZE_END);
            PangoRectangle ink{}, logical{};
            pango_layout_get_pixel_extents(reference.get(), &ink, &logical);
            EXPECT_FALSE(pango_layout_is_ellipsized(reference.get())) << text;
            EXPECT_EQ(std::make_tuple(logical.x, logical.y, logical.width, logical.height),
                      std::make_tuple(cut->logical.x, cut->logical.y, cut->logical.width, cut->logical.height))
                << text << " in " << room;
            EXPECT_EQ(std::make_tuple(ink.x, ink.y, ink.width, ink.height),
                      std::make_tuple(cut->ink.x, cut->ink.y, cut->ink.width, cut->ink.height))
                << text << " in " << room;
            EXPECT_EQ(render(reference.get(), logical), render(cut->Layout(), cut->logical)) << text << " in " << room;
        }
        // One pixel short, it is cut: a layout of its own.
        request.width = width - 1;
        const gfx::ShapedText* cut = cache.Shape(*data, request);
        ASSERT_NE(cut, nullptr) << text;
        EXPECT_NE(cut->serial, serial) << text;
        EXPECT_TRUE(cut->ellipsized) << text;
    }
}

// A label comes from its glyphs' coverage, composited without cairo: every byte must be what
// cairo draws of the same layout, on both pixel formats, over pixels of every colour and
// opacity, in every mode, through clips, cut or whole, the first time and from the kept
// coverage again. Glyphs that touch one pixel (kerned, joined, combined, slanted, or in runs of
// two fonts) are the hard part. A mnemonic's underline leaves the label to cairo.
TEST(CDCText, ALabelFromItsCoverageIsCairosOwnBytes) {
    // This local type hides the function of the same name, which is why the function is called as
    // ::Face in the loop below.
    struct Face {
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic;
    };
    const Face faces[] = {{"Tahoma", -11, FW_BOLD, 0}, {"DejaVu Sans", -13, FW_NORMAL, 0}, {"DejaVu Serif", -20, FW_NORMAL, 1}};
    struct Label {
        const char* text;
        bool coverage;
    };
    const Label labels[] = {{"Business Affairs", true},
                            {"Wave To ffi", true},
                            {"Tasks 17", true},
                            {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},
                            {"\xD8\xA8\xD8\xB1\xD9\x8A\xD8\xAF", true},
                            {"e\xCC\x81\xCC\x82 x", true},
                            {"Mail \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 17", true},
                            {"&Mail", false},
                            // No face has a glyph for U+10FFFD: Pango draws its box, which only cairo draws.
                            {"\xF4\x8F\xBF\xBD", false}};
    auto& shapes = gfx::TextLayoutCache::Instance();
    auto& kept = gfx::KeptDrawingCache::Instance();
    constexpr int kW = 90, kH = 30;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    for (const cairo_format_t pixels : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const Face& f : faces)
            for (const Label& label : labels)
                for (int variant = 0; variant < 4; ++variant) {
                    LOGFONT lf = ::Face(f.face, f.height, f.weight);
                    lf.lfItalic = f.italic;
                    CFont font;
                    font.CreateFontIndirect(&lf);
                    // The variant is used as two bits: 0 is transparent and unclipped, 1 opaque, 2
                    // clipped, 3 both. Blue in the ink runs 60, 100, 140 for the first three, and
                    // the last draws in white, so light text over mixed pixels is covered as well.
                    const bool opaque = variant & 1, clipped = variant & 2;
                    const COLORREF ink = variant == 3 ? RGB(255, 255, 255) : RGB(200, 30, 60 + 40 * variant);
                    // The second variant's box cuts the text with an ellipsis.
                    const RECT box{variant == 1 ? 30 : -2, 0, 80, 26};
                    const auto data = std::static_pointer_cast<gfx::FontData>(
                        gfx::GdiHandleTable::Instance().Find(font.GetSafeHandle()));
                    // The request is put together to match the DrawText call below: the same
                    // prepared text and underlines, an ellipsis at the end, and the width of the
                    // box, 82 normally and 50 for the second variant. The cairo drawing and the
                    // final look at Coverage() both go through it, so a change to the format has
                    // to be made here too.
                    const gfx::PreparedText prepared = gfx::PreparedText::From(label.text, format);
                    gfx::TextRequest request;
                    request.text = prepared.text;
                    request.underlines = prepared.underlines;
                    request.ellipsis = gfx::TextEllipsis::End;
                    request.width = box.right - box.left;
                    // `cairo` draws the label's layout as the drawing through cairo does; else
                    // the DC draws the label.
                    auto draw = [&](bool cairo) {
                        gfx::SurfacePtr surface(cairo_image_surface_create(pixels, kW, kH));
                        auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
                        const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
                        // Every pixel another colour; on the ARGB32 one some translucent (premultiplied).
                        for (int y = 0; y < kH; ++y)
                            for (int x = 0; x < kW; ++x) {
                                // Premultiplied colour may not exceed its alpha, hence the modulo
                                // by alpha + 1. At (5, 0) on the ARGB32 surface alpha is 128, so
                                // red is 35, green 0 and blue 245 % 129 = 116.
                                const std::uint32_t alpha = pixels == CAIRO_FORMAT_ARGB32 && (x + y) % 5 == 0 ? 0x80 : 0xFF;
                                const std::uint32_t r = (x * 7 + y * 3) % (alpha + 1), g = (x * y) % (alpha + 1), b = (255 - x * 2) % (alpha + 1);
                                px[y * stride + x] = (alpha << 24) | (r << 16) | (g << 8) | b;
                            }
                        // The pixels were written behind cairo's back, and it has to be told
                        // before anything draws on the surface.
                        cairo_surface_mark_dirty(surface.get());
                        CDC dc;
                        dc.AttachToSurface(surface.get(), POINT{3, 1}, {RECT{0, 0, kW, kH}});
                        CFont* old = dc.SelectObject(&font);
                        dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
                        dc.SetBkColor(RGB(240, 230, 100));
                        dc.SetTextColor(ink);
                        if (clipped) dc.IntersectClipRect(10, 0, 40, 17);
                        if (cairo) {
                            const gfx::ShapedText* shaped = shapes.Shape(*data, request);
                            const PangoRectangle& logical = shaped->logical;
                            // Repeats DT_VCENTER by hand with an integer division: a layout 15
                            // high in the box of 26 starts at (26 - 15) / 2 = 5. A different
                            // rounding here would shift the reference by a row and fail the byte
                            // comparison.
                            const int x = box.left, y = box.top + (box.bottom - box.top - logical.height) / 2;
                            cairo_t* cr = dc.GetCairoContext();
                            cairo_save(cr);
                            // DrawText without DT_NOCLIP keeps to its rectangle, so the reference
                            // clips to the box as well. cairo_clip intersects with the clip the DC
                            // has already set, and the save and restore around it leave the DC's
                            // own state as it was.
                            cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
                            cairo_clip(cr);
                            // Opaque mode paints only the text's logical box, not the whole
                            // rectangle, and it must come before the glyphs or it would cover
                            // them.
                            if (opaque) {
                                cairo_set_source_rgb(cr, 240 / 255.0, 230 / 255.0, 100 / 255.0);
                                cairo_rectangle(cr, x, y, logical.width, logical.height);
                                cairo_fill(cr);
                            }
                            cairo_set_source_rgb(cr, GetRValue(ink) / 255.0, GetGValue(ink) / 255.0, GetBValue(ink) / 255.0);
                            cairo_move_to(cr, x - logical.x, y - logical.y);
                            pango_cairo_show_layout(cr, shaped->Layout());
                            cairo_restore(cr);
                        } else {
                            RECT r = box;
                            // Without this the second drawing could be a copy of the finished
                            // label. Clearing the kept drawings forces it to be composited again,
                            // while the coverage held with the layout stays.
                            kept.Clear();
                            dc.DrawText(label.text, &r, format);
                        }
                        dc.SelectObject(old);
                        dc.Detach();
                        cairo_surface_flush(surface.get());
                        const auto* bytes = cairo_image_surface_get_data(surface.get());
                        return std::vector<unsigned char>(bytes, bytes + cairo_image_surface_get_stride(surface.get()) * kH);
                    };
                    // The order matters: with the layouts cleared, the first drawing has to shape
                    // the text and make its coverage, and the second finds both ready. The cairo
                    // drawing comes last, so it cannot prepare anything for the other two.
                    shapes.Clear();
                    const auto first = draw(false);
                    const auto again = draw(false);
                    const auto byCairo = draw(true);
                    const std::string where = std::string(f.face) + " / " + label.text + " / variant " +
                                              std::to_string(variant) + " / format " + std::to_string(pixels);
                    EXPECT_EQ(first, byCairo) << where;
                    EXPECT_EQ(again, byCairo) << where;
                    // The label that was drawn has its coverage only when it is glyphs alone.
                    EXPECT_EQ(shapes.Shape(*data, request)->Coverage() != nullptr, label.coverage) << where;
                }
}

// A wrapped label of several lines comes from its glyphs' coverage too (each line one drawing
// of cairo's): every byte as cairo draws the same layout, the first time and again.
TEST(CDCText, AWrappedLabelFromItsCoverageIsCairosOwnBytes) {
    LOGFONT lf = Face("DejaVu Sans", -13);
    CFont font;
    font.CreateFontIndirect(&lf);
    const auto data = std::static_pointer_cast<gfx::FontData>(gfx::GdiHandleTable::Instance().Find(font.GetSafeHandle()));
    auto& shapes = gfx::TextLayoutCache::Instance();
    const RECT box{2, 1, 70, 60};
    const char* text = "Business Affairs and Tasks of the week";
    gfx::TextRequest request;
    request.text = text;
    request.wrap = gfx::TextWrap::Words;
    request.width = box.right - box.left;
    auto draw = [&](bool cairo) {
        TestSurface s(80, 64, RGB(250, 230, 170));
        CFont* old = s.dc.SelectObject(&font);
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextColor(RGB(20, 20, 90));
        if (cairo) {
            const gfx::ShapedText* shaped = shapes.Shape(*data, request);
            // Makes sure the 68-pixel width really breaks the text; with a single line the
            // comparison would not touch the multi-line case at all.
            EXPECT_GE(shaped->lineCount, 2);
            cairo_t* cr = s.dc.GetCairoContext();
            cairo_save(cr);
            cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, 20 / 255.0, 20 / 255.0, 90 / 255.0);
            cairo_move_to(cr, box.left - shaped->logical.x, box.top - shaped->logical.y);
            pango_cairo_show_layout(cr, shaped->Layout());
            cairo_restore(cr);
        } else {
            RECT r = box;
            gfx::KeptDrawingCache::Instance().Clear();
            s.dc.DrawText(text, &r, DT_WORDBREAK);
        }
        s.dc.SelectObject(old);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 80; ++x) pixels.push_back(s.At(x, y));
        return pixels;
    };
    shapes.Clear();
    const auto first = draw(false);
    const auto again = draw(false);
    const auto byCairo = draw(true);
    EXPECT_EQ(first, byCairo);
    EXPECT_EQ(again, byCairo);
    // The pixel checks would also pass if the DC had simply handed the label to cairo. A non-null
    // coverage shows that the other route was open to this layout.
    EXPECT_NE(shapes.Shape(*data, request)->Coverage(), nullptr);
}

TEST(CDCText, VerticalCentringWithinAPixel) {
    for (int height : {14, 15, 20, 25, 31}) {
        TestSurface s(60, 40);
        s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
        s.dc.SetBkMode(OPAQUE);
        s.dc.SetBkColor(RGB(0, 0, 255));  // the text's cell shows as a blue box
        RECT r{0, 3, 60, 3 + height};
        s.dc.DrawText("Hg", -1, &r, DT_SINGLELINE | DT_VCENTER);
        // -1 means that no blue row has been seen yet. The scan of column 0 then leaves top at the
        // first blue row and bottom one past the last.
        int top = -1, bottom = -1;
        for (int y = 0; y < 40; ++y)
            if (s.At(0, y) == RGB(0, 0, 255)) {
                if (top < 0) top = y;
                bottom = y + 1;
            }
        ASSERT_GE(top, 0) << height;
        // The cell is centred when the gaps differ by at most one, the odd pixel of the division.
        // With a rectangle 20 high and a cell of 13, say, the gaps are 3 and 4.
        const int above = top - r.top, below = r.bottom - bottom;
        EXPECT_LE(std::abs(above - below), 1) << height;
        EXPECT_EQ(bottom - top, s.dc.GetTextExtent("Hg").cy);
    }
}

TEST(CDCText, AlignmentAndCalcRect) {
    TestSurface s(100, 20);
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    s.dc.SetBkMode(TRANSPARENT);
    const CSize size = s.dc.GetTextExtent("Notes");
    // An empty rectangle away from the origin: DT_CALCRECT must keep the left and top and move
    // only the right and bottom, by the size GetTextExtent gave.
    RECT calc{10, 2, 10, 2};
    const int h = s.dc.DrawText("Notes", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc, (RECT{10, 2, 10 + size.cx, 2 + size.cy}));
    EXPECT_EQ(h, size.cy);
    EXPECT_EQ(DarkBox(s), RECT{});  // measuring draws nothing

    struct Case {
        UINT align;
        int expectedLeft;  // of the layout box; ink lies within a pixel or two of it
    };
    // With a text 31 wide, for example, the boxes start at 0, 34 and 69. The ink may begin up to
    // two pixels later, because a glyph can have blank space on its left, but it may not leave the
    // box on either side.
    const Case cases[] = {{DT_LEFT, 0}, {DT_CENTER, (100 - size.cx) / 2}, {DT_RIGHT, 100 - size.cx}};
    for (const Case& c : cases) {
        TestSurface t(100, 20);
        t.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
        t.dc.SetBkMode(TRANSPARENT);
        RECT r{0, 0, 100, 20};
        t.dc.DrawText("Notes", -1, &r, DT_SINGLELINE | DT_VCENTER | c.align);
        const RECT ink = DarkBox(t);
        EXPECT_GE(ink.left, c.expectedLeft) << c.align;
        EXPECT_LE(ink.left, c.expectedLeft + 2) << c.align;
        EXPECT_LE(ink.right, c.expectedLeft + size.cx) << c.align;
    }
}

TEST(CDCText, RightToLeftTextKeepsTheRequestedAlignment) {
    TestSurface s(120, 20);
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    s.dc.SetBkMode(TRANSPARENT);
    RECT r{0, 0, 120, 20};
    s.dc.DrawText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    const RECT ink = DarkBox(s);
    // Needed before the two checks below: with nothing drawn the ink box is all zeros and would
    // pass both.
    ASSERT_GT(ink.right, ink.left);
    EXPECT_LE(ink.left, 2);
    EXPECT_LT(ink.right, 60);
}

TEST(CDCText, TransparentModeLeavesTheBackground) {
    TestSurface s(60, 20, RGB(0, 200, 0));
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    s.dc.SetBkMode(TRANSPARENT);
    // The background colour is set although the mode is transparent, so a blue pixel anywhere
    // means that the mode was ignored.
    s.dc.SetBkColor(RGB(0, 0, 255));
    s.dc.TextOut(2, 2, "Tasks");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) EXPECT_NE(s.At(x, y), RGB(0, 0, 255));
    s.dc.SetBkMode(OPAQUE);
    s.dc.TextOut(2, 2, "Tasks");
    // TextOut's point is the top left corner of the text's cell, so in opaque mode that very pixel
    // has the background colour.
    EXPECT_EQ(s.At(2, 2), RGB(0, 0, 255));
}

TEST(CDCText, PrefixUnderlinesAndDoubleAmpersandShowsOne) {
    // Measures with DT_CALCRECT on a DC with no font selected, so both sides of each comparison
    // use the DC's default font and only the handling of the ampersand can make the widths differ.
    auto width = [](const char* text, UINT format) {
        CDC dc;
        dc.AttachToScreen();
        RECT r{0, 0, 0, 0};
        dc.DrawText(text, -1, &r, format | DT_SINGLELINE | DT_CALCRECT);
        return r.right;
    };
    EXPECT_EQ(width("&Open", 0), width("Open", 0));
    EXPECT_EQ(width("&Open", DT_NOPREFIX), width("&Open", DT_NOPREFIX));
    EXPECT_GT(width("&Open", DT_NOPREFIX), width("Open", 0));
    EXPECT_EQ(width("A&&B", 0), width("A&B", DT_NOPREFIX));
    // A lone ampersand at the end has no letter to mark and is dropped, taking up no width.
    EXPECT_EQ(width("Trailing&", 0), width("Trailing", 0));

    // The mnemonic's underline adds ink below the baseline, under the "M" only.
    auto draw = [](const char* text) {
        auto s = std::make_unique<TestSurface>(60, 20);
        s->dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
        s->dc.SetBkMode(TRANSPARENT);
        RECT r{0, 0, 60, 20};
        s->dc.DrawText(text, -1, &r, DT_SINGLELINE | DT_VCENTER);
        return s;
    };
    const auto plain = draw("Mail"), marked = draw("&Mail");
    const RECT plainInk = DarkBox(*plain), markedInk = DarkBox(*marked);
    ASSERT_GT(markedInk.bottom, plainInk.bottom);
    // "Mail" has no descenders, so the lowest inked row of the marked text belongs to the
    // underline alone. The text is left-aligned and M is its first letter, so ink on that row must
    // end by M's width, with one pixel allowed for rounding.
    const int underlineRow = markedInk.bottom - 1;
    const LONG mWidth = plain->dc.GetTextExtent("M").cx;
    for (int x = 0; x < 60; ++x) {
        const bool ink = GetRValue(marked->At(x, underlineRow)) < 128;
        if (ink) {
            EXPECT_LT(x, mWidth + 1) << x;
        }
    }
}

TEST(CDCText, InvalidUtf8AndControlCharactersAreSafe) {
    TestSurface s(80, 20);
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is a plain "(" and cannot continue it. The
    // call must still measure and draw something instead of dropping the whole string.
    const char bad[] = {'A', static_cast<char>(0xC3), static_cast<char>(0x28), 'B', 0};
    RECT r{0, 0, 80, 20};
    EXPECT_GT(s.dc.DrawText(bad, -1, &r, DT_SINGLELINE), 0);
    EXPECT_GT(s.dc.GetTextExtent(bad).cx, 0);
    EXPECT_TRUE(s.dc.TextOut(0, 0, "Line\r\nbreak"));
    // Output and measurement of a plain string stay on one line.
    EXPECT_GT(s.dc.GetTextExtent("Line\nbreak").cx, s.dc.GetTextExtent("Line").cx);
    // The length is given, so the NUL lies inside the text. The checks ask only that the calls
    // return a size that is not negative, not whether the text goes on after the NUL.
    const char withNul[] = {'a', 0, 'b'};
    EXPECT_GE(s.dc.GetTextExtent(withNul, 3).cx, 0);
    EXPECT_GE(s.dc.DrawText(withNul, 3, &r, DT_SINGLELINE), 0);
    RECT two{0, 0, 80, 0};
    // DT_CALCRECT rewrites the rectangle and the next call gets it back as it was left. That does
    // no harm here, because without DT_WORDBREAK its width breaks no line.
    const int h1 = s.dc.DrawText("one", -1, &two, DT_CALCRECT);
    const int h2 = s.dc.DrawText("one\ntwo", -1, &two, DT_CALCRECT);
    EXPECT_EQ(h2, 2 * h1);
    EXPECT_EQ(s.dc.DrawText("one\ntwo", -1, &two, DT_CALCRECT | DT_SINGLELINE), h1);
    // The ampersand stands right before the newline, so the newline is the character it would
    // mark. It must still not start a second line.
    EXPECT_EQ(s.dc.DrawText("one&\ntwo", -1, &two, DT_CALCRECT | DT_SINGLELINE), h1);
    EXPECT_EQ(::DrawText(nullptr, "x", -1, &r, 0), 0);
    SIZE size{};
    EXPECT_FALSE(::GetTextExtentPoint32(reinterpret_cast<HDC>(0x777), "x", 1, &size));
}

TEST(CDCText, WordBreakWrapsWithinTheWidth) {
    CDC dc;
    dc.AttachToScreen();
    dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    // The height of one line can be taken from any text, since it belongs to the font; the wrapped
    // text must then be at least two of them high.
    const int line = dc.GetTextExtent("x").cy;
    RECT r{0, 0, 80, 0};
    const int h = dc.DrawText("You can not select this item.", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 2 * line);
    EXPECT_LE(r.right, 80);
}

// Two fonts made from the same description shape a text once between them (a pane's caption
// and stripe fonts, say); a font that differs in anything that changes the layout has its own.
TEST(CDCText, FontsThatLayOutAlikeShareTheShaping) {
    auto& cache = gfx::TextLayoutCache::Instance();
    const LOGFONT base = Face("DejaVu Sans", -12, FW_BOLD);
    struct Case {
        const char* what;
        LOGFONT font;
        bool shared;
    };
    LOGFONT larger = base, lighter = base, underlined = base, struck = base, junkAfterName = base;
    larger.lfHeight = -13;
    lighter.lfWeight = FW_NORMAL;
    underlined.lfUnderline = TRUE;
    struck.lfStrikeOut = TRUE;
    // The two descriptions now differ in their bytes but not in their names: an "x" near the end
    // of the field, behind the terminator. A cache key made from the raw struct would treat them
    // as different fonts and shape twice.
    junkAfterName.lfFaceName[LF_FACESIZE - 2] = 'x'; // past the name's end
    junkAfterName.lfFaceName[std::strlen(base.lfFaceName)] = '\0';
    const Case cases[] = {{"the same", base, true},           {"bytes after the name", junkAfterName, true},
                          {"another size", larger, false},    {"another weight", lighter, false},
                          {"underlined", underlined, false},  {"struck out", struck, false}};
    for (const Case& c : cases) {
        CFont first, second;
        first.CreateFontIndirect(&base);
        second.CreateFontIndirect(&c.font);
        // Every case has a text of its own, so the first drawing is a miss even after earlier
        // cases. The second adds a miss only if its font lays out differently, which gives the
        // expected 1 or 2.
        const std::string text = std::string("Shared shaping ") + c.what;
        TestSurface s(200, 20);
        RECT r{0, 0, 200, 20};
        s.dc.SelectObject(&first);
        const auto misses = cache.Misses();
        s.dc.DrawText(text.c_str(), -1, &r, DT_SINGLELINE);
        s.dc.SelectObject(&second);
        s.dc.DrawText(text.c_str(), -1, &r, DT_SINGLELINE);
        EXPECT_EQ(cache.Misses() - misses, c.shared ? 1u : 2u) << c.what;
    }
}

// A text only measured renders none of its glyphs; drawn, its glyphs are rendered once and
// serve the next label that has them.
TEST(CDCText, GlyphsAreRenderedForDrawingOnlyAndOnce) {
    TestSurface s(120, 20);
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    auto& masks = gfx::GlyphMasks::Instance();
    // Other tests have already filled these masks, so the counts below mean something only from an
    // empty start.
    masks.Clear();
    EXPECT_GT(s.dc.GetTextExtent("Quartz jig").cx, 0);
    RECT r{0, 0, 120, 20};
    s.dc.DrawText("Quartz jig", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(masks.Size(), 0u);
    // DT_CALCRECT has just shrunk the rectangle to the measured text, so it is set back to its
    // full size before the drawing.
    r = RECT{0, 0, 120, 20};
    s.dc.DrawText("Quartz jig", -1, &r, DT_SINGLELINE);
    const std::size_t drawn = masks.Size();
    EXPECT_GE(drawn, 8u); // the distinct glyphs, the space included
    r = RECT{0, 0, 120, 20};
    // The same letters in another order make a new text with a layout of its own, yet add no mask,
    // which shows that masks are kept by glyph and not by label.
    s.dc.DrawText("jig Quartz", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(masks.Size(), drawn);
}

TEST(CDCText, UnchangedRepaintDoesNotShapeAgain) {
    TestSurface s(100, 20);
    s.dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    RECT r{0, 0, 100, 20};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    s.dc.DrawText("Calendar", -1, &r, format);
    auto& cache = gfx::TextLayoutCache::Instance();
    const auto misses = cache.Misses();
    for (int i = 0; i < 3; ++i) s.dc.DrawText("Calendar", -1, &r, format);
    EXPECT_EQ(cache.Misses(), misses);
    s.dc.DrawText("Calendar!", -1, &r, format);
    // Exactly one miss, although the format asks for an ellipsis: the text fits, so measuring it
    // and drawing it share one layout.
    EXPECT_EQ(cache.Misses(), misses + 1);
    // The cache stays bounded.
    for (int i = 0; i < static_cast<int>(gfx::TextLayoutCache::kCapacity) + 50; ++i)
        s.dc.DrawText(std::to_string(i), &r, format);
    EXPECT_LE(cache.Size(), gfx::TextLayoutCache::kCapacity);
    // A very long text is drawn but not kept.
    const std::string longText(gfx::TextLayoutCache::kMaxCachedBytes + 1, 'x');
    // The cache is emptied first so that a size of 0 afterwards can only mean that the long text
    // was not added.
    cache.Clear();
    s.dc.DrawText(longText, &r, format);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_GT(s.dc.GetTextExtent(longText).cx, 1000);
}

}  // namespace

namespace {

// Kept labels: whatever was kept before, a label comes out exactly as rendered afresh,
// over each background, through each clip; an unchanged one is copied, not rendered.
TEST(CDCText, KeptLabelsComeOutAsRenderedAfresh) {
    const LOGFONT lf = Face("DejaVu Sans", -13, FW_BOLD);
    struct Case {
        COLORREF background;
        RECT clip; // empty: none
        RECT mark{}; // a few pixels of another colour under the label, drawn first
    };
    // Cases 0, 2 and 5 are one look, so the last of them is a copy; cases 6, 7 and 8 repeat this
    // for the band. The clipped cases 3 and 4 and the marked case 9 occur once each and must be
    // rendered. Changing the order or adding a case changes the list of flags expected at the end.
    const Case cases[] = {
        {kWhite, {}}, {RGB(250, 230, 170), {}}, {kWhite, {}}, {kWhite, RECT{0, 0, 40, 30}},
        {RGB(250, 230, 170), RECT{20, 0, 120, 30}}, {kWhite, {}},
        // Only a band beside the ink shows: nothing changes, and that is kept too.
        {kWhite, RECT{0, 26, 120, 30}}, {kWhite, RECT{0, 26, 120, 30}}, {kWhite, RECT{0, 26, 120, 30}},
        // The white one's pixels but for a mark low in the ink: rendered, not copied.
        {kWhite, {}, RECT{40, 19, 44, 20}},
    };
    CFont font;
    font.CreateFontIndirect(&lf);
    // Gives each drawing a new surface, so nothing from an earlier one can show through. The mark
    // is painted before the clip is set and thus stands under the label whole.
    auto draw = [&](const Case& c) {
        auto surface = std::make_unique<TestSurface>(120, 30, c.background);
        CFont* old = surface->dc.SelectObject(&font);
        if (!IsRectEmpty(&c.mark)) surface->dc.FillSolidRect(&c.mark, RGB(200, 0, 0));
        if (!IsRectEmpty(&c.clip)) surface->dc.IntersectClipRect(&c.clip);
        surface->dc.SetBkMode(TRANSPARENT);
        surface->dc.SetTextColor(RGB(20, 20, 90));
        RECT box{4, 0, 116, 30};
        surface->dc.DrawText("Business Affairs", &box, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        surface->dc.SelectObject(old);
        return surface;
    };
    auto& kept = gfx::KeptDrawingCache::Instance();
    // The references: the cache is cleared before each one, so none of them can be a copy of
    // another.
    std::vector<std::unique_ptr<TestSurface>> fresh;
    for (const Case& c : cases) {
        kept.Clear();
        fresh.push_back(draw(c));
    }
    // The second pass starts empty and is never cleared, so what one case keeps is there for the
    // later ones, as in repeated repaints.
    kept.Clear();
    std::vector<bool> copied;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::uint64_t hits = kept.Hits();
        const std::size_t bytes = kept.Bytes();
        const auto surface = draw(cases[i]);
        // The hit counter was read just before this single drawing, so a rise means that this
        // label was copied and not rendered.
        copied.push_back(kept.Hits() > hits);
        // A look asked for the first time is drawn without keeping anything.
        if (i == 0) {
            EXPECT_EQ(kept.Bytes(), bytes);
        }
        // Counts the differing pixels and checks once per case, instead of reporting up to 3600
        // separate failures for one bad label.
        int differing = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) differing += surface->At(x, y) != fresh[i]->At(x, y);
        EXPECT_EQ(differing, 0) << "case " << i;
    }
    // A look is rendered the first two times (kept the second) and copied from the third on.
    EXPECT_EQ(copied, (std::vector<bool>{false, false, false, false, false, true, false, false, true, false}));
}

} // namespace
