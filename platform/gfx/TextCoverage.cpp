#include "platform/gfx/TextCoverage.h"

#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/GlyphMasks.h"

#include <pango/pangocairo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

// a * b / 255, rounded, as pixman multiplies 8-bit channels.
inline std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

bool Whole(int pangoUnits) { return pangoUnits % PANGO_SCALE == 0; }

#if defined(__SSE2__)
// a * b / 255 rounded, for 16-bit lanes holding 8-bit values: the same as Multiply.
inline __m128i MultiplyLanes(__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// The OVER of `source` (the colour's bytes, alpha 255, as two pixels' 16-bit lanes) through
// the four coverages in `masks` (one byte each) onto the four pixels at `pixels`.
inline void BlendFour(std::uint32_t* pixels, std::uint32_t masks, __m128i source) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i m = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(masks)), zero);
    const __m128i pairs = _mm_unpacklo_epi16(m, m);
    const __m128i low = _mm_unpacklo_epi32(pairs, pairs), high = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i outLow = _mm_add_epi16(MultiplyLanes(source, low),
                                         MultiplyLanes(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, low)));
    const __m128i outHigh = _mm_add_epi16(MultiplyLanes(source, high),
                                          MultiplyLanes(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, high)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(outLow, outHigh));
}
#endif

// One line of glyphs only, each at a whole-pixel place, with nothing drawn besides them.
bool OnlyGlyphs(PangoLayout* layout) {
    if (pango_layout_get_line_count(layout) != 1 || !Whole(pango_layout_get_baseline(layout))) return false;
    if (PangoAttrList* attrs = pango_layout_get_attributes(layout)) {
        GSList* list = pango_attr_list_get_attributes(attrs);
        const bool any = list != nullptr;
        g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
        if (any) return false;
    }
    // A set width with centred or right alignment moves the line by a share of a pixel.
    if (pango_layout_get_width(layout) != -1 && pango_layout_get_alignment(layout) != PANGO_ALIGN_LEFT) return false;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    for (GSList* runs = line ? line->runs : nullptr; runs; runs = runs->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(runs->data);
        // The ellipsis comes with a fallback setting; any other attribute may draw.
        for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next)
            if (static_cast<const PangoAttribute*>(a->data)->klass->type != PANGO_ATTR_FALLBACK) return false;
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = glyphs->glyphs[i];
            if ((g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || !Whole(g.geometry.width) || !Whole(g.geometry.x_offset) ||
                !Whole(g.geometry.y_offset))
                return false;
        }
    }
    return true;
}

// A renderer that draws nothing: it notes where Pango has cairo put each glyph, the arithmetic
// of Pango's cairo renderer, and whether anything but plain glyphs would be drawn (an
// underline, a box for a missing glyph, a shape, a colour of an attribute's, a glyph between
// two pixels).
struct GlyphCollector {
    PangoRenderer parent;
    std::vector<TextCoverage::Glyph>* placed;
    int runs;
    bool unfit;
};
struct GlyphCollectorClass {
    PangoRendererClass parent;
};

void CollectGlyphs(PangoRenderer* renderer, PangoFont* font, PangoGlyphString* glyphs, int x, int y) {
    auto* self = reinterpret_cast<GlyphCollector*>(renderer);
    if (self->unfit) return;
    if (pango_renderer_get_color(renderer, PANGO_RENDER_PART_FOREGROUND) ||
        pango_renderer_get_alpha(renderer, PANGO_RENDER_PART_FOREGROUND) || !font || !PANGO_IS_CAIRO_FONT(font)) {
        self->unfit = true;
        return;
    }
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        self->unfit = true;
        return;
    }
    GlyphMasks::Instance().KeepFont(scaled);
    int advance = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& g = glyphs->glyphs[i];
        if (g.glyph != PANGO_GLYPH_EMPTY) {
            const int gx = x + advance + g.geometry.x_offset, gy = y + g.geometry.y_offset;
            if ((g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || !Whole(gx) || !Whole(gy)) {
                self->unfit = true;
                return;
            }
            self->placed->push_back(TextCoverage::Glyph{scaled, g.glyph, gx / PANGO_SCALE, gy / PANGO_SCALE, self->runs});
        }
        advance += g.geometry.width;
    }
    ++self->runs;
}

void MarkUnfit(PangoRenderer* renderer) { reinterpret_cast<GlyphCollector*>(renderer)->unfit = true; }

