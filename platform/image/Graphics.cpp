#include "platform/image/Graphics.h"

#include "platform/gfx/CDC.h"

#include <algorithm>
#include <new>

namespace Gdiplus {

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

    // Only the part of the source rectangle that lies inside the image is drawn, at the
    // place it would have had in the whole rectangle.
    const long long w = image->GetWidth(), h = image->GetHeight();
    const long long left = std::max<long long>(srcx, 0);
    const long long top = std::max<long long>(srcy, 0);
    const long long right = std::min<long long>(static_cast<long long>(srcx) + srcwidth, w);
    const long long bottom = std::min<long long>(static_cast<long long>(srcy) + srcheight, h);
    if (right <= left || bottom <= top) return Ok;

    cairo_t* cr = dc->GetCairoContext();
    if (!cr) return Ok;  // a DC without a surface shows nothing
    cairo_save(cr);
    const double dx = static_cast<double>(x) + static_cast<double>(left - srcx);
    const double dy = static_cast<double>(y) + static_cast<double>(top - srcy);
    cairo_set_source_surface(cr, source, dx - static_cast<double>(left),
                             dy - static_cast<double>(top));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, dx, dy, static_cast<double>(right - left), static_cast<double>(bottom - top));
    cairo_fill(cr);
    cairo_restore(cr);
    return Ok;
}

}  // namespace Gdiplus
