#include "platform/image/Graphics.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/SurfaceScale.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <new>

namespace Gdiplus {

namespace {

bool Mirrored(CDC& dc) {
    const DWORD layout = dc.GetLayout();
    return layout != GDI_ERROR && (layout & LAYOUT_RTL) != 0;
}

// The device pixels of the surface a picture drawn at (x, y), w x h (unmirrored DC coordinates)
// can change: its rectangle rounded outwards (off scale 1 it covers device pixels partly at its
// edges) and clipped as the DC clips on the device; false when the clip is not one rectangle or
// the cache cannot keep what lies there.
bool KeptDeviceArea(CDC& dc, double x, double y, long long w, long long h, double scale, RECT& out) {
    constexpr double kFar = 1 << 22; // beyond any surface
    if (std::abs(x) > kFar || std::abs(y) > kFar || w > kFar || h > kFar) return false;
    RECT deviceClip{};
    if (dc.GetDeviceClipBox(&deviceClip) != SIMPLEREGION) return false;
    const POINT origin = dc.GetSurfaceOrigin();
    const double left = (x + origin.x) * scale, top = (y + origin.y) * scale;
    const RECT dest{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
                    static_cast<LONG>(std::ceil(left + static_cast<double>(w) * scale)),
                    static_cast<LONG>(std::ceil(top + static_cast<double>(h) * scale))};
    if (!IntersectRect(&out, &dest, &deviceClip)) return false;
    return gfx::KeptDrawingCache::Keeps(dc.GetTargetSurface(), out);
}

// The part of `r` (source pixels, inside the surface) whose pixels are not wholly transparent,
// empty when none is: compositing a picture changes no pixel under a transparent one. Worked
// out once per picture and rectangle, kept in a small table.
RECT InkOf(cairo_surface_t* source, std::uint64_t serial, const RECT& r) {
    struct Entry {
        std::uint64_t serial = 0;
        RECT rect{};
        RECT ink{};
    };
    static std::array<Entry, 64> table;
    std::uint64_t h = serial;
    for (const LONG v : {r.left, r.top, r.right, r.bottom})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    Entry& entry = table[(h >> 32) % table.size()];
    if (entry.serial == serial && EqualRect(&entry.rect, &r)) return entry.ink;

    cairo_surface_flush(source);
    const unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    RECT ink{r.right, r.bottom, r.left, r.top};
    for (LONG y = r.top; y < r.bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (LONG x = r.left; x < r.right; ++x)
            if (row[x] >> 24) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = y + 1;
            }
    }
    if (IsRectEmpty(&ink)) ink = RECT{};
    entry = Entry{serial, r, ink};
    return ink;
}

// Composites the premultiplied pixels of `source` over the part `area` of `target` (both pixel
// surfaces, `area` inside the target, its pixel (x, y) taking the source's (x - at.x, y - at.y)),
// as cairo's OVER does with an unscaled picture: each byte s + d (255 - sa) / 255, rounded and
// saturated as pixman does, the unused byte of a surface without alpha included. False (nothing
// written) when either has no pixels (finished).
bool CompositeOver(cairo_surface_t* target, const RECT& area, cairo_surface_t* source, POINT at) {
    if (!gfx::SurfaceHasPixels(target) || !gfx::SurfaceHasPixels(source)) return false;
    cairo_surface_flush(target);
    cairo_surface_flush(source);
    unsigned char* to = cairo_image_surface_get_data(target);
    const int toStride = cairo_image_surface_get_stride(target);
    const unsigned char* from = cairo_image_surface_get_data(source);
    const int fromStride = cairo_image_surface_get_stride(source);
    const auto multiply = [](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t t = a * b + 0x80;
        return ((t >> 8) + t) >> 8;
    };
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(0x80),
                  round = _mm_set1_epi16(0x0101);
    // d * (255 - sa) / 255 rounded, for two pixels as 16-bit lanes: the same as `multiply`.
    const auto scaleTwo = [&](__m128i d, __m128i s) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha)), half);
        return _mm_mulhi_epu16(t, round);
    };
