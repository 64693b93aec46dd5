// CDC's fills, frames, shapes, lines and single pixels.
#include "platform/gfx/CDC.h"

#include "platform/gfx/CBrush.h"
#include "platform/gfx/CDCState.h"
#include "platform/gfx/SysColors.h"

#include <glib.h>

#include <cstdlib>
#include <utility>

using namespace gfx::dc;
using gfx::GdiHandleTable;
using gfx::GdiKind;

// --- Filling and frames ---

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    // The background colour changes before any check, so a null or empty rectangle, or a DC
    // without a surface, still takes it.
    SetBkColor(color);
    if (!rect) return;
    // Edges in the wrong order are swapped, so a negative width fills to the left of x: x = 10
    // with cx = -4 covers columns 6 to 9.
    const RECT r = Sane(Normalized(rect->left, rect->top, rect->right, rect->bottom));
    if (IsRectEmpty(&r) || !m_hDC) return;
    S().raster.Fill(r, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, Extend(x, cx), Extend(y, cy)};
    FillSolidRect(&r, color);
}

bool CDC::FillWithBrush(const RECT& rect, HBRUSH brush) {
    // A system colour index plus one stands for that colour's brush, as in window
    // class backgrounds.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // A value of 6 means system colour 5. Zero is not in the range and goes to the lookup as a
    // null handle.
    if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_COUNT))
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    const auto data = GdiHandleTable::Instance().FindAs<gfx::BrushData>(brush, GdiKind::Brush);
    if (!data || IsRectEmpty(&rect)) return false;
    // Solid brushes need no cairo source or path and take the raster's direct fill; other styles
    // go through SetBrushSource below, which returns false when there is nothing to paint with.
    if (data->style == BS_SOLID && m_hDC) {
        S().raster.Fill(Sane(rect), data->color);
        return true;
    }
    cairo_t* cr = S().raster.Cairo();
    if (!cr || !S().SetBrushSource(cr, data.get())) return false;
    AddRect(cr, rect);
    cairo_fill(cr);
    return true;
}

void CDC::FillRect(const RECT* rect, HBRUSH brush) {
    if (rect) FillWithBrush(*rect, brush);
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    if (brush) FillRect(rect, static_cast<HBRUSH>(brush->GetSafeHandle()));
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (!rect || !brush || IsRectEmpty(rect)) return;
    const RECT r = Sane(*rect);
    const HBRUSH h = brush->GetSafeHandle();
    // The rows take the corners and the columns run between them, so patterned corners are not
    // painted twice. For a 5 x 4 rectangle at (0, 0) these are rows 0 and 3, then columns 0 and 4
    // over rows 1 and 2. In a rectangle one row high the columns come out empty and FillWithBrush
    // skips them.
    FillWithBrush(RECT{r.left, r.top, r.right, r.top + 1}, h);
    FillWithBrush(RECT{r.left, r.bottom - 1, r.right, r.bottom}, h);
    FillWithBrush(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, h);
    FillWithBrush(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, h);
}

