/*
 * Turns glyphs into 8-bit coverage masks and caches them by scaled font and glyph index. A lookup
 * that misses renders the glyph white on black through Cairo onto a reused scratch surface,
 * measures the shaded pixels and copies them out cropped, with offsets from the glyph origin.
 * Failed renders are cached too, so a glyph that cannot be a plain mask is not tried again.
 * Clearing the cache invalidates the mask pointers already handed out, so room is made before a
 * run of lookups, not between them.
 */
#include "platform/gfx/GlyphMasks.h"

#include "platform/gfx/CairoPtr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace gfx {

std::size_t GlyphMasks::KeyHash::operator()(const Key& k) const {
    // The multiplier spreads neighbouring glyph indices across the high bits before they are mixed
    // with the font's address.
    return std::hash<const void*>()(k.font) ^ (std::hash<unsigned long>()(k.glyph) * 0x9e3779b97f4a7c15ull);
}

GlyphMasks& GlyphMasks::Instance() {
    // Never destroyed: labels may still be drawn while other statics go.
    static auto* masks = new GlyphMasks();
    return *masks;
}

GlyphMasks::~GlyphMasks() {
    Clear();
    for (cairo_scaled_font_t* font : m_fonts) cairo_scaled_font_destroy(font);
}

// Returns false as soon as a pixel's channels differ, as with colour glyphs or subpixel
// antialiasing, since one byte could not hold it. A blank area returns true with an empty
// rectangle.
bool GlyphMasks::CoverageBounds(const unsigned char* data, int stride, int width, int height, RECT& used) {
    used = RECT{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // The top byte of an RGB24 pixel is unused, so it must not count as ink.
            const std::uint32_t p = row[x] & 0xFFFFFFu;
            if (!p) continue;
            if (((p >> 16) & 0xFF) != (p & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF)) return false;
            used.left = std::min<LONG>(used.left, x);
            used.right = std::max<LONG>(used.right, x + 1);
            used.top = std::min<LONG>(used.top, y);
            used.bottom = y + 1;
        }
    }
    if (used.right <= used.left) used = RECT{};
    return true;
}

void GlyphMasks::Clear() { m_masks.clear(); }

void GlyphMasks::KeepFont(cairo_scaled_font_t* font) {
    if (!font || font == m_lastKept) return;
    m_lastKept = font;
    // The reference keeps the font's address from being reused by another font, which would then
    // match the old font's keys. Clear leaves these references in place.
    if (std::find(m_fonts.begin(), m_fonts.end(), font) == m_fonts.end()) m_fonts.push_back(cairo_scaled_font_reference(font));
}

void GlyphMasks::MakeRoom(std::size_t glyphs) {
    // Everything goes at once; Find itself does not check the limit.
    if (m_masks.size() + glyphs > kMaxGlyphs) Clear();
}

const GlyphMasks::Mask* GlyphMasks::Find(cairo_scaled_font_t* font, unsigned long glyph) {
    if (!font) return nullptr;
    const Key key{font, glyph};
    auto it = m_masks.find(key);
    if (it == m_masks.end()) {
        KeepFont(font);
        it = m_masks.emplace(key, Render(font, glyph)).first;
    }
    // Null means there is no usable mask, whereas a blank glyph yields a mask without bytes.
    return it->second.usable ? &it->second.mask : nullptr;
}

