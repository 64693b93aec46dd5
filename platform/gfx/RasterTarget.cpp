#include "platform/gfx/RasterTarget.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <utility>

namespace gfx {

namespace {

void SetSource(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

LONG ClampToLong(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Writes `pixel` into every pixel of `part` (device pixels, inside the surface). Rows go through
// wmemset (32-bit units here), which the C library runs with the widest stores the processor
// has; a column or a narrow strip, one row a few pixels wide, is cheaper stored directly.
void FillPixels(unsigned char* data, int stride, const RECT& part, std::uint32_t pixel) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    const int w = part.right - part.left;
    unsigned char* row = data + static_cast<std::ptrdiff_t>(part.top) * stride + static_cast<std::ptrdiff_t>(part.left) * 4;
    if (w == 1) {
        // A column, such as a border's side: one store a row.
        for (LONG y = part.top; y < part.bottom; ++y, row += stride) *reinterpret_cast<std::uint32_t*>(row) = pixel;
        return;
    }
    for (LONG y = part.top; y < part.bottom; ++y, row += stride) {
        auto* px = reinterpret_cast<std::uint32_t*>(row);
        if (w < 8)
            std::fill_n(px, w, pixel);
        else
            wmemset(reinterpret_cast<wchar_t*>(px), static_cast<wchar_t>(pixel), static_cast<std::size_t>(w));
    }
}

long long Edge(double v, double scale) { return RasterTarget::Edge(v, scale); }

// The device edge of a mirrored surface coordinate `v`, where the mirror is the reflection of the
// snapped unmirrored edges: ceil(v * scale - 1/2), ties going down (against Edge's up). The
// mirrored coordinate comes through a fractional axis, so a tie is recognised within a margin.
long long MirroredEdge(double v, double scale) {
    return static_cast<long long>(std::ceil(v * scale - RasterTarget::kMirrorNudge - 0.5 - 1e-6));
}

// The logical line k in [first, last] whose device span [Edge(k), Edge(k + 1)) holds device
// position `pos`; the last line also holds whatever lies past its span.
long long LineAt(long long pos, long long first, long long last, double scale) {
    if (scale == 1.0) return std::clamp(pos, first, last);
    long long k = static_cast<long long>(std::floor((static_cast<double>(pos) + 0.5) / scale));
    while (k > first && Edge(static_cast<double>(k), scale) > pos) --k;
    while (k < last && Edge(static_cast<double>(k + 1), scale) <= pos) ++k;
    return std::clamp(k, first, last);
}

}  // namespace

// --- Target ---


bool RasterTarget::IsPixelSurface(cairo_surface_t* s) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t f = cairo_image_surface_get_format(s);
    return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}

double RasterTarget::DirectScale() const {
    Pixels pixels;
    return TargetPixels(pixels) ? pixels.scale : 0.0;
}

bool RasterTarget::SetTarget(cairo_surface_t* surface) {
    m_clipApplied = false;
    m_cr.reset();
    m_target.reset();
    m_direct = false;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    m_target = RefSurface(surface);
    m_direct = PixelsOf(surface, m_pixels);
    return true;
}

void RasterTarget::Reset() {
    m_mirrored = false;
    m_mirrorWidth = 0;
    m_target.reset();
    m_direct = false;
    m_cr.reset();
    m_deadContexts.clear();
    origin = POINT{};
    system.clear();
    m_appliedClip.clear();
    m_clipApplied = false;
}

bool RasterTarget::Small(std::size_t room) const {
    return system.capacity() <= room && m_appliedClip.capacity() <= room && m_deadContexts.capacity() <= room;
}

bool RasterTarget::PixelsOf(cairo_surface_t* surface, Pixels& out) {
    if (!IsPixelSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    double x = 1.0, y = 1.0, dx = 0.0, dy = 0.0;
    cairo_surface_get_device_scale(surface, &x, &y);
    cairo_surface_get_device_offset(surface, &dx, &dy);
    // Scales below 1 would give lines no device pixel; they are left to cairo.
    if (x != y || dx != 0.0 || dy != 0.0 || !(x >= 1.0 && x <= 16.0)) return false;
    out.data = cairo_image_surface_get_data(surface);
    if (!out.data) return false;
    out.stride = cairo_image_surface_get_stride(surface);
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    out.scale = x;
    out.alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    return true;
}

// --- The snapping rule ---

void RasterTarget::DeviceSpan(double start, double end, double scale, long long& from, long long& to, bool line) {
    if (end < start) std::swap(start, end);
    from = Edge(start, scale);
    if (line && end - start == 1.0)
        to = from + static_cast<long long>(std::ceil(scale - 1e-9));
    else
        to = Edge(end, scale);
    // Never thinner than a device pixel where it had any width.
    if (to == from && end > start) ++to;
}

RECT RasterTarget::DeviceRect(const RECT& r, double scale, bool line) {
    if (scale == 1.0) return r;
    long long l = 0, t = 0, rr = 0, b = 0;
    DeviceSpan(r.left, r.right, scale, l, rr, line);
    DeviceSpan(r.top, r.bottom, scale, t, b, line);
    if (r.right <= r.left) rr = l;
    if (r.bottom <= r.top) b = t;
    return RECT{ClampToLong(l), ClampToLong(t), ClampToLong(rr), ClampToLong(b)};
}

void RasterTarget::AddRect(cairo_t* cr, double left, double top, double width, double height, bool line) {
    const double scale = SurfaceScale(cairo_get_target(cr));
    if (scale == std::floor(scale)) {
        cairo_rectangle(cr, left, top, width, height);
        return;
    }
    double x0 = left, y0 = top, x1 = left + width, y1 = top + height;
    // cairo's device space leaves the surface's scale out: the device pixels are `scale` times it.
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    long long dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx < 0) {
        // Mirrored: the edges reflected after snapping, a one-pixel side anchored at its
        // logical start, which is its right.
        const double start = std::min(x0, x1), end = std::max(x0, x1);
        dx1 = MirroredEdge(end, scale);
        dx0 = line && std::abs(end - start - 1.0) < 1e-6 ? dx1 - static_cast<long long>(std::ceil(scale - 1e-9))
                                                        : MirroredEdge(start, scale);
        if (dx0 == dx1 && end > start) --dx0;
    } else {
        DeviceSpan(x0, x1, scale, dx0, dx1, line);
    }
    DeviceSpan(y0, y1, scale, dy0, dy1, line);
    if (width == 0) dx1 = dx0;
    if (height == 0) dy1 = dy0;
    x0 = dx0 / scale, y0 = dy0 / scale, x1 = dx1 / scale, y1 = dy1 / scale;
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// In doubles, so rectangles spanning most of the integer range do not overflow.
void RasterTarget::AddRect(cairo_t* cr, const RECT& r) {
    AddRect(cr, r.left, r.top, static_cast<double>(r.right) - r.left, static_cast<double>(r.bottom) - r.top);
}

// --- Clip ---


bool RasterTarget::Visible(int sx, int sy) const {
    const POINT p{sx, sy};
    const bool inSystem =
        std::any_of(system.begin(), system.end(), [&](const RECT& r) { return PtInRect(&r, p) != FALSE; });
    if (!inSystem) return false;
    const POINT dc = FromSurface(p);
    return (!m_clip.hasMeta || PtInRect(&m_clip.meta, dc)) && (!m_clip.hasUser || PtInRect(&m_clip.user, dc));
}

// --- Cairo ---

// Callers bracket their drawing with save/restore; one that leaves another clip behind is
// caught by the clip's extents at the next primitive.
cairo_t* RasterTarget::Cairo() {
    // A surface in error takes no drawing; a context on it would only fail, and cairo keeps
    // what is set on a failed context (its source) for good.
    if (!m_target || cairo_surface_status(m_target.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (!m_cr) {
        m_clipApplied = false;
        m_cr.reset(cairo_create(m_target.get()));
    }
    if (cairo_status(m_cr.get()) != CAIRO_STATUS_SUCCESS) {
        // A failed operation leaves a cairo context dead for good; start a fresh one
        // so one bad call does not silence every later one. The dead one is kept
        // until detaching, as a caller may still hold it (to restore its state).
        m_deadContexts.push_back(std::move(m_cr));
        m_clipApplied = false;
        m_cr.reset(cairo_create(m_target.get()));
        if (cairo_status(m_cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    }
    cairo_t* cr = m_cr.get();
    cairo_identity_matrix(cr);
    // Setting a clip costs more than most primitives: it is set again only when it
    // changed, or when a caller of the context may have changed it.
    const double scale = SurfaceScale(m_target.get());
    if (!ClipUnchanged()) {
        cairo_reset_clip(cr);
        cairo_new_path(cr);
        m_appliedClip.clear();
        // In device pixels, as the direct writes meet them; at a whole scale that is the
        // surface rectangles themselves.
        ForEachDeviceRect(scale, [&](const RECT& d) {
            cairo_rectangle(cr, d.left / scale, d.top / scale, (static_cast<double>(d.right) - d.left) / scale,
                            (static_cast<double>(d.bottom) - d.top) / scale);
            m_appliedClip.push_back(d);
        });
        cairo_clip(cr);
        m_clipApplied = true;
    }
    cairo_new_path(cr);
    cairo_translate(cr, origin.x, origin.y);
    // Mirrored about the device axis the direct writes use.
    if (m_mirrored) {
        cairo_translate(cr, MirrorShift(scale), 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(cr, nullptr, 0, 0);
    return cr;
}

// Whether the context still has the clip this DC wants (called with the identity transform).
// Besides the rectangles last given, cairo's own extents are compared: a caller of the context
// that restored an older state brings an older clip back.
bool RasterTarget::ClipUnchanged() const {
    if (!m_clipApplied) return false;
    const double scale = SurfaceScale(m_target.get());
    std::size_t n = 0;
    bool same = true;
    RECT box{};
    ForEachDeviceRect(scale, [&](const RECT& r) {
        same = same && n < m_appliedClip.size() && EqualRect(&r, &m_appliedClip[n]);
        UnionRect(&box, &box, &r);
        ++n;
    });
    if (!same || n != m_appliedClip.size()) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_cr.get(), &x1, &y1, &x2, &y2);
    x1 = std::round(x1 * scale), y1 = std::round(y1 * scale), x2 = std::round(x2 * scale), y2 = std::round(y2 * scale);
    return x1 == box.left && y1 == box.top && x2 == box.right && y2 == box.bottom;
}

void RasterTarget::Unmirror(cairo_t* cr) const {
    if (!m_mirrored) return;
    // The mirror is its own inverse.
    cairo_translate(cr, MirrorShift(SurfaceScale(cairo_get_target(cr))), 0);
    cairo_scale(cr, -1, 1);
}

void RasterTarget::Smooth(cairo_t* cr) const {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    if (m_mirrored) cairo_translate(cr, kMirrorNudge / SurfaceScale(cairo_get_target(cr)), 0);
}

// --- Fills ---

void RasterTarget::Fill(const RECT& r, COLORREF color) {
    Pixels pixels;
    if (TargetPixels(pixels)) {
        const std::uint32_t pixel = 0xFF000000u | PixelRgb(color);
        ForEachPart(pixels, DeviceArea(r, pixels.scale),
                    [&](const RECT& part) { FillPixels(pixels.data, pixels.stride, part, pixel); });
        return;
    }
    cairo_t* cr = Cairo();
    if (!cr) return;
    SetSource(cr, color);
    AddRect(cr, r);
    cairo_fill(cr);
}

void RasterTarget::FillLines(const RECT& r, bool vertical, LineColours& colours) {
    Pixels pixels;
    const long long originPos = vertical ? origin.y : origin.x;
    if (TargetPixels(pixels)) {
        RECT area = r;
        OffsetRect(&area, origin.x, origin.y);
        const double scale = pixels.scale;
        // The logical lines (surface coordinates) and the device edge each starts at.
        const long long first = vertical ? area.top : area.left, last = (vertical ? area.bottom : area.right) - 1LL;
        // Mirrored columns are worked out where they lie unmirrored and written reflected.
        const bool reflect = m_mirrored && !vertical;
        const LONG axis = reflect ? MirrorAxis(scale) : 0;
        ForEachPart(pixels, DeviceArea(r, scale), [&](const RECT& part) {
            // The colours a stretch of logical lines at a time; a stretch of columns fits the
            // device row buffer, as every logical line has a device pixel at least.
            constexpr long kStretch = 256;
            std::uint32_t lineColours[kStretch];
            std::uint32_t deviceRow[kStretch];
            const LONG from = vertical ? part.top : reflect ? axis - part.right : part.left;
            const LONG to = vertical ? part.bottom : reflect ? axis - part.left : part.right;
            for (LONG begin = from; begin < to;) {
                const LONG end = static_cast<LONG>(std::min<long long>(to, static_cast<long long>(begin) + kStretch));
                const long long k0 = LineAt(begin, first, last, scale);
                const long long k1 = LineAt(end - 1, first, last, scale);
                colours.Get(k0 - originPos, lineColours, static_cast<long>(k1 - k0 + 1));
                // Where the line after `k` starts on the device.
                const auto nextStart = [&](long long k) {
                    if (k >= last) return std::numeric_limits<long long>::max();
                    return scale == 1.0 ? k + 1 : Edge(static_cast<double>(k + 1), scale);
                };
                long long k = k0;
                long long next = nextStart(k);
                for (LONG pos = begin; pos < end; ++pos) {
                    while (pos >= next) next = nextStart(++k);
                    const std::uint32_t pixel = 0xFF000000u | lineColours[k - k0];
                    if (vertical)
                        FillPixels(pixels.data, pixels.stride, RECT{part.left, pos, part.right, pos + 1}, pixel);
                    else
                        deviceRow[pos - begin] = pixel;
                }
                if (reflect) std::reverse(deviceRow, deviceRow + (end - begin));
                if (!vertical)
                    for (LONG y = part.top; y < part.bottom; ++y)
                        std::memcpy(pixels.Row(y) + (reflect ? axis - end : begin), deviceRow,
                                    static_cast<std::size_t>(end - begin) * sizeof deviceRow[0]);
                begin = end;
            }
        });
        return;
    }
    cairo_t* cr = Cairo();
    if (!cr) return;
    RECT box{};
    if (EffectiveClipBox(&box) == 0) return;
    box = FromSurface(box);
    // Only the rows (columns) that can show are filled, however large the rectangle.
    const long long first = vertical ? r.top : r.left;
    const long long shownFrom = std::max(first, static_cast<long long>(vertical ? box.top : box.left));
    const long long shownTo =
        std::min(static_cast<long long>(vertical ? r.bottom : r.right), static_cast<long long>(vertical ? box.bottom : box.right));
    const long long shown = shownTo - shownFrom;
    if (shown <= 0) return;
    // Usual sizes: the rows' colours as a narrow band tiled across the rectangle and filled at
    // once; a fill per row costs a whole paint several times over.
    constexpr long long kBandRows = 256;
    constexpr int kBandWidth = 32; // wide enough for the compositor's quick tiling
    if (shown <= kBandRows) {
        std::uint32_t line[kBandRows];
        colours.Get(shownFrom, line, static_cast<long>(shown));
        std::uint32_t band[kBandRows * kBandWidth];
        for (long long i = 0; i < shown; ++i) {
            if (vertical)
                std::fill_n(band + i * kBandWidth, kBandWidth, line[i]);
            else
                for (int j = 0; j < kBandWidth; ++j) band[j * shown + i] = line[i];
        }
        const int length = static_cast<int>(shown);
        const int w = vertical ? kBandWidth : length;
        const int h = vertical ? length : kBandWidth;
        SurfacePtr strip(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(band), CAIRO_FORMAT_RGB24, w,
                                                             h, cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w)));
        PatternPtr pattern(cairo_pattern_create_for_surface(strip.get()));
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        if (vertical) {
            cairo_matrix_init_translate(&m, -static_cast<double>(r.left), -static_cast<double>(shownFrom));
            cairo_rectangle(cr, r.left, static_cast<double>(shownFrom), static_cast<double>(r.right) - r.left,
                            static_cast<double>(shown));
        } else {
            cairo_matrix_init_translate(&m, -static_cast<double>(shownFrom), -static_cast<double>(r.top));
            cairo_rectangle(cr, static_cast<double>(shownFrom), r.top, static_cast<double>(shown),
                            static_cast<double>(r.bottom) - r.top);
        }
        cairo_pattern_set_matrix(pattern.get(), &m);
        cairo_set_source(cr, pattern.get());
        cairo_fill(cr);
        // The band lives on this stack frame: nothing may keep pointing at it.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_surface_finish(strip.get());
        return;
    }
    for (long long pos = shownFrom; pos < shownTo; ++pos) {
        std::uint32_t pixel = 0;
        colours.Get(pos, &pixel, 1);
        cairo_set_source_rgb(cr, (pixel >> 16) / 255.0, (pixel >> 8 & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
        if (vertical)
            cairo_rectangle(cr, r.left, static_cast<double>(pos), static_cast<double>(r.right) - r.left, 1);
        else
            cairo_rectangle(cr, static_cast<double>(pos), r.top, 1, static_cast<double>(r.bottom) - r.top);
        cairo_fill(cr);
    }
}

// --- The focus frame ---

// Written into the pixels: the dots inverted as cairo's DIFFERENCE with white does to an opaque
// pixel (and its store into a surface without alpha, which clears the unused byte). False
// (nothing done) unless the target is a pixel surface, one with alpha only when the frame's
// pixels are all opaque.
bool RasterTarget::DirectFocusDots(const RECT& r) {
    Pixels pixels;
    if (!m_cr || !TargetPixels(pixels)) return false;
    const double scale = pixels.scale;
    RECT s = r;
    OffsetRect(&s, origin.x, origin.y);
    // The four edges, none overlapping another, in device pixels; each with the logical row
    // (column) it lies on, the dots along it following the logical columns (rows).
    struct Edge4 {
        RECT device;
        bool horizontal;
        long long line;
    };
    Edge4 edges[4];
    int count = 0;
    const RECT top = DeviceRect(RECT{s.left, s.top, s.right, s.top + 1}, scale);
    edges[count++] = {top, true, s.top};
    LONG innerTop = top.bottom, innerBottom = 0;
    const bool twoRows = r.bottom - 1 > r.top;
    RECT bottom{};
    if (twoRows) {
        bottom = DeviceRect(RECT{s.left, s.bottom - 1, s.right, s.bottom}, scale);
        bottom.top = std::max(bottom.top, top.bottom);
        edges[count++] = {bottom, true, s.bottom - 1LL};
    }
    innerBottom = twoRows ? bottom.top : top.bottom;
    if (r.bottom - r.top > 2) {
        RECT left = DeviceRect(RECT{s.left, s.top + 1, s.left + 1, s.bottom - 1}, scale);
        left.top = std::max(left.top, innerTop);
        left.bottom = std::min(left.bottom, innerBottom);
        edges[count++] = {left, false, s.left};
        if (r.right - 1 > r.left) {
            RECT right = DeviceRect(RECT{s.right - 1, s.top + 1, s.right, s.bottom - 1}, scale);
            right.top = std::max(right.top, innerTop);
            right.bottom = std::min(right.bottom, innerBottom);
            right.left = std::max(right.left, left.right);
            edges[count++] = {right, false, s.right - 1LL};
        }
    }
    const long long firstX = s.left, lastX = s.right - 1LL, firstY = s.top, lastY = s.bottom - 1LL;
    // Mirrored, the frame worked out above is written reflected: device column x shows the
    // unmirrored column axis - 1 - x.
    const LONG axis = m_mirrored ? MirrorAxis(scale) : 0;
    const auto unreflected = [&](LONG x) { return m_mirrored ? axis - 1 - x : x; };
    const auto reflected = [&](const RECT& d) { return m_mirrored ? RECT{axis - d.right, d.top, axis - d.left, d.bottom} : d; };
    // Calls `f(pixel, dot)` for each pixel of the edges (clip applied); dots are inverted. A
    // logical pixel (x, y) is a dot where (x - origin.x) + (y - origin.y) is even.
    const auto forEachPixel = [&](auto&& f) {
        for (int i = 0; i < count; ++i) {
            const Edge4& e = edges[i];
            if (IsRectEmpty(&e.device)) continue;
            ForEachPart(pixels, reflected(e.device), [&](const RECT& part) {
                for (LONG y = part.top; y < part.bottom; ++y) {
                    std::uint32_t* row = pixels.Row(y);
                    const long long ly = e.horizontal ? e.line : LineAt(y, firstY, lastY, scale);
                    if (scale == 1.0) {
                        bool dot = ((unreflected(part.left) - origin.x + y - origin.y) & 1) == 0;
                        for (LONG x = part.left; x < part.right; ++x, dot = !dot) f(row[x], dot);
                        continue;
                    }
                    for (LONG x = part.left; x < part.right; ++x) {
                        const long long lx = e.horizontal ? LineAt(unreflected(x), firstX, lastX, scale) : e.line;
                        f(row[x], ((lx - origin.x + ly - origin.y) & 1) == 0);
                    }
                }
            });
        }
    };
    if (pixels.alpha) {
        bool opaque = true;
        forEachPixel([&](std::uint32_t& px, bool dot) { opaque = opaque && (!dot || (px >> 24) == 0xFF); });
        if (!opaque) return false;
        forEachPixel([](std::uint32_t& px, bool dot) {
            if (dot) px ^= 0x00FFFFFFu;
        });
    } else {
        forEachPixel([](std::uint32_t& px, bool dot) { px = (dot ? ~px : px) & 0x00FFFFFFu; });
    }
    return true;
}

void RasterTarget::FocusDots(const RECT& r) {
    if (DirectFocusDots(r)) return;
    cairo_t* cr = Cairo();
    if (!cr) return;
    // Every other pixel, checkered from the DC's origin, is inverted.
    static const SurfacePtr dots = [] {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
        cairo_surface_t* s = surface.get();
        cairo_surface_flush(s);
        auto* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        reinterpret_cast<std::uint32_t*>(data)[0] = 0xFFFFFFFF;
        reinterpret_cast<std::uint32_t*>(data + stride)[1] = 0xFFFFFFFF;
        cairo_surface_mark_dirty(s);
        return surface;
    }();
    const PatternPtr pattern(cairo_pattern_create_for_surface(dots.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);

    cairo_set_source(cr, pattern.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    // Four non-overlapping edges, so no pixel is inverted twice.
    AddRect(cr, RECT{r.left, r.top, r.right, r.top + 1});
    if (r.bottom - 1 > r.top) AddRect(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom});
    if (r.bottom - r.top > 2) {
        AddRect(cr, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
        if (r.right - 1 > r.left) AddRect(cr, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    cairo_fill(cr);
}

// --- Kept drawings ---

bool RasterTarget::KeptBox(const RECT& box, RECT& out, bool limited) const {
    Pixels pixels;
    if (!TargetPixels(pixels)) return false;
    const RECT b = DeviceArea(box, pixels.scale, false);
    int parts = 0;
    RECT common{};
    ForEachDeviceRect(pixels.scale, [&](const RECT& visible) {
        RECT c;
        if (IntersectRect(&c, &b, &visible) && ++parts == 1) common = c;
    });
    if (parts != 1) return false;
    out = common;
    const RECT& device = common;
    const RECT bounds{0, 0, pixels.width, pixels.height};
    RECT inside;
    return IntersectRect(&inside, &device, &bounds) && EqualRect(&inside, &device) &&
           (!limited || static_cast<std::size_t>(device.right - device.left) * static_cast<std::size_t>(device.bottom - device.top) <=
                            KeptDrawingCache::kMaxEntryPixels);
}

}  // namespace gfx
