#include "platform/image/Graphics.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Gdiplus {

namespace {

// The surface rectangle a picture drawn at (x, y), w x h (DC coordinates) can change, when the
// DC's clip is one rectangle of a pixel surface and the rectangle is small enough to keep.
bool KeptArea(CDC& dc, double x, double y, long long w, long long h, RECT& out) {
    cairo_surface_t* surface = dc.GetTargetSurface();
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    // The kept pixels are the DC's own only at scale 1.
    if (gfx::SurfaceScale(surface) != 1.0) return false;
    constexpr double kFar = 1 << 22; // beyond any surface
    if (std::abs(x) > kFar || std::abs(y) > kFar || w > kFar || h > kFar) return false;
    RECT clip{};
    if (dc.GetClipBox(&clip) != SIMPLEREGION) return false;
    const RECT dest{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + static_cast<double>(w)),
                    static_cast<LONG>(y + static_cast<double>(h))};
    if (!IntersectRect(&out, &dest, &clip)) return false;
    const POINT origin = dc.GetSurfaceOrigin();
    OffsetRect(&out, origin.x, origin.y);
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    RECT inside{};
    return IntersectRect(&inside, &out, &bounds) && EqualRect(&inside, &out) &&
           static_cast<std::size_t>(out.right - out.left) * static_cast<std::size_t>(out.bottom - out.top) <=
               gfx::KeptDrawingCache::kMaxEntryPixels;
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
    // On a surface of 1.5 device pixels per logical one and more, a picture drawn at twice the
    // pixels is sharper than this one stretched; at 2 it lands one to one on the device pixels.
    if (gfx::SurfaceScale(dc->GetTargetSurface()) >= 1.5)
        if (cairo_surface_t* doubled = image->DoubledDrawingSurface()) source = doubled;

    // Only the part of the source rectangle that lies inside the image is drawn, at the
    // place it would have had in the whole rectangle.
    const long long w = image->GetWidth(), h = image->GetHeight();
    const long long left = std::max<long long>(srcx, 0);
    const long long top = std::max<long long>(srcy, 0);
    const long long right = std::min<long long>(static_cast<long long>(srcx) + srcwidth, w);
    const long long bottom = std::min<long long>(static_cast<long long>(srcy) + srcheight, h);
    if (right <= left || bottom <= top) return Ok;

    const double dx = static_cast<double>(x) + static_cast<double>(left - srcx);
    const double dy = static_cast<double>(y) + static_cast<double>(top - srcy);
    // A picture composited before over the same pixels is copied, not composited again.
    gfx::KeptDrawingCache::Key key;
    RECT kept{};
    const bool keep = KeptArea(*dc, dx, dy, right - left, bottom - top, kept);
    if (keep) {
        const POINT origin = dc->GetSurfaceOrigin();
        key.layout = gfx::KeptDrawingCache::kPicture | image->DrawingSerial();
        key.color = static_cast<std::uint32_t>(left);
        key.background = static_cast<std::uint32_t>(top);
        key.originX = static_cast<int>(dx) + origin.x - kept.left;
        key.originY = static_cast<int>(dy) + origin.y - kept.top;
        key.width = kept.right - kept.left;
        key.height = kept.bottom - kept.top;
        if (gfx::KeptDrawingCache::Instance().Apply(key, dc->GetTargetSurface(), kept)) return Ok;
    }
    cairo_t* cr = dc->GetCairoContext();
    if (!cr) return Ok;  // a DC without a surface shows nothing
    cairo_save(cr);
    cairo_set_source_surface(cr, source, dx - static_cast<double>(left),
                             dy - static_cast<double>(top));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, dx, dy, static_cast<double>(right - left), static_cast<double>(bottom - top));
    cairo_fill(cr);
    cairo_restore(cr);
    if (keep) gfx::KeptDrawingCache::Instance().Store(key, dc->GetTargetSurface(), kept);
    return Ok;
}

}  // namespace Gdiplus
