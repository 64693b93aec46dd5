#pragma once
// Shaped text for the device contexts. Shaping is the expensive part of text
// output, so layouts are kept by font and text (least recently used first out)
// and a repaint of unchanged labels only draws them again.
//
// All text goes through one Pango context with fixed rendering options (96 dpi,
// greyscale antialiasing, slight hinting, hinted metrics) so output does not
// depend on the desktop's font settings beyond which faces are installed.

#include "platform/base/Export.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/TextCoverage.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gfx {

class FontData;

enum class TextWrap { None, Words };
enum class TextEllipsis { None, End };

struct TextRequest {
    std::string_view text;  // valid UTF-8
    int width = -1;         // layout width in pixels for wrapping, ellipsis and alignment; -1: none
    TextWrap wrap = TextWrap::None;
    TextEllipsis ellipsis = TextEllipsis::None;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    // The paragraph's direction where its text has no strong character to set it: right to left
    // in a mirrored DC. A text's own strong characters set its direction either way.
    bool rightToLeft = false;
    // Byte ranges [first, second) of `text` to underline (keyboard mnemonics).
    std::vector<std::pair<int, int>> underlines;
};

struct PELMORA_API ShapedText {
    std::uint64_t serial = 0;  // unique to this shaping, never reused
    PangoRectangle logical{};  // pixels, relative to the layout origin
    PangoRectangle ink{};      // the pixels the glyphs cover, relative to the layout origin
    int lineCount = 0;
    bool ellipsized = false;   // whether the text was cut to fit

    // The Pango layout, for drawing through cairo; null only if Pango fails. A label of glyphs
    // alone keeps none (most labels are only ever drawn from their coverage) and is laid out
    // again when first asked for.
    PangoLayout* Layout() const;
    // The glyphs' coverage for drawing straight into pixels, kept with the shaping: put
    // together from the glyphs' masks at the first drawing (a text only measured renders no
    // glyph), or, when glyphs share a pixel in a way only cairo's rendering shows, from that
    // rendering of the whole label at the second (a label drawn once is cheaper through cairo
    // alone).
    const TextCoverage* Coverage() const {
        if (!m_glyphs.empty()) {
            m_coverage = TextCoverage::FromGlyphs(m_glyphs);
            std::vector<TextCoverage::Glyph>().swap(m_glyphs);
            m_renderLater = !m_coverage;
        }
        if (m_renderLater && ++m_drawings >= 2) {
            m_renderLater = false;
            if (PangoLayout* layout = Layout()) m_coverage = TextCoverage::Make(layout, ink);
        }
        return m_coverage.get();
    }

private:
    friend class TextLayoutCache;

    mutable LayoutPtr m_layout;
    mutable std::unique_ptr<TextCoverage> m_coverage;
    mutable std::vector<TextCoverage::Glyph> m_glyphs; // until the first drawing
    mutable int m_drawings = 0;
    mutable bool m_renderLater = false;
    // What lays the text out again: its font's layout serial, the text (in the cache's key)
    // and the request's width and options (a label without underlines or decorations).
    std::uint64_t m_fontSerial = 0;
    std::string_view m_text;
    int m_width = -1;
    TextWrap m_wrap = TextWrap::None;
    TextEllipsis m_ellipsis = TextEllipsis::None;
    PangoAlignment m_alignment = PANGO_ALIGN_LEFT;
    bool m_rightToLeft = false;
};

class PELMORA_API TextLayoutCache {
public:
    static constexpr std::size_t kCapacity = 512;
    // Longer texts (documents rather than labels) are shaped each time, not kept.
    static constexpr std::size_t kMaxCachedBytes = 4096;

    static TextLayoutCache& Instance();

    PangoContext* Context() const { return m_context.get(); }
    // The shaped layout for the request, or one that lays out the same; valid until the next
    // call. Null only if Pango fails.
    const ShapedText* Shape(const FontData& font, const TextRequest& request);

    std::size_t Size() const { return m_entries.size(); }
    std::uint64_t Misses() const { return m_misses; }
    std::uint64_t Hits() const { return m_hits; }
    void Clear();

private:
    friend struct ShapedText;

    TextLayoutCache();
    // The request laid out at `width` with `ellipsis` in place of its own. A shaping whose
    // coverage comes from its glyphs' masks keeps no layout: the one layout it was laid out in
    // serves the next shaping, and what it held is dropped while it is still at hand.
    ShapedText Build(const FontData& font, const TextRequest& request, int width, TextEllipsis ellipsis, bool keepable);
    // The entry for that, shaped when it is missing.
    const ShapedText* Find(const FontData& font, const TextRequest& request, int width, TextEllipsis ellipsis);
    // A layout for `shaped`, which keeps none, laid out as when it was shaped.
    LayoutPtr LayOutAgain(const ShapedText& shaped) const;

    struct Entry {
        std::string key;
        ShapedText shaped;
    };

    FontMapPtr m_fontMap;
    PangoContextPtr m_context;
    // The same with a right-to-left base direction.
    PangoContextPtr m_rtlContext;
    LayoutPtr m_spares[2]; // the layouts the next shapings are laid out in, of each context
    // The description of each font layout serial seen, to lay a shaping out again.
    std::unordered_map<std::uint64_t, FontDescriptionPtr> m_descriptions;
    std::list<Entry> m_entries;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> m_index;
    ShapedText m_uncached;
    std::string m_scratchKey;
    std::uint64_t m_hits = 0;
    std::uint64_t m_misses = 0;
};

}  // namespace gfx
