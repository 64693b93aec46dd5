#include "platform/gfx/TextLayoutCache.h"

#include "platform/gfx/FontData.h"
#include "platform/gfx/FontResolver.h"

#include <pango/pangocairo.h>

namespace gfx {

namespace {

struct FontOptionsFree {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

// Builds the key into `key`, reusing its storage, so a cache hit allocates nothing: the
// fields in fixed-width binary, then the text, so no two requests share a key.
void BuildKey(std::string& key, const FontData& font, const TextRequest& r, int width, TextEllipsis ellipsis) {
    const auto put = [&key](auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    key.clear();
    put(font.LayoutSerial());
    put(width);
    put(static_cast<char>(r.wrap));
    put(static_cast<char>(ellipsis));
    put(static_cast<char>(r.alignment));
    put(r.rightToLeft);
    put(r.underlines.size());
    for (const auto& [first, last] : r.underlines) {
        put(first);
        put(last);
    }
    key.append(r.text);
}

}  // namespace

TextLayoutCache& TextLayoutCache::Instance() {
    static TextLayoutCache cache;
    return cache;
}

TextLayoutCache::TextLayoutCache() {
    FontResolver::EnsureConfig();
    m_fontMap.reset(pango_cairo_font_map_new());
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m_fontMap.get()), 96.0);
    std::unique_ptr<cairo_font_options_t, FontOptionsFree> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(options.get(), CAIRO_SUBPIXEL_ORDER_DEFAULT);
    // One context a base direction: a layout keeps reading its context, so the direction is
    // never switched on a shared one.
    for (PangoContextPtr* context : {&m_context, &m_rtlContext}) {
        context->reset(pango_font_map_create_context(m_fontMap.get()));
        pango_cairo_context_set_font_options(context->get(), options.get());
        pango_cairo_context_set_resolution(context->get(), 96.0);
        pango_context_set_language(context->get(), pango_language_from_string("en"));
    }
    pango_context_set_base_dir(m_rtlContext.get(), PANGO_DIRECTION_RTL);
}

void TextLayoutCache::Clear() {
    // The index goes first because its keys are views into the entries. The hit and miss counts
    // are kept.
    m_index.clear();
    m_entries.clear();
    m_uncached = ShapedText{};
}

namespace {

// Lays `text` out in `layout` in `description` with the options given: the one place a
// shaping's layout is made, when it is shaped and when it is laid out again.
void LayOut(PangoLayout* layout, const PangoFontDescription* description, std::string_view text, PangoAttrList* attrs,
            int width, TextWrap wrap, TextEllipsis ellipsis, PangoAlignment alignment, bool rightToLeft) {
    pango_layout_set_font_description(layout, description);
    // A paragraph takes its direction from its first strong character (a Hebrew label in an
    // English program reads right to left, an English one in a Hebrew program left to right),
    // the context's where it has none.
    pango_layout_set_auto_dir(layout, TRUE);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attrs);
    if (width >= 0 && wrap == TextWrap::Words) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    } else if (width >= 0 && ellipsis == TextEllipsis::End) {
        // With no height limit each paragraph stays on one line and is cut at its end.
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    } else {
        pango_layout_set_width(layout, -1);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    }
    pango_layout_set_alignment(layout, alignment);
    // Alignment means the same for every script: Pango swaps left and right for a paragraph
    // against the base direction, so such a paragraph is given the other side.
    if (width >= 0 && alignment != PANGO_ALIGN_CENTER) {
        const PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
        const PangoDirection base = rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR;
        if (first && first->resolved_dir != base)
            pango_layout_set_alignment(layout, alignment == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    }
}

}  // namespace