#endif
    for (LONG y = area.top; y < area.bottom; ++y) {
        auto* d = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * toStride);
        const auto* s = reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(y - at.y) * fromStride) - at.x;
        LONG x = area.left;
#if defined(__SSE2__)
        // Four pixels at a time (SSE2, which every x86-64 has), the saturating add of the
        // bytes included; bare runs of the picture are skipped.
        for (; x + 4 <= area.right; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sp, zero)) == 0xFFFF) continue;
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i low = scaleTwo(_mm_unpacklo_epi8(dp, zero), _mm_unpacklo_epi8(sp, zero));
            const __m128i high = scaleTwo(_mm_unpackhi_epi8(dp, zero), _mm_unpackhi_epi8(sp, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_adds_epu8(sp, _mm_packus_epi16(low, high)));
        }
#endif
        for (; x < area.right; ++x) {
            const std::uint32_t sp = s[x];
            if (sp == 0) continue;
            const std::uint32_t dp = d[x], rest = 255 - (sp >> 24);
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= std::min<std::uint32_t>(255, ((sp >> shift) & 0xFF) + multiply((dp >> shift) & 0xFF, rest)) << shift;
            d[x] = out;
        }
    }
    cairo_surface_mark_dirty_rectangle(target, area.left, area.top, area.right - area.left, area.bottom - area.top);
    return true;
}

} // namespace

Graphics::Graphics(HDC hdc) : m_hdc(hdc) {
    if (!IsGdiplusRunning())
        SetStatus(GdiplusNotInitialized);
    else if (!CDC::FromHandle(hdc))
        SetStatus(InvalidParameter);
}

Graphics* Graphics::FromHDC(HDC hdc) { return new (std::nothrow) Graphics(hdc); }