void CDC::InvertRect(const RECT* rect) {
    if (!rect || IsRectEmpty(rect)) return;
    cairo_t* cr = S().raster.Cairo();
    if (!cr) return;
    // The difference between white and a pixel is its inverse: a channel of 0x30 becomes 0xCF, and
    // a second call brings 0x30 back.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    AddRect(cr, *rect);
    cairo_fill(cr);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    if (!rect) return;
    // The corners top-right and bottom-left belong to the second colour.
    const RECT r = Sane(*rect);
    const LONG right1 = Extend(r.right, -1), bottom1 = Extend(r.bottom, -1);
    // Both strips in the first colour stop one pixel short. In a 10 x 10 rectangle at (0, 0) the
    // top covers columns 0 to 8 and the left side rows 0 to 8, while the right and bottom strips
    // run the full length.
    const RECT top{r.left, r.top, right1, Extend(r.top, 1)};
    const RECT left{r.left, r.top, Extend(r.left, 1), bottom1};
    const RECT right{right1, r.top, r.right, r.bottom};
    const RECT bottom{r.left, bottom1, r.right, r.bottom};
    FillSolidRect(&top, topLeft);
    FillSolidRect(&left, topLeft);
    FillSolidRect(&right, bottomRight);
    // Being the last solid fill, this also leaves bottomRight as the DC's background colour.
    FillSolidRect(&bottom, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    const RECT r{x, y, Extend(x, cx), Extend(y, cy)};
    Draw3dRect(&r, topLeft, bottomRight);
}

void CDC::DrawFocusRect(const RECT* rect) {
    if (!rect || IsRectEmpty(rect) || !m_hDC) return;
    S().raster.FocusDots(Sane(*rect));
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_hDC) return FALSE;
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (IsRectEmpty(&r)) return TRUE;
    const gfx::PenData* pen = S().a.pen.data.get();
    const bool outline = pen && pen->style != PS_NULL;
    // The frame lies wholly inside the rectangle and is never thicker than its shorter side: a pen
    // of width 10 on a 6 x 4 rectangle gives w = 4, and the outline then covers everything.
    const int w = outline ? ClampToInt(std::min({static_cast<long long>(pen->width), Width(r), Height(r)})) : 0;
    RECT inner = r;
    InflateRect(&inner, -w, -w);
    // The brush paints only what the frame leaves free. Its result is ignored, since a brush that
    // paints nothing still allows an outline.
    FillWithBrush(inner, S().a.brush.handle);
    if (outline) {
        cairo_t* cr = S().raster.Cairo();
        if (!cr) return TRUE;
        SetSource(cr, pen->color);
        AddRect(cr, r);
        // A thick pen can turn the inner rectangle inside out. Added to the path, it would cut a
        // hole into the frame under the even-odd rule.
        if (!IsRectEmpty(&inner)) AddRect(cr, inner);
        cairo_fill(cr);  // even-odd: the frame between the two
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    cairo_t* cr = S().raster.Cairo();
    if (!cr) return FALSE;
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (IsRectEmpty(&r)) return TRUE;
    // Curves are smoothed; only axis-aligned edges are kept hard.
    S().raster.Smooth(cr);
    // FillAndOutline calls this with the inset it needs. The inset shortens both radii: a width of
    // 10 with an inset of 0.5 gives a radius of 4.5 about the same centre.
    auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
        // A scale of zero would put the cairo context into an error state; a one-pixel width with
        // an inset of 0.5 would reach it without the lower limit.
        cairo_scale(cr, std::max(0.01, Width(r) / 2.0 - inset), std::max(0.01, Height(r) / 2.0 - inset));
        cairo_arc(cr, 0, 0, 1, 0, 2 * G_PI);
        // The path survives the restore but the scale does not, so a later stroke keeps an even
        // thickness all round.
        cairo_restore(cr);
    };
    S().FillAndOutline(cr, path);
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    cairo_t* cr = S().raster.Cairo();
    if (!cr) return FALSE;
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (IsRectEmpty(&r)) return TRUE;
    S().raster.Smooth(cr);
    auto path = [&](double inset) {
        const double x0 = r.left + inset, y0 = r.top + inset, x1 = r.right - inset, y1 = r.bottom - inset;
        // The given width and height are those of the whole corner ellipse, so the radii are half.
        // They stop at half the side: a width of 40 on a box 20 wide gives rx = 10 without an
        // inset, and the two corners meet in the middle.
        const double rx = std::clamp(width / 2.0, 0.0, (x1 - x0) / 2.0);
        const double ry = std::clamp(height / 2.0, 0.0, (y1 - y0) / 2.0);
        cairo_new_path(cr);
        // With no radius in one direction the corners are square, and scaling by zero in the
        // corner helper is avoided.
        if (rx <= 0 || ry <= 0) {
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            return;
        }
        auto corner = [&](double cx, double cy, double a0) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, a0, a0 + G_PI / 2);
            cairo_restore(cr);
        };
        // The corners go clockwise from the top right, y pointing down. cairo_arc joins its start
        // to the current point with a straight line, which makes the right, bottom and left sides;
        // closing the path adds the top. Another order would draw lines across the shape.
        corner(x1 - rx, y0 + ry, -G_PI / 2);
        corner(x1 - rx, y1 - ry, 0);
        corner(x0 + rx, y1 - ry, G_PI / 2);
        corner(x0 + rx, y0 + ry, G_PI);
        cairo_close_path(cr);
    };
    S().FillAndOutline(cr, path);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    cairo_t* cr = S().raster.Cairo();
    if (!cr) return FALSE;
    // Without a usable brush only the fill is left out; the outline is still drawn.
    if (S().SetBrushSource(cr, S().a.brush.data.get())) {
        // Through pixel centres, so the fill meets the outline drawn below.
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    StrokeClosedOutline(points, count);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2 || !m_hDC) return FALSE;
    // Each segment omits its end pixel and the next one starts on it, so a one-pixel pen paints
    // each joint once and the last point stays undrawn. The current position is neither used nor
    // moved.
    for (int i = 1; i < count; ++i) StrokeLine(points[i - 1], points[i]);
    return TRUE;
}

void CDC::StrokeClosedOutline(const POINT* points, int count) {
    // The modulo leads the last point back to the first: three points give 0 to 1, 1 to 2 and 2 to
    // 0.
    for (int i = 0; i < count; ++i) StrokeLine(points[i], points[(i + 1) % count]);
}

// --- Lines ---

// Lines longer than this (pixels) are not walked pixel by pixel.
constexpr long long kLongLine = 1 << 16;