void CollectorClassInit(gpointer klass, gpointer) {
    auto* c = static_cast<PangoRendererClass*>(klass);
    c->draw_glyphs = CollectGlyphs;
    c->draw_rectangle = [](PangoRenderer* r, PangoRenderPart, int, int, int, int) { MarkUnfit(r); };
    c->draw_error_underline = [](PangoRenderer* r, int, int, int, int) { MarkUnfit(r); };
    c->draw_shape = [](PangoRenderer* r, PangoAttrShape*, int, int) { MarkUnfit(r); };
    c->draw_trapezoid = [](PangoRenderer* r, PangoRenderPart, double, double, double, double, double, double) { MarkUnfit(r); };
    c->draw_glyph = [](PangoRenderer* r, PangoFont*, PangoGlyph, double, double) { MarkUnfit(r); };
}

PangoRenderer* Collector() {
    static PangoRenderer* collector = [] {
        const GType type = g_type_register_static_simple(PANGO_TYPE_RENDERER, "PelmoraGlyphCollector", sizeof(GlyphCollectorClass),
                                                         CollectorClassInit, sizeof(GlyphCollector), nullptr, GTypeFlags{});
        return static_cast<PangoRenderer*>(g_object_new(type, nullptr));
    }();
    return collector;
}

} // namespace

bool TextCoverage::GlyphsOf(PangoLayout* layout, std::vector<Glyph>& glyphs) {
    glyphs.clear();
    if (!layout) return false;
    auto* collector = reinterpret_cast<GlyphCollector*>(Collector());
    collector->placed = &glyphs;
    collector->runs = 0;
    collector->unfit = false;
    pango_renderer_draw_layout(&collector->parent, layout, 0, 0);
    collector->placed = nullptr;
    if (collector->unfit || collector->runs > INT16_MAX) glyphs.clear();
    return !glyphs.empty();
}

std::unique_ptr<TextCoverage> TextCoverage::FromGlyphs(const std::vector<Glyph>& placed) {
    struct Found {
        const GlyphMasks::Mask* mask;
        int x;
        int y;
        int run;
    };
    static std::vector<Found> found;
    static std::vector<int> runsInside; // per run: 1 when all its glyphs' masks lie inside their boxes
    static std::vector<std::int16_t> owner;  // per pixel: the run that covered it first
    found.clear();
    if (placed.empty()) return nullptr;
    const int runs = placed.back().run + 1;
    runsInside.assign(static_cast<std::size_t>(runs), 1);
    GlyphMasks& masks = GlyphMasks::Instance();
    masks.MakeRoom(placed.size());
    RECT used{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Glyph& g : placed) {
        const GlyphMasks::Mask* mask = masks.Find(g.font, g.index);
        if (!mask) return nullptr;
        if (mask->bytes.empty()) continue;
        if (!mask->insideBox) runsInside[static_cast<std::size_t>(g.run)] = 0;
        const int left = g.x + mask->left, top = g.y + mask->top;
        used.left = std::min<LONG>(used.left, left);
        used.top = std::min<LONG>(used.top, top);
        used.right = std::max<LONG>(used.right, left + mask->width);
        used.bottom = std::max<LONG>(used.bottom, top + mask->height);
        found.push_back(Found{mask, left, top, g.run});
    }
    if (found.empty() || used.right - used.left > 4096 || used.bottom - used.top > 1024) return nullptr;
    std::unique_ptr<TextCoverage> coverage(new TextCoverage());
    coverage->m_offset = POINT{used.left, used.top};
    coverage->m_width = used.right - used.left;
    coverage->m_height = used.bottom - used.top;
    const std::size_t pixels = static_cast<std::size_t>(coverage->m_width) * coverage->m_height;
    coverage->m_mask.assign(pixels, 0);
    const auto rowOf = [&](const Found& f, int y) {
        return static_cast<std::size_t>(f.y - used.top + y) * coverage->m_width + (f.x - used.left);
    };
    // Cairo adds up the glyphs of one drawing that touch a pixel only when their boxes overlap,
    // which masks inside their boxes guarantee; what two drawings put on one pixel it
    // composites twice, which no single coverage matches.
    const bool oneDrawing = runs == 1 && runsInside[0];
    if (oneDrawing) {
        for (const Found& f : found) {
            const GlyphMasks::Mask& mask = *f.mask;
            for (int y = 0; y < mask.height; ++y) {
                const std::uint8_t* from = mask.bytes.data() + static_cast<std::size_t>(y) * mask.width;
                std::uint8_t* to = coverage->m_mask.data() + rowOf(f, y);
                for (int x = 0; x < mask.width; ++x) to[x] = static_cast<std::uint8_t>(std::min(255, to[x] + from[x]));
            }
        }
        return coverage;
    }
    owner.assign(pixels, -1);
    for (const Found& f : found) {
        const GlyphMasks::Mask& mask = *f.mask;
        const auto run = static_cast<std::int16_t>(f.run);
        for (int y = 0; y < mask.height; ++y) {
            const std::uint8_t* from = mask.bytes.data() + static_cast<std::size_t>(y) * mask.width;
            std::uint8_t* to = coverage->m_mask.data() + rowOf(f, y);
            std::int16_t* by = owner.data() + rowOf(f, y);
            for (int x = 0; x < mask.width; ++x) {
                if (!from[x]) continue;
                if (to[x]) {
                    if (by[x] != run || !runsInside[static_cast<std::size_t>(f.run)]) return nullptr;
                    to[x] = static_cast<std::uint8_t>(std::min(255, to[x] + from[x]));
                    continue;
                }
                to[x] = from[x];
                by[x] = run;
            }
        }
    }
    return coverage;
}

