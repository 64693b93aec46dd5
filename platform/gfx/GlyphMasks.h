#pragma once
// Each glyph's coverage as cairo renders it, rendered once per font and glyph and kept, so that
// a new label's coverage is put together from its glyphs instead of being drawn through cairo.
// Cairo places every glyph's image at a whole pixel and keeps one image per font and glyph, so
// a glyph's mask is the same wherever it lands.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/CairoPtr.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gfx {

class PELMORA_API GlyphMasks {
public:
    // Glyphs kept at most; past that all are forgotten at once (labels keep their own coverage).
    static constexpr std::size_t kMaxGlyphs = 4096;

    struct Mask {
        int left = 0; // the mask's top left relative to the glyph's origin, in pixels
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bytes; // width * height coverages, row by row
        // Whether every pixel of the mask lies wholly inside the glyph's outline box (cairo's
        // glyph extents, which hinting puts on whole pixels). Then two such glyphs of one
        // drawing that touch a pixel have overlapping boxes, and cairo adds their coverages up
        // before it composites, as a label's coverage does.
        bool insideBox = true;
    };

    static GlyphMasks& Instance();

    // Keeps a reference to `font` for the program's life, so that glyphs noted with it stay
    // valid whatever Pango drops (a program uses a few dozen fonts at most).
    void KeepFont(cairo_scaled_font_t* font);
    // Makes room for `glyphs` more masks, forgetting every mask when they would not fit: masks
    // found after it stay valid until the next call.
    void MakeRoom(std::size_t glyphs);
    // The glyph's mask, or null when cairo draws it as something other than grey coverage (a
    // colour glyph) or cannot draw it. An empty mask (a space) has no bytes.
    const Mask* Find(cairo_scaled_font_t* font, unsigned long glyph);

    // The rows and columns of a white-on-black rendering (`width` x `height` RGB24 pixels) that
    // hold any coverage, empty for none; false when a pixel is not grey, which is a colour glyph.
    static bool CoverageBounds(const unsigned char* data, int stride, int width, int height, RECT& used);

    std::size_t Size() const { return m_masks.size(); }
    void Clear();

private:
    GlyphMasks() = default;
    ~GlyphMasks();
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;

    struct Key {
        cairo_scaled_font_t* font;
        unsigned long glyph;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        bool usable = false;
        Mask mask;
    };

    Entry Render(cairo_scaled_font_t* font, unsigned long glyph);

    std::unordered_map<Key, Entry, KeyHash> m_masks;
    // A reference to every font a glyph was noted or kept with, so no other font takes its address.
    std::vector<cairo_scaled_font_t*> m_fonts;
    cairo_scaled_font_t* m_lastKept = nullptr;
    // Where glyphs are rendered, and the font last set on it.
    SurfacePtr m_scratch;
    ContextPtr m_scratchContext;
    cairo_scaled_font_t* m_scratchFont = nullptr;
};

} // namespace gfx
