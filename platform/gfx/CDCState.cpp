#include "platform/gfx/CDCState.h"

using namespace gfx::dc;

void CDC::State::ResetSelections() {
    const StartSelections& start = DcStartSelections();
    a.font.Set(start.font, start.fontData);
    a.pen.Set(start.pen, start.penData);
    a.brush.Set(start.brush, start.brushData);
}

bool CDC::State::SetTarget(cairo_surface_t* surface) {
    clipApplied = false;
    cr.reset();
    target.reset();
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    target = gfx::RefSurface(surface);
    return true;
}

bool CDC::State::TargetBitmap() {
    if (!a.bitmap.data || !a.bitmap.data->Surface()) return false;
    origin = POINT{};
    system = {RECT{0, 0, a.bitmap.data->Width(), a.bitmap.data->Height()}};
    return SetTarget(a.bitmap.data->Surface());
}

cairo_t* CDC::State::Prepare() {
    if (!target) return nullptr;
    if (!cr) {
        clipApplied = false;
        cr.reset(cairo_create(target.get()));
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        // A failed operation leaves a cairo context dead for good; start a fresh one
        // so one bad call does not silence every later one. The dead one is kept
        // until detaching, as a caller may still hold it (to restore its state).
        deadContexts.push_back(std::move(cr));
        clipApplied = false;
        cr.reset(cairo_create(target.get()));
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    }
    cairo_identity_matrix(cr.get());
    // Setting a clip costs more than most primitives: it is set again only when it
    // changed, or when a caller of GetCairoContext may have changed it.
    if (!ClipUnchanged()) {
        cairo_reset_clip(cr.get());
        cairo_new_path(cr.get());
        appliedClip.clear();
        ForEachVisibleRect([&](const RECT& r) {
            AddRect(cr.get(), r);
            appliedClip.push_back(r);
        });
        cairo_clip(cr.get());
        clipApplied = true;
    }
    cairo_new_path(cr.get());
    cairo_translate(cr.get(), origin.x, origin.y);
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(cr.get(), 1.0);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(cr.get(), nullptr, 0, 0);
    return cr.get();
}

bool CDC::State::ClipUnchanged() const {
    if (!clipApplied) return false;
    std::size_t n = 0;
    bool same = true;
    RECT box{};
    ForEachVisibleRect([&](const RECT& r) {
        same = same && n < appliedClip.size() && EqualRect(&r, &appliedClip[n]);
        UnionRect(&box, &box, &r);
        ++n;
    });
    if (!same || n != appliedClip.size()) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr.get(), &x1, &y1, &x2, &y2);
    return x1 == box.left && y1 == box.top && x2 == box.right && y2 == box.bottom;
}

bool CDC::State::FastFill(const RECT& r, COLORREF color) {
    cairo_surface_t* surface = target.get();
    if (!IsDirectSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    RECT dest = r;
    OffsetRect(&dest, origin.x, origin.y);
    const RECT bounds{0, 0, sw, sh};
    if (!IntersectRect(&dest, &dest, &bounds)) return true;
    const std::uint32_t pixel = 0xFF000000u | PixelRgb(color);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    ForEachVisibleRect([&](const RECT& visible) {
        RECT part;
        if (!IntersectRect(&part, &dest, &visible)) return;
        FillPixels(data, stride, part, pixel);
        cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left,
                                           part.bottom - part.top);
    });
    return true;
}

bool CDC::State::DirectPair(cairo_surface_t* from) const {
    cairo_surface_t* surface = target.get();
    return IsDirectSurface(surface) && IsDirectSurface(from) && surface != from &&
           cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && cairo_surface_status(from) == CAIRO_STATUS_SUCCESS;
}

bool CDC::State::CopyArea(const RECT& dest, cairo_surface_t* from, RECT& area) {
    cairo_surface_t* surface = target.get();
    area = dest;
    OffsetRect(&area, origin.x, origin.y);
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    if (!IntersectRect(&area, &area, &bounds)) return false;
    cairo_surface_flush(from);
    cairo_surface_flush(surface);
    return true;
}