ShapedText TextLayoutCache::Build(const FontData& font, const TextRequest& r, int width, TextEllipsis ellipsis, bool keepable) {
    static std::uint64_t serials = 0;
    ShapedText shaped;
    shaped.serial = ++serials;
    LayoutPtr& spare = m_spares[r.rightToLeft ? 1 : 0];
    if (!spare) spare.reset(pango_layout_new(r.rightToLeft ? m_rtlContext.get() : m_context.get()));
    PangoLayout* layout = spare.get();

    AttrListPtr attrs;
    const LOGFONT& lf = font.LogFont();
    const bool decorated = lf.lfUnderline || lf.lfStrikeOut || !r.underlines.empty();
    if (decorated) {
        attrs.reset(pango_attr_list_new());
        if (lf.lfUnderline) pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (lf.lfStrikeOut) pango_attr_list_insert(attrs.get(), pango_attr_strikethrough_new(TRUE));
        for (const auto& [first, last] : r.underlines) {
            PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            a->start_index = static_cast<guint>(first);
            a->end_index = static_cast<guint>(last);
            pango_attr_list_insert(attrs.get(), a);
        }
    }
    LayOut(layout, font.Description(), r.text, attrs.get(), width, r.wrap, ellipsis, r.alignment, r.rightToLeft);
    pango_layout_get_pixel_extents(layout, &shaped.ink, &shaped.logical);
    shaped.lineCount = pango_layout_get_line_count(layout);
    shaped.ellipsized = pango_layout_is_ellipsized(layout);

    // Most labels are glyphs alone: where they lie is all their coverage needs, which is all a
    // drawing at scale 1 needs, and the layout is laid out again only if a drawing through
    // cairo asks for it.
    static std::vector<TextCoverage::Glyph> glyphs;
    if (keepable && !decorated && TextCoverage::GlyphsOf(layout, glyphs)) {
        shaped.m_glyphs.assign(glyphs.begin(), glyphs.end());
        auto& description = m_descriptions[font.LayoutSerial()];
        if (!description) description.reset(pango_font_description_copy(font.Description()));
        shaped.m_fontSerial = font.LayoutSerial();
        shaped.m_width = width;
        shaped.m_wrap = r.wrap;
        shaped.m_ellipsis = ellipsis;
        shaped.m_alignment = r.alignment;
        shaped.m_rightToLeft = r.rightToLeft;
    } else {
        shaped.m_renderLater = true;
        shaped.m_layout = std::move(spare);
    }
    return shaped;
}

LayoutPtr TextLayoutCache::LayOutAgain(const ShapedText& shaped) const {
    const auto description = m_descriptions.find(shaped.m_fontSerial);
    if (description == m_descriptions.end()) return nullptr;
    LayoutPtr layout(pango_layout_new(shaped.m_rightToLeft ? m_rtlContext.get() : m_context.get()));
    LayOut(layout.get(), description->second.get(), shaped.m_text, nullptr, shaped.m_width, shaped.m_wrap, shaped.m_ellipsis,
           shaped.m_alignment, shaped.m_rightToLeft);
    return layout;
}

PangoLayout* ShapedText::Layout() const {
    if (!m_layout && !m_text.empty()) m_layout = TextLayoutCache::Instance().LayOutAgain(*this);
    return m_layout.get();
}

const ShapedText* TextLayoutCache::Shape(const FontData& font, const TextRequest& request) {
    if (request.text.size() > kMaxCachedBytes) {
        ++m_misses;
        m_uncached = Build(font, request, request.width, request.ellipsis, false);
        return m_uncached.m_layout ? &m_uncached : nullptr;
    }
    // A left-aligned text cut at its end that fits its width is laid out exactly as the text
    // alone: the one shaping serves the measuring and the drawing.
    if (request.ellipsis == TextEllipsis::End && request.wrap == TextWrap::None && request.alignment == PANGO_ALIGN_LEFT &&
        request.width >= 0) {
        const ShapedText* whole = Find(font, request, -1, TextEllipsis::None);
        if (!whole) return nullptr;
        if (whole->logical.width <= request.width) return whole;
    }
    return Find(font, request, request.width, request.ellipsis);
}

const ShapedText* TextLayoutCache::Find(const FontData& font, const TextRequest& request, int width, TextEllipsis ellipsis) {
    BuildKey(m_scratchKey, font, request, width, ellipsis);
    if (const auto it = m_index.find(m_scratchKey); it != m_index.end()) {
        ++m_hits;
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return &m_entries.front().shaped;
    }
    ++m_misses;
    ShapedText shaped = Build(font, request, width, ellipsis, true);
    if (!shaped.m_layout && shaped.m_glyphs.empty()) return nullptr;
    m_entries.push_front(Entry{m_scratchKey, std::move(shaped)});
    Entry& entry = m_entries.front();
    // The text ends the key, which stays where it is as long as the entry.
    if (!entry.shaped.m_layout) entry.shaped.m_text = std::string_view(entry.key).substr(entry.key.size() - request.text.size());
    m_index.emplace(entry.key, m_entries.begin());
    while (m_entries.size() > kCapacity) {
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
    return &entry.shaped;
}

}  // namespace gfx
