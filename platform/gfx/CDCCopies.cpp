// CDC's copies between surfaces and its gradient fills.
#include "platform/gfx/CDC.h"

#include "platform/gfx/CDCState.h"
#include "platform/gfx/GradientLines.h"

using namespace gfx::dc;

// --- Copies between surfaces ---

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    // An empty or negative size fails for every operation, including those that need no source.
    if (!m_hDC || width <= 0 || height <= 0) return FALSE;
    const RECT dest{x, y, Extend(x, width), Extend(y, height)};
    switch (rop) {
    case SRCCOPY: break;
    case BLACKNESS: FillSolidRect(&dest, RGB(0, 0, 0)); return TRUE;
    case WHITENESS: FillSolidRect(&dest, RGB(255, 255, 255)); return TRUE;
    case DSTINVERT: InvertRect(&dest); return TRUE;
    // The brush's result is dropped, so PATCOPY reports success even when the selected brush
    // paints nothing.
    case PATCOPY: FillWithBrush(dest, S().a.brush.handle); return TRUE;
    default: return FALSE;
    }
    // These checks come after the switch because only SRCCOPY reads a source.
    if (!source || !source->m_hDC || !gfx::SurfaceHasPixels(source->GetTargetSurface())) return FALSE;
    cairo_surface_t* srcSurface = source->GetTargetSurface();
    const gfx::RasterTarget& from = source->S().raster;
    // Each side's rectangle lies on its surface by its own DC's layout; the pixels between them
    // are copied unflipped. Only the part of the source rectangle on the source surface is copied.
    const RECT srcRect{Sane(xSource), Sane(ySource), Extend(Sane(xSource), width), Extend(Sane(ySource), height)};
    const RECT srcPlace = from.ToSurface(srcRect);
    const RECT bounds{0, 0, gfx::LogicalWidth(srcSurface), gfx::LogicalHeight(srcSurface)};
    RECT part;
    // A source rectangle wholly off its surface is a success that leaves the destination
    // untouched.
    if (!IntersectRect(&part, &srcPlace, &bounds)) return TRUE;
    // The same part of the destination, by surface offsets.
    const RECT destPlace = S().raster.ToSurface(Sane(dest));
    RECT shown = part;
    // The part keeps its distance from the corner of the full rectangle. With left-to-right
    // layouts and origins at 0, copying 20 columns from x = -5 of a 10-pixel-wide source to x =
    // 100 gives srcPlace -5 to 15 and part 0 to 10; the offset is 105, so columns 105 to 115 are
    // written.
    OffsetRect(&shown, destPlace.left - srcPlace.left, destPlace.top - srcPlace.top);
    // Copy and SourceOf take DC coordinates, so each surface rectangle goes back through its own
    // DC's mapping.
    S().raster.Copy(S().raster.FromSurface(shown), from.SourceOf(from.FromSurface(part)));
    return TRUE;
}

BOOL CDC::CopyScaled(const RECT& dest, CDC* source, const RECT& src, const COLORREF* key) {
    // Shared by StretchBlt, which passes no key, and TransparentBlt. Unlike BitBlt it hands both
    // rectangles on whole, without cutting the source to its surface first.
    if (!m_hDC || !source || IsRectEmpty(&dest) || IsRectEmpty(&src) || !gfx::SurfaceHasPixels(source->GetTargetSurface()))
        return FALSE;
    return S().raster.KeyedCopy(dest, source->S().raster.SourceOf(src), key);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    // Other operations are left to BitBlt, which cannot scale, so they need equal sizes on both
    // sides.
    if (rop != SRCCOPY) return width == sourceWidth && height == sourceHeight
                                   ? BitBlt(x, y, width, height, source, xSource, ySource, rop)
                                   : FALSE;
    // Negative sizes fail here; they do not mirror the picture.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
    return CopyScaled(RECT{x, y, Extend(x, width), Extend(y, height)}, source,
                      RECT{xSource, ySource, Extend(xSource, sourceWidth), Extend(ySource, sourceHeight)}, nullptr);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT keyColor) {
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
    // The key is only red, green and blue: 0x02FF00FF becomes 0xFF00FF.
    const COLORREF key = keyColor & 0xFFFFFF;
    return CopyScaled(RECT{x, y, Extend(x, width), Extend(y, height)}, source,
                      RECT{xSource, ySource, Extend(xSource, sourceWidth), Extend(ySource, sourceHeight)}, &key);
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                       ULONG mode) {
    // The mesh is read as pairs of vertex indices, so the triangle mode is refused.
    if (!m_hDC || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_V && mode != GRADIENT_FILL_RECT_H))
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    // All indices are checked before anything is painted, so a bad one never leaves a half-drawn
    // gradient.
    for (ULONG i = 0; i < meshCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    if (!S().raster.Surface()) return FALSE;
    const bool vertical = mode == GRADIENT_FILL_RECT_V;
    for (ULONG i = 0; i < meshCount; ++i) {
        const TRIVERTEX* v1 = &vertices[rects[i].UpperLeft];
        const TRIVERTEX* v2 = &vertices[rects[i].LowerRight];
        // The two vertices may be any opposite corners. If they share an x or a y the rectangle is
        // empty and is skipped.
        const RECT r = Normalized(v1->x, v1->y, v2->x, v2->y);
        if (IsRectEmpty(&r)) continue;
        // The vertex nearer the start edge gives the first row's (column's) colour.
        if (vertical ? v1->y > v2->y : v1->x > v2->x) std::swap(v1, v2);
        const long long first = vertical ? r.top : r.left;
        // The count is taken in 64 bits because the distance between two extreme coordinates does
        // not fit in a LONG. Rows 10 to 14 give first = 10 and steps = 4.
        const long long steps = (vertical ? static_cast<long long>(r.bottom) : r.right) - first;
        // Vertex channels have 16 bits and the high byte is the 8-bit colour: 0xFF00 gives 255.
        const int c1[3] = {v1->Red >> 8, v1->Green >> 8, v1->Blue >> 8};
        const int c2[3] = {v2->Red >> 8, v2->Green >> 8, v2->Blue >> 8};
        gfx::GradientLines lines(c1, c2, steps, first);
        S().raster.FillLines(r, vertical, lines);
    }
    return TRUE;
}