bool CDC::State::DirectCopy(const RECT& dest, cairo_surface_t* from, POINT shift) {
    cairo_surface_t* surface = target.get();
    if (!DirectPair(from)) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const cairo_format_t sourceFormat = cairo_image_surface_get_format(from);
    const bool opaque = sourceFormat == CAIRO_FORMAT_RGB24 && format == CAIRO_FORMAT_ARGB32;
    if (format != sourceFormat && !opaque) return false;
    RECT d{};
    if (!CopyArea(dest, from, d)) return true;
    const Planes p = PlanesOf(from);
    // Surface pixel (x, y) of the target takes `from`'s pixel (x - sx, y - sy).
    const long long sx = static_cast<long long>(shift.x) + origin.x, sy = static_cast<long long>(shift.y) + origin.y;
    ForEachVisibleRect([&](const RECT& visible) {
        RECT part;
        if (!IntersectRect(&part, &d, &visible)) return;
        const int w = part.right - part.left;
        for (LONG y = part.top; y < part.bottom; ++y) {
            auto* to = reinterpret_cast<std::uint32_t*>(p.data + static_cast<std::ptrdiff_t>(y) * p.stride) + part.left;
            const auto* in = reinterpret_cast<const std::uint32_t*>(p.source + static_cast<std::ptrdiff_t>(y - sy) * p.sourceStride) +
                             (part.left - sx);
            if (opaque)
                MakeOpaqueCopy(to, in, w);
            else
                std::memcpy(to, in, static_cast<std::size_t>(w) * 4);
        }
        cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, w, part.bottom - part.top);
    });
    return true;
}

bool CDC::State::DirectFocusRect(const RECT& r) {
    cairo_surface_t* surface = target.get();
    if (!cr || !IsDirectSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    // The same four edges as cairo's path, none overlapping another.
    RECT edges[4];
    int count = 0;
    edges[count++] = RECT{r.left, r.top, r.right, r.top + 1};
    if (r.bottom - 1 > r.top) edges[count++] = RECT{r.left, r.bottom - 1, r.right, r.bottom};
    if (r.bottom - r.top > 2) {
        edges[count++] = RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1};
        if (r.right - 1 > r.left) edges[count++] = RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1};
    }
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Calls `f(pixel, dot)` for each pixel of the edges (clip applied); dots are inverted.
    const auto forEachPixel = [&](auto&& f) {
        for (int i = 0; i < count; ++i) {
            RECT e = edges[i];
            OffsetRect(&e, origin.x, origin.y);
            if (!IntersectRect(&e, &e, &bounds)) continue;
            ForEachVisibleRect([&](const RECT& visible) {
                RECT part;
                if (!IntersectRect(&part, &e, &visible)) return;
                for (LONG y = part.top; y < part.bottom; ++y) {
                    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                    // Pixel (x, y) is a dot where (x - origin.x) + (y - origin.y) is even.
                    bool dot = ((part.left - origin.x + y - origin.y) & 1) == 0;
                    for (LONG x = part.left; x < part.right; ++x, dot = !dot) f(row[x], dot);
                }
            });
        }
    };
    if (alpha) {
        bool opaque = true;
        forEachPixel([&](std::uint32_t& px, bool dot) { opaque = opaque && (!dot || (px >> 24) == 0xFF); });
        if (!opaque) return false;
        forEachPixel([](std::uint32_t& px, bool dot) {
            if (dot) px ^= 0x00FFFFFFu;
        });
    } else {
        forEachPixel([](std::uint32_t& px, bool dot) { px = (dot ? ~px : px) & 0x00FFFFFFu; });
    }
    for (int i = 0; i < count; ++i) {
        RECT e = edges[i];
        OffsetRect(&e, origin.x, origin.y);
        if (IntersectRect(&e, &e, &bounds))
            cairo_surface_mark_dirty_rectangle(surface, e.left, e.top, e.right - e.left, e.bottom - e.top);
    }
    return true;
}