GlyphMasks::Entry GlyphMasks::Render(cairo_scaled_font_t* font, unsigned long glyph) {
    Entry entry;
    cairo_glyph_t placed{glyph, 0, 0};
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(font, &placed, 1, &extents);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS || !std::isfinite(extents.x_bearing) ||
        !std::isfinite(extents.y_bearing) || !std::isfinite(extents.width) || !std::isfinite(extents.height))
        return entry;
    // A glyph without extents (a space) is still rendered, in case it shows anything.
    extents.width = std::max(extents.width, 0.0);
    extents.height = std::max(extents.height, 0.0);
    // Antialiasing and hinting may shade a pixel or two beyond the outline's extents; a mask
    // that reaches the margin's edge is not trusted.
    constexpr int kPad = 4;
    // Whole-pixel bounds: a bearing of 0.6 and a width of 7.2 give left -4 and right 12, so 16
    // pixels across.
    const double left = std::floor(extents.x_bearing) - kPad, top = std::floor(extents.y_bearing) - kPad;
    const double right = std::ceil(extents.x_bearing + extents.width) + kPad;
    const double bottom = std::ceil(extents.y_bearing + extents.height) + kPad;
    if (right - left > 1024 || bottom - top > 1024) return entry;
    const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
    // White through the glyph onto black leaves its coverage in every channel. One surface
    // and context serve every glyph, cleared where the glyph goes.
    if (!m_scratch || w > cairo_image_surface_get_width(m_scratch.get()) || h > cairo_image_surface_get_height(m_scratch.get())) {
        // Each side only grows, so alternating wide and tall glyphs do not keep reallocating the
        // surface.
        const int sw = std::max(w, m_scratch ? cairo_image_surface_get_width(m_scratch.get()) : 64);
        const int sh = std::max(h, m_scratch ? cairo_image_surface_get_height(m_scratch.get()) : 64);
        m_scratchContext.reset();
        m_scratch.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh));
        if (cairo_surface_status(m_scratch.get()) != CAIRO_STATUS_SUCCESS) {
            m_scratch.reset();
            return entry;
        }
        m_scratchContext.reset(cairo_create(m_scratch.get()));
        cairo_set_source_rgb(m_scratchContext.get(), 1, 1, 1);
        // A new context has no font set, so the next comparison must fail.
        m_scratchFont = nullptr;
    }
    // Cairo must finish its drawing before the pixels are touched directly, and be told afterwards
    // what changed.
    cairo_surface_flush(m_scratch.get());
    unsigned char* data = cairo_image_surface_get_data(m_scratch.get());
    const int stride = cairo_image_surface_get_stride(m_scratch.get());
    for (int y = 0; y < h; ++y) std::memset(data + static_cast<std::ptrdiff_t>(y) * stride, 0, static_cast<std::size_t>(w) * 4);
    cairo_surface_mark_dirty_rectangle(m_scratch.get(), 0, 0, w, h);
    cairo_t* cr = m_scratchContext.get();
    if (font != m_scratchFont) {
        cairo_set_scaled_font(cr, font);
        m_scratchFont = font;
    }
    // Shifts the origin by whole pixels, so the padded box starts at pixel 0.
    placed.x = -left;
    placed.y = -top;
    cairo_show_glyphs(cr, &placed, 1);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        // A failed context takes no more drawing: the next glyph starts afresh.
        m_scratchContext.reset();
        m_scratch.reset();
        return entry;
    }
    cairo_surface_flush(m_scratch.get());
    RECT used{};
    if (!CoverageBounds(data, stride, w, h, used)) return entry;
    // Set before the blank test, so a space counts as a success.
    entry.usable = true;
    if (IsRectEmpty(&used)) return entry;
    // Ink on the border may have been cut off.
    if (used.left == 0 || used.top == 0 || used.right == w || used.bottom == h) {
        entry.usable = false;
        return entry;
    }
    Mask& mask = entry.mask;
    mask.left = used.left + static_cast<int>(left);
    mask.top = used.top + static_cast<int>(top);
    mask.width = used.right - used.left;
    mask.height = used.bottom - used.top;
    // Cairo keeps the box in 24.8 fixed point, rounded to the nearest step.
    const auto fixed = [](double v) { return std::nearbyint(v * 256.0); };
    // With a bearing of 0.6 the box starts at step 154, so a mask starting at pixel 0 lies partly
    // outside.
    mask.insideBox = extents.width > 0 && extents.height > 0 && mask.left * 256.0 >= fixed(extents.x_bearing) &&
                     (mask.left + mask.width) * 256.0 <= fixed(extents.x_bearing + extents.width) &&
                     mask.top * 256.0 >= fixed(extents.y_bearing) &&
                     (mask.top + mask.height) * 256.0 <= fixed(extents.y_bearing + extents.height);
    mask.bytes.resize(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(used.top + y) * stride) + used.left;
        std::uint8_t* out = mask.bytes.data() + static_cast<std::size_t>(y) * mask.width;
        // Any channel would do, since CoverageBounds found them equal.
        for (int x = 0; x < mask.width; ++x) out[x] = static_cast<std::uint8_t>(row[x] & 0xFF);
    }
    return entry;
}

} // namespace gfx