std::unique_ptr<TextCoverage> TextCoverage::Make(PangoLayout* layout, const PangoRectangle& ink) {
    if (!layout || ink.width <= 0 || ink.height <= 0 || !OnlyGlyphs(layout)) return nullptr;
    // Antialiasing may shade a pixel or two beyond the ink rectangle.
    constexpr int kPad = 3;
    const int w = ink.width + 2 * kPad, h = ink.height + 2 * kPad;
    if (w > 4096 || h > 1024) return nullptr;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    {
        ContextPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_move_to(cr.get(), kPad - ink.x, kPad - ink.y);
        pango_cairo_show_layout(cr.get(), layout);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // A grey that is not the same in all three channels is a colour glyph, which is no coverage.
    RECT used{};
    if (!GlyphMasks::CoverageBounds(data, stride, w, h, used)) return nullptr;
    std::unique_ptr<TextCoverage> coverage(new TextCoverage());
    if (IsRectEmpty(&used)) return coverage; // glyphs that cover nothing, such as spaces
    coverage->m_offset = POINT{used.left - kPad + ink.x, used.top - kPad + ink.y};
    coverage->m_width = used.right - used.left;
    coverage->m_height = used.bottom - used.top;
    coverage->m_mask.resize(static_cast<std::size_t>(coverage->m_width) * coverage->m_height);
    for (int y = 0; y < coverage->m_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(used.top + y) * stride) + used.left;
        std::uint8_t* out = coverage->m_mask.data() + static_cast<std::size_t>(y) * coverage->m_width;
        for (int x = 0; x < coverage->m_width; ++x) out[x] = static_cast<std::uint8_t>(row[x] & 0xFF);
    }
    return coverage;
}

RECT TextCoverage::Bounds(POINT origin) const {
    const LONG left = origin.x + m_offset.x, top = origin.y + m_offset.y;
    return RECT{left, top, left + m_width, top + m_height};
}

void TextCoverage::Draw(unsigned char* data, int stride, POINT origin, const RECT& clip, COLORREF color) const {
    const RECT bounds = Bounds(origin);
    RECT part{};
    if (!IntersectRect(&part, &bounds, &clip)) return;
    const std::uint32_t red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
#if defined(__SSE2__)
    const __m128i source = _mm_set_epi16(255, static_cast<short>(red), static_cast<short>(green), static_cast<short>(blue), 255,
                                         static_cast<short>(red), static_cast<short>(green), static_cast<short>(blue));
#endif
    // OVER of the colour through coverage m, channel by channel; exact for every m, 0 and 255
    // included, so the loop needs no branch.
    const auto blend = [&](std::uint32_t& pixel, std::uint32_t m) {
        const std::uint32_t d = pixel, rest = 255 - m;
        const std::uint32_t a = m + Multiply(d >> 24, rest);
        const std::uint32_t r = Multiply(red, m) + Multiply((d >> 16) & 0xFF, rest);
        const std::uint32_t g = Multiply(green, m) + Multiply((d >> 8) & 0xFF, rest);
        const std::uint32_t b = Multiply(blue, m) + Multiply(d & 0xFF, rest);
        pixel = (a << 24) | (r << 16) | (g << 8) | b;
    };
    for (LONG y = part.top; y < part.bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* mask = m_mask.data() + static_cast<std::size_t>(y - bounds.top) * m_width - bounds.left;
        LONG x = part.left;
#if defined(__SSE2__)
        // Four pixels at a time, the channels as 16-bit lanes (SSE2, which every x86-64 has),
        // with the same arithmetic; bare runs, most of a label's box, are skipped.
        for (; x + 4 <= part.right; x += 4) {
            std::uint32_t four;
            std::memcpy(&four, mask + x, sizeof four);
            if (!four) continue;
            BlendFour(row + x, four, source);
        }
#endif
        for (; x < part.right; ++x) blend(row[x], mask[x]);
    }
}

} // namespace gfx