Status Graphics::DrawImage(Image* image, INT x, INT y) {
    if (!image) return SetStatus(InvalidParameter);
    return DrawImage(image, x, y, 0, 0, static_cast<INT>(image->GetWidth()),
                     static_cast<INT>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth,
                           INT srcheight, Unit srcUnit) {
    if (!IsGdiplusRunning()) return SetStatus(GdiplusNotInitialized);
    if (!image || srcUnit != UnitPixel || srcwidth < 0 || srcheight < 0)
        return SetStatus(InvalidParameter);
    // The DC may have gone since this object was made; look it up again.
    CDC* dc = CDC::FromHandle(m_hdc);
    if (!dc) return SetStatus(InvalidParameter);
    cairo_surface_t* source = image->DrawingSurface();
    if (!source) return SetStatus(InvalidParameter);
    // Above one device pixel per logical one, the picture drawn at the next larger whole
    // factor is reduced (sharper than this one enlarged), else the finest one there is is
    // enlarged; at a whole factor it lands one to one on the device pixels.
    const double scale = gfx::SurfaceScale(dc->GetTargetSurface());
    int factor = 1;
    if (scale > 1.0) {
        for (int f = std::min(3, static_cast<int>(std::ceil(scale))); f <= 3 && factor == 1; ++f)
            if (cairo_surface_t* finer = image->FinerDrawingSurface(f)) source = finer, factor = f;
        for (int f = 3; f >= 2 && factor == 1; --f)
            if (cairo_surface_t* finer = image->FinerDrawingSurface(f)) source = finer, factor = f;
    }
    // One to one, pixels are copied as they are; otherwise they are filtered.
    const bool exact = scale == static_cast<double>(factor);

    // Only the part of the source rectangle that lies inside the image is drawn, at the
    // place it would have had in the whole rectangle.
    const long long w = image->GetWidth(), h = image->GetHeight();
    const long long left = std::max<long long>(srcx, 0);
    const long long top = std::max<long long>(srcy, 0);
    const long long right = std::min<long long>(static_cast<long long>(srcx) + srcwidth, w);
    const long long bottom = std::min<long long>(static_cast<long long>(srcy) + srcheight, h);
    if (right <= left || bottom <= top) return Ok;

    // In a right-to-left DC the picture is placed mirrored and reads normally: from here on it
    // is worked out in unmirrored DC coordinates, where it starts at dx.
    const bool mirrored = Mirrored(*dc);
    const double logicalX = static_cast<double>(x) + static_cast<double>(left - srcx);
    const double dx = mirrored ? static_cast<double>(dc->GetLayoutWidth()) - logicalX - static_cast<double>(right - left) : logicalX;
    const double dy = static_cast<double>(y) + static_cast<double>(top - srcy);
    const auto composite = [&] {
        cairo_t* cr = dc->GetCairoContext();
        if (!cr) return false; // a DC without a surface shows nothing
        cairo_save(cr);
        dc->UnmirrorCairoContext(cr, logicalX, static_cast<double>(right - left));
        cairo_set_source_surface(cr, source, dx - static_cast<double>(left), dy - static_cast<double>(top));
        cairo_pattern_set_filter(cairo_get_source(cr), exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_rectangle(cr, dx, dy, static_cast<double>(right - left), static_cast<double>(bottom - top));
        cairo_fill(cr);
        cairo_restore(cr);
        return true;
    };
    // A picture composited before over the same pixels is copied, not composited again.
    RECT kept{};
    if (scale != 1.0) {
        if (cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32 ||
            !KeptDeviceArea(*dc, dx, dy, right - left, bottom - top, scale, kept)) {
            composite();
            return Ok;
        }
        const POINT at = dc->GetSurfaceOrigin();
        const double px = (dx - static_cast<double>(left) + at.x) * scale;
        const double py = (dy - static_cast<double>(top) + at.y) * scale;
        constexpr double kSteps = gfx::KeptDrawingCache::TextKey::kOriginSteps;
        gfx::KeptDrawingCache::PictureKey key;
        key.picture = image->DrawingSerial();
        key.source = POINT{static_cast<LONG>(left), static_cast<LONG>(top)};
        key.origin = POINT{static_cast<LONG>(std::floor(px)) - kept.left, static_cast<LONG>(std::floor(py)) - kept.top};
        key.phase = POINT{static_cast<LONG>(std::lround((px - std::floor(px)) * kSteps)),
                          static_cast<LONG>(std::lround((py - std::floor(py)) * kSteps))};
        key.scale = static_cast<int>(std::lround(scale * 16));
        key.factor = factor;
        key.mirrored = mirrored;
        gfx::KeptDrawingCache::Instance().DrawOrReuse(key, dc->GetTargetSurface(), kept, composite);
        return Ok;
    }
    if (!KeptDeviceArea(*dc, dx, dy, right - left, bottom - top, 1.0, kept) ||
        cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32) {
        composite();
        return Ok;
    }
    // Only the pixels under the picture's ink can change: they are all that is kept, and a
    // picture whose ink is out of sight changes nothing at all.
    const RECT ink = InkOf(source, image->DrawingSerial(),
                           RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)});
    const POINT at = dc->GetSurfaceOrigin();
    const LONG placedX = static_cast<LONG>(dx) + at.x - static_cast<LONG>(left);
    const LONG placedY = static_cast<LONG>(dy) + at.y - static_cast<LONG>(top);
    const RECT shown{placedX + ink.left, placedY + ink.top, placedX + ink.right, placedY + ink.bottom};
    if (IsRectEmpty(&ink) || !IntersectRect(&kept, &kept, &shown)) return Ok;
    gfx::KeptDrawingCache::PictureKey key;
    key.picture = image->DrawingSerial();
    key.source = POINT{static_cast<LONG>(left), static_cast<LONG>(top)};
    key.origin = POINT{placedX + static_cast<LONG>(left) - kept.left, placedY + static_cast<LONG>(top) - kept.top};
    key.mirrored = mirrored;
    // Outside its ink a picture changes nothing, so only `kept` is composited, straight into
    // the pixels.
    cairo_surface_t* target = dc->GetTargetSurface();
    const auto compositeKept = [&] { return CompositeOver(target, kept, source, POINT{placedX, placedY}); };
    gfx::KeptDrawingCache::Instance().DrawOrReuse(key, target, kept, compositeKept);
    return Ok;
}

}  // namespace Gdiplus
