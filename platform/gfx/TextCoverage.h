#pragma once
// How much of each pixel a shaped label's glyphs cover, rendered once by cairo and then
// composited straight into the pixels. Cairo lays a label's glyphs into one coverage mask and
// composites the colour through it with a single OVER per pixel, so a mask rendered in white on
// black is that coverage exactly, and compositing with it gives cairo's own bytes at any place
// a whole number of pixels away, in any colour, over any pixels.
//
// Only a label that is nothing but glyphs at whole-pixel positions has one: an underline, a box
// for a missing glyph or a colour glyph is drawn by cairo in further steps.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/GdiDefs.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

class PELMORA_API TextCoverage {
public:
    // A glyph where cairo would put it when the layout is drawn: its font, its origin in whole
    // pixels from the layout's, and which of the layout's glyph strings (one drawing of
    // cairo's each) it belongs to.
    struct Glyph {
        cairo_scaled_font_t* font;
        unsigned long index;
        int x;
        int y;
        int run;
    };
    // The glyphs of `layout` into `glyphs`; false when the layout is more than glyphs at
    // whole-pixel places (an underline, a box for a missing glyph, a shape, a colour of an
    // attribute's). The fonts stay valid for the program's life (GlyphMasks::KeepFont).
    static bool GlyphsOf(PangoLayout* layout, std::vector<Glyph>& glyphs);
    // The coverage of those glyphs put together from their masks (GlyphMasks), without drawing
    // the layout. Null when a glyph is not grey coverage, or when two glyphs touch one pixel in
    // a way cairo might composite one after the other rather than add up first: Make (below)
    // then has to see which.
    static std::unique_ptr<TextCoverage> FromGlyphs(const std::vector<Glyph>& glyphs);
    // The coverage of `layout` (pixel extents `ink`) as cairo renders the whole line in one go,
    // or null when the layout does not qualify (one line of glyphs only).
    static std::unique_ptr<TextCoverage> Make(PangoLayout* layout, const PangoRectangle& ink);

    // The pixels the glyphs touch with the layout's origin at `origin` (surface pixels).
    RECT Bounds(POINT origin) const;
    // Composites the glyphs in `color` with the layout's origin at `origin` into the part
    // `clip` of a 32-bit pixel plane (surface pixels, inside it), as cairo's OVER would.
    void Draw(unsigned char* data, int stride, POINT origin, const RECT& clip, COLORREF color) const;

private:
    TextCoverage() = default;

    POINT m_offset{}; // the mask's top left relative to the layout's origin
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_mask;
};

} // namespace gfx
