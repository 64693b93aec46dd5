// RasterTarget's copies between surfaces: straight between pixel surfaces, through cairo
// otherwise. A copy never flips: each side's rectangle is placed by its own DC's layout.
#include "platform/gfx/RasterTarget.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace gfx {

namespace {

long long Width(const RECT& r) { return static_cast<long long>(r.right) - r.left; }
long long Height(const RECT& r) { return static_cast<long long>(r.bottom) - r.top; }
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
LONG ClampToLong(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Copies `n` pixels with their unused byte set, as alpha: eight at a time in vector registers,
// the widest the processor running it has. The last eight of a row of eight or more overlap
// the ones before rather than going one by one (`to` and `in` never overlap): a stripe's
// rows end in a few odd pixels, and copying them singly cost as much as the rest.
__attribute__((target_clones("avx2", "default"))) void MakeOpaqueCopy(std::uint32_t* to, const std::uint32_t* in, int n) {
    typedef std::uint32_t Pixels __attribute__((vector_size(32)));
    constexpr int kLanes = sizeof(Pixels) / sizeof(std::uint32_t);
    const Pixels alpha = Pixels{} | 0xFF000000u;
    const auto eight = [&](int x) {
        Pixels v;
        std::memcpy(&v, in + x, sizeof v);
        v |= alpha;
        std::memcpy(to + x, &v, sizeof v);
    };
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) eight(x);
    if (x < n && n >= kLanes)
        eight(n - kLanes);
    else
        for (; x < n; ++x) to[x] = in[x] | 0xFF000000u;
}

// An ARGB32 copy of a rectangle of `surface` (its coordinates): opaque pixels, with the key
// colour (if any) and everything outside the surface left transparent.
SurfacePtr CopySourceRect(cairo_surface_t* surface, const RECT& r, COLORREF key, bool keyed) {
    // A failed (finished) surface has no pixels left to read.
    if (!RasterTarget::IsPixelSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || IsRectEmpty(&r)) return nullptr;
    if (!BitmapData::SizeAllowed(ClampToInt(Width(r)), ClampToInt(Height(r)))) return nullptr;
    // At a device scale the copy keeps every device pixel and the same scale.
    const double scale = SurfaceScale(surface);
    SurfacePtr out = CreateScaledSurface(CAIRO_FORMAT_ARGB32, ClampToInt(Width(r)), ClampToInt(Height(r)), scale);
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const int w = cairo_image_surface_get_width(out.get()), h = cairo_image_surface_get_height(out.get());
    const int left = static_cast<int>(std::lround(r.left * scale));
    const int top = static_cast<int>(std::lround(r.top * scale));
    cairo_surface_flush(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    unsigned char* dst = cairo_image_surface_get_data(out.get());
    const int dstStride = cairo_image_surface_get_stride(out.get());
    const std::uint32_t keyRgb = RasterTarget::PixelRgb(key);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
        const int syy = top + y;
        for (int x = 0; x < w; ++x) {
            const int sxx = left + x;
            if (sxx < 0 || syy < 0 || sxx >= sw || syy >= sh) {
                row[x] = 0;
                continue;
            }
            const std::uint32_t rgb = RasterTarget::ToOpaqueRgb(reinterpret_cast<const std::uint32_t*>(src + syy * stride)[sxx], alpha);
            row[x] = keyed && rgb == keyRgb ? 0 : (0xFF000000u | rgb);
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace

// --- Copies ---

RasterTarget::Source RasterTarget::SourceOf(const RECT& r) const {
    return Source{m_target.get(), ToSurface(r), DeviceArea(r, SurfaceScale(m_target.get()), false)};
}

void RasterTarget::Copy(const RECT& dest, const Source& source) {
    Pixels to, in;
    cairo_surface_t* surface = m_target.get();
    cairo_surface_t* from = source.surface;
    if (from != surface && TargetPixels(to) && PixelsOf(from, in) && to.scale == in.scale &&
        (to.alpha == in.alpha || to.alpha)) {
        // The bytes as they are between surfaces of one format; made opaque from one without
        // alpha into one with it.
        const bool opaque = to.alpha && !in.alpha;
        const RECT device = DeviceArea(dest, to.scale);
        // Device pixel (x, y) of the target takes `from`'s device pixel (x - sx, y - sy): the
        // copy's first device column and row meet the source rectangle's.
        const long long sx = static_cast<long long>(device.left) - source.device.left;
        const long long sy = static_cast<long long>(device.top) - source.device.top;
        const RECT inside{ClampToLong(sx), ClampToLong(sy), ClampToLong(in.width + sx), ClampToLong(in.height + sy)};
        cairo_surface_flush(from);
        ForEachPart(to, device, [&](const RECT& clipped) {
            RECT part;
            if (!IntersectRect(&part, &clipped, &inside)) return;
            const int w = part.right - part.left;
            for (LONG y = part.top; y < part.bottom; ++y) {
                std::uint32_t* row = to.Row(y) + part.left;
                const std::uint32_t* src = in.Row(static_cast<long>(y - sy)) + (part.left - sx);
                if (opaque)
                    MakeOpaqueCopy(row, src, w);
                else
                    std::memcpy(row, src, static_cast<std::size_t>(w) * 4);
            }
        });
        return;
    }
    // A failed surface has nothing to give; cairo would keep the pattern made of it for good.
    if (cairo_surface_status(from) != CAIRO_STATUS_SUCCESS) return;
    // Unflipped: drawn without the mirror at the destination's place there.
    const RECT src = source.rect;
    RECT place = ToSurface(dest);
    OffsetRect(&place, -origin.x, -origin.y);
    SurfacePtr copy;
    double fromX = static_cast<double>(place.left) - src.left, fromY = static_cast<double>(place.top) - src.top;
    if (from == surface) {
        // Copying within one surface: take the source out first so overlaps copy correctly.
        copy = CreateScaledSurface(cairo_image_surface_get_format(from), RectWidth(src), RectHeight(src), SurfaceScale(from));
        ContextPtr c(cairo_create(copy.get()));
        cairo_set_source_surface(c.get(), from, -src.left, -src.top);
        cairo_set_operator(c.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(c.get());
        from = copy.get();
        fromX += src.left;
        fromY += src.top;
    }
    cairo_t* cr = Cairo();
    if (!cr) return;
    Unmirror(cr);
    cairo_set_source_surface(cr, from, fromX, fromY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, place.left, place.top, RectWidth(place), RectHeight(place));
    cairo_fill(cr);
}

bool RasterTarget::DirectKeyedCopy(const RECT& dest, const Source& source, const COLORREF* key) {
    Pixels to, in;
    cairo_surface_t* surface = m_target.get();
    cairo_surface_t* from = source.surface;
    const RECT& src = source.rect;
    if (!m_cr || from == surface || !TargetPixels(to) || !PixelsOf(from, in)) return false;
    // A source at another scale (a glyph drawn at 1 shown at 2) is sampled at the nearest
    // pixel, as cairo's nearest filter does; onto a scale-1 target that stays cairo's.
    const bool sampled = to.scale != in.scale;
    if (sampled && to.scale == 1.0) return false;
    // Far-off rectangles and too large copies keep cairo's way and its result.
    constexpr LONG kFar = 1 << 22;
    const auto far = [&](const RECT& r) {
        return std::max({std::abs(static_cast<long long>(r.left)), std::abs(static_cast<long long>(r.top)),
                         std::abs(static_cast<long long>(r.right)), std::abs(static_cast<long long>(r.bottom))}) > kFar;
    };
    if (Width(dest) != Width(src) || Height(dest) != Height(src) || far(dest) || far(src) ||
        !BitmapData::SizeAllowed(ClampToInt(Width(src)), ClampToInt(Height(src))))
        return false;
    const std::uint32_t keyRgb = key ? PixelRgb(*key) : 0;
    const RECT device = DeviceArea(dest, to.scale);
    const RECT& sourceDevice = source.device;
    // Target device pixel (x, y) takes `from`'s device pixel (x - sx, y - sy) at one scale: the
    // first device column and row of the copy meet the source rectangle's. Across scales the
    // source pixel under the target pixel's centre, in proportion.
    const long long sx = static_cast<long long>(device.left) - sourceDevice.left;
    const long long sy = static_cast<long long>(device.top) - sourceDevice.top;
    const auto along = [](long long d, long long destFrom, long long destLength, long long srcFrom, long long srcLength) {
        return srcFrom + ((d - destFrom) * 2 + 1) * srcLength / (2 * destLength);
    };
    const long long dw = std::max<long long>(1, Width(device)), dh = std::max<long long>(1, Height(device));
    const long long swidth = Width(sourceDevice), sheight = Height(sourceDevice);
    cairo_surface_flush(from);
    ForEachPart(to, device, [&](const RECT& part) {
        for (LONG y = part.top; y < part.bottom; ++y) {
            const long long fy = sampled ? along(y, device.top, dh, sourceDevice.top, sheight) : y - sy;
            if (fy < 0 || fy >= in.height) continue;
            std::uint32_t* row = to.Row(y);
            const std::uint32_t* pixels = in.Row(static_cast<long>(fy));
            for (LONG x = part.left; x < part.right; ++x) {
                const long long fx = sampled ? along(x, device.left, dw, sourceDevice.left, swidth) : x - sx;
                if (fx < 0 || fx >= in.width) continue;
                const std::uint32_t rgb = ToOpaqueRgb(pixels[fx], in.alpha);
                if (!key || rgb != keyRgb) row[x] = 0xFF000000u | rgb;
            }
        }
    });
    return true;
}

bool RasterTarget::KeyedCopy(const RECT& dest, const Source& source, const COLORREF* key) {
    // One to one between pixel surfaces (a glyph, an icon): the pixels written directly,
    // without a keyed copy of the source and cairo's compositing.
    if (DirectKeyedCopy(dest, source, key)) return true;
    const RECT& src = source.rect;
    SurfacePtr copy = CopySourceRect(source.surface, src, key ? *key : 0, key != nullptr);
    cairo_t* cr = Cairo();
    if (!copy || !cr) return false;
    // Unflipped: drawn without the mirror at the destination's place there.
    Unmirror(cr);
    const RECT place = ToSurface(dest);
    cairo_translate(cr, static_cast<double>(place.left) - origin.x, static_cast<double>(place.top) - origin.y);
    cairo_scale(cr, static_cast<double>(Width(place)) / static_cast<double>(Width(src)),
                static_cast<double>(Height(place)) / static_cast<double>(Height(src)));
    cairo_set_source_surface(cr, copy.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, static_cast<double>(Width(src)), static_cast<double>(Height(src)));
    cairo_fill(cr);
    return true;
}

}  // namespace gfx