void CDC::StrokeLine(POINT from, POINT to) {
    from = Sane(from);
    to = Sane(to);
    const gfx::PenData* pen = S().a.pen.data.get();
    // A line of no length draws nothing, in keeping with the excluded end point.
    if (!pen || pen->style == PS_NULL || (from.x == to.x && from.y == to.y)) return;
    if (pen->width <= 1 && pen->style == PS_SOLID && (from.x == to.x || from.y == to.y)) {
        // Horizontal and vertical lines are one rectangle: start pixel included, end excluded.
        // From the start pixel towards the end, without it; one pixel across.
        const auto span = [](LONG a, LONG b) {
            // Going from 10 to 4 gives the range 5 to 11, which is pixels 10 down to 5 without 4.
            // Equal ends give one pixel, the thickness across the line.
            return a < b ? std::pair{a, b} : a > b ? std::pair{b + 1, a + 1} : std::pair{a, a + 1};
        };
        const auto [left, right] = span(from.x, to.x);
        const auto [top, bottom] = span(from.y, to.y);
        S().raster.Fill(RECT{left, top, right, bottom}, pen->color);
        return;
    }
    cairo_t* cr = S().raster.Cairo();
    if (!cr) return;
    SetSource(cr, pen->color);
    // Wider pens draw an unbroken line whatever their dash style. The half pixel puts the line
    // through pixel centres.
    if (pen->width > 1) {
        cairo_set_line_width(cr, pen->width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr);
        return;
    }
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
    if (std::max(dx, dy) > kLongLine) {
        // Far longer than any surface: let cairo clip it instead of walking every pixel.
        const double dots[] = {1.0, 1.0}, dashes[] = {4.0, 2.0};
        // The dash lengths match the pixel walk below: one on and one off for dots, four on and
        // two off for dashes.
        if (pen->style == PS_DOT) cairo_set_dash(cr, dots, 2, 0);
        if (pen->style == PS_DASH) cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr);
        return;
    }
    // A one-pixel line: Bresenham's pixels from `from` up to, not including, `to`.
    const long long sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    // The error term decides when to step in x, in y or in both. From (0, 0) to (4, 2) it starts
    // at 4 - 2 = 2 and the walk paints (0, 0), (1, 1), (2, 1) and (3, 2), then stops on reaching
    // (4, 2).
    long long err = dx - dy, x = from.x, y = from.y;
    for (long long i = 0; !(x == to.x && y == to.y); ++i) {
        // The pattern counts pixels from this segment's start, so it begins anew at each corner of
        // a polyline or polygon.
        const bool on = pen->style == PS_DOT ? i % 2 == 0 : pen->style == PS_DASH ? i % 6 < 4 : true;
        if (on) cairo_rectangle(cr, static_cast<double>(x), static_cast<double>(y), 1, 1);
        // Both tests use the error from before this step; that is what allows a diagonal move in
        // one pass.
        const long long e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // The pixel squares all run the same way round, so under the winding rule none can cancel
    // another.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// No surface is needed to set the position, and it is stored as given; StrokeLine applies Sane
// when it draws.
CPoint CDC::MoveTo(int x, int y) { return CPoint(std::exchange(S().a.position, POINT{x, y})); }

BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC) return FALSE;
    StrokeLine(S().a.position, POINT{x, y});
    // The position moves even when the pen draws nothing.
    S().a.position = POINT{x, y};
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(S().a.position); }

// --- Pixels ---

COLORREF CDC::GetPixel(int x, int y) const {
    cairo_surface_t* surface = S().raster.Surface();
    if (!gfx::RasterTarget::IsPixelSurface(surface)) return CLR_INVALID;
    const POINT dc = Sane(POINT{x, y});
    const POINT at = S().raster.ToSurface(dc);
    const int sx = at.x, sy = at.y;
    // The bounds and Visible work in surface pixels, while DevicePixel below takes the DC point,
    // so both forms are kept.
    if (sx < 0 || sy < 0 || sx >= gfx::LogicalWidth(surface) || sy >= gfx::LogicalHeight(surface) ||
        !S().raster.Visible(sx, sy))
        return CLR_INVALID;
    // At a device scale, the device pixel under the logical pixel's centre (mirrored, the
    // reflection of the one it would be unmirrored).
    const double scale = gfx::SurfaceScale(surface);
    const POINT device = S().raster.DevicePixel(dc, scale);
    // The clamp keeps the column within the row when a mirrored pixel falls just past its edge.
    const int dx = std::clamp<int>(device.x, 0, cairo_image_surface_get_width(surface) - 1), dy = device.y;
    // Cairo may still hold drawing back; flushing is required before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A surface that failed after the DC was attached has no pixels to read.
    if (!data || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return CLR_INVALID;
    // The stride counts bytes, not pixels, so the row is found on a byte pointer and only then
    // read as 32-bit pixels.
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(dy) * cairo_image_surface_get_stride(surface);
    const std::uint32_t rgb = gfx::RasterTarget::ToOpaqueRgb(reinterpret_cast<const std::uint32_t*>(row)[dx],
                                          cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
    // Cairo keeps red in the higher bits and COLORREF in the lowest: 0xFF8000 becomes RGB(255,
    // 128, 0).
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC) return CLR_INVALID;
    const POINT at = S().raster.ToSurface(Sane(POINT{x, y}));
    // Visibility is tested first because cairo would clip silently, and the caller must learn that
    // nothing was set.
    if (!S().raster.Visible(at.x, at.y)) return CLR_INVALID;
    cairo_t* cr = S().raster.Cairo();
    if (!cr) return CLR_INVALID;
    SetSource(cr, color);
    cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
    // The top byte is dropped, so the result has the same form as GetPixel's.
    return color & 0xFFFFFF;
}