bool CDC::State::DirectKeyedCopy(const RECT& dest, cairo_surface_t* from, POINT fromOrigin, const RECT& src,
                     const COLORREF* key) {
    cairo_surface_t* surface = target.get();
    if (!cr || !DirectPair(from)) return false;
    // Far-off rectangles and too large copies keep cairo's way and its result.
    const RECT saneDest = Sane(dest), saneSrc = Sane(src);
    if (Width(dest) != Width(src) || Height(dest) != Height(src) || !EqualRect(&dest, &saneDest) ||
        !EqualRect(&src, &saneSrc) || !gfx::BitmapData::SizeAllowed(ClampToInt(Width(src)), ClampToInt(Height(src))))
        return false;
    RECT d{};
    if (!CopyArea(dest, from, d)) return true;
    const Planes p = PlanesOf(from);
    const int sw = cairo_image_surface_get_width(from), sh = cairo_image_surface_get_height(from);
    const bool alpha = cairo_image_surface_get_format(from) == CAIRO_FORMAT_ARGB32;
    const std::uint32_t keyRgb = key ? PixelRgb(*key) : 0;
    // Target surface pixel (x, y) takes `from`'s pixel (x - sx, y - sy).
    const long long sx = static_cast<long long>(dest.left) + origin.x - src.left - fromOrigin.x;
    const long long sy = static_cast<long long>(dest.top) + origin.y - src.top - fromOrigin.y;
    ForEachVisibleRect([&](const RECT& visible) {
        RECT part;
        if (!IntersectRect(&part, &d, &visible)) return;
        for (LONG y = part.top; y < part.bottom; ++y) {
            const long long fy = y - sy;
            if (fy < 0 || fy >= sh) continue;
            auto* to = reinterpret_cast<std::uint32_t*>(p.data + static_cast<std::ptrdiff_t>(y) * p.stride);
            const auto* in = reinterpret_cast<const std::uint32_t*>(p.source + static_cast<std::ptrdiff_t>(fy) * p.sourceStride);
            for (LONG x = part.left; x < part.right; ++x) {
                const long long fx = x - sx;
                if (fx < 0 || fx >= sw) continue;
                const std::uint32_t rgb = ToOpaqueRgb(in[fx], alpha);
                if (!key || rgb != keyRgb) to[x] = 0xFF000000u | rgb;
            }
        }
        cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left,
                                           part.bottom - part.top);
    });
    return true;
}

bool CDC::State::SingleVisiblePart(const RECT& box, RECT& out) const {
    RECT b = box;
    OffsetRect(&b, origin.x, origin.y);
    int parts = 0;
    ForEachVisibleRect([&](const RECT& visible) {
        RECT common;
        if (IntersectRect(&common, &b, &visible) && ++parts == 1) out = common;
    });
    return parts == 1;
}

bool CDC::State::Visible(int sx, int sy) const {
    const POINT p{sx, sy};
    const bool inSystem = std::any_of(system.begin(), system.end(),
                                      [&](const RECT& r) { return PtInRect(&r, p) != FALSE; });
    if (!inSystem) return false;
    const POINT dc{sx - origin.x, sy - origin.y};
    return (!a.hasMeta || PtInRect(&a.meta, dc)) && (!a.hasUserClip || PtInRect(&a.userClip, dc));
}

bool CDC::State::SetBrushSource(cairo_t* c, const gfx::BrushData* brush) const {
    if (!brush || brush->style == BS_NULL) return false;
    if (brush->style == BS_SOLID) {
        SetSource(c, brush->color);
        return true;
    }
    if (!brush->pattern) return false;
    gfx::SurfacePtr tile = brush->pattern->Render(a.textColor, a.bkColor);
    if (!tile) return false;
    const gfx::PatternPtr pattern(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -a.brushOrg.x, -a.brushOrg.y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_set_source(c, pattern.get());
    return true;
}
