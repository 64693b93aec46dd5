// CDC's text: drawing, measuring and the kept copies of drawn labels.
#include "platform/gfx/CDC.h"

#include "platform/gfx/CDCState.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/PreparedText.h"
#include "platform/gfx/TextLayoutCache.h"

#include <pango/pangocairo.h>

using namespace gfx::dc;

namespace {

std::string_view CountedText(LPCTSTR text, int count) {
    if (!text) return {};
    if (count < 0) return std::string_view(text);
    return std::string_view(text, static_cast<std::size_t>(count));
}

}  // namespace

// --- Text ---

bool CDC::State::DrawCoverage(const gfx::ShapedText& shaped, const RECT& box, bool clipped, const RECT& cell, POINT at) {
    // The coverage is in logical pixels, which are the surface's own only at scale 1.
    cairo_surface_t* surface = raster.Surface();
    if (raster.DirectScale() != 1.0) return false;
    const gfx::TextCoverage* coverage = shaped.Coverage();
    if (!coverage) return false;
    if (a.bkMode == OPAQUE) {
        RECT filled = cell;
        if (!clipped || IntersectRect(&filled, &filled, &box)) raster.Fill(filled, a.bkColor);
    }
    RECT limit{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    if (clipped) {
        const RECT b = raster.ToSurface(box);
        if (!IntersectRect(&limit, &limit, &b)) return true;
    }
    const POINT layoutAt = at;
    const RECT bounds = coverage->Bounds(layoutAt);
    if (!IntersectRect(&limit, &limit, &bounds)) return true;
    if (!gfx::SurfaceHasPixels(surface)) return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    raster.ForEachVisibleRect([&](const RECT& visible) {
        RECT part{};
        if (!IntersectRect(&part, &limit, &visible)) return;
        coverage->Draw(data, stride, layoutAt, part, a.textColor);
        cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left, part.bottom - part.top);
    });
    return true;
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    return DrawText(CountedText(text, count), rect, format);
}

int CDC::DrawText(std::string_view text, LPRECT rect, UINT format) {
    if (!m_hDC || !rect) return 0;
    State& s = S();
    gfx::FontData* font = s.Font();
    if (!font) return 0;
    const bool single = format & DT_SINGLELINE;
    const RECT box = Sane(*rect);
    // Pango measures widths in 1/1024 pixel ints; wider boxes gain nothing anyway.
    const int width = static_cast<int>(std::clamp<long long>(Width(box), 0, 1 << 20));
    const gfx::PreparedText prepared = gfx::PreparedText::From(text, format);
    // Mirrored, the box is: its logical left is its device right, and the text, which reads
    // normally, is placed at the mirror of where it would be and aligned to the mirrored sides.
    const bool mirrored = s.raster.Mirrored();

    gfx::TextRequest request;
    request.text = prepared.text;
    request.underlines = prepared.underlines;
    request.rightToLeft = mirrored || (format & DT_RTLREADING);
    if ((format & DT_WORDBREAK) && !single && !(format & DT_CALCRECT && width == 0)) {
        request.wrap = gfx::TextWrap::Words;
        request.width = width;
    } else if (format & DT_END_ELLIPSIS) {
        request.ellipsis = gfx::TextEllipsis::End;
        request.width = width;
    }
    if (format & DT_CENTER) request.alignment = PANGO_ALIGN_CENTER;
    else if (format & DT_RIGHT) request.alignment = mirrored ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    else if (mirrored) request.alignment = PANGO_ALIGN_RIGHT;
    if (format & DT_CALCRECT) {
        // Measuring reports the natural size, not a cut one.
        request.ellipsis = gfx::TextEllipsis::None;
        if (request.wrap == gfx::TextWrap::None) request.width = -1;
    }
    const gfx::ShapedText* shaped = gfx::TextLayoutCache::Instance().Shape(*font, request);
    if (!shaped) return 0;
    const PangoRectangle& logical = shaped->logical;
    const int textHeight = prepared.text.empty() ? font->Height() : logical.height;

    if (format & DT_CALCRECT) {
        rect->right = Extend(rect->left, logical.width);
        rect->bottom = Extend(rect->top, textHeight);
        return textHeight;
    }

    // Placed in unmirrored DC coordinates: the box's mirror there, the sides swapped.
    const LONG boxLeft = mirrored ? s.raster.ToSurface(box).left - s.raster.origin.x : box.left;
    int placedX = boxLeft;
    if (format & DT_CENTER) placedX += (width - logical.width) / 2;
    else if (((format & DT_RIGHT) != 0) != mirrored) placedX += width - logical.width;
    int y = box.top;
    if (single && (format & DT_VCENTER)) y += static_cast<int>((Height(box) - textHeight) / 2);
    else if (single && (format & DT_BOTTOM)) y = box.bottom - textHeight;
    // The text's cell in DC coordinates.
    RECT cell{placedX, y, Extend(placedX, logical.width), Extend(y, textHeight)};
    if (mirrored) {
        OffsetRect(&cell, s.raster.origin.x, 0);
        cell = s.raster.FromSurface(cell);
        OffsetRect(&cell, 0, s.raster.origin.y);
    }

    const auto render = [&] {
        if (s.DrawCoverage(*shaped, box, !(format & DT_NOCLIP), cell,
                           POINT{Extend(placedX - logical.x, s.raster.origin.x), Extend(y - logical.y, s.raster.origin.y)}))
            return true;
        cairo_t* cr = s.raster.Cairo();
        if (!cr) return false;
        cairo_save(cr);
        if (!(format & DT_NOCLIP)) {
            gfx::RasterTarget::AddRect(cr, box.left, box.top, static_cast<double>(Width(box)), static_cast<double>(Height(box)), false);
            cairo_clip(cr);
        }
        s.raster.Unmirror(cr);
        if (s.a.bkMode == OPAQUE && !prepared.text.empty()) {
            SetSource(cr, s.a.bkColor);
            AddSnappedRect(cr, placedX, y, logical.width, textHeight);
            cairo_fill(cr);
        }
        SetSource(cr, s.a.textColor);
        cairo_move_to(cr, placedX - logical.x, y - logical.y);
        if (PangoLayout* layout = shaped->Layout()) pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        return true;
    };
    // A label drawn before over the same pixels is copied, not rendered again. Only the
    // pixels around its ink are compared and copied: the rest of the box stays as it is.
    RECT reach{};
    if ((format & DT_NOCLIP) || prepared.text.empty() || prepared.text.size() > gfx::TextLayoutCache::kMaxCachedBytes ||
        !s.raster.KeptBox(box, reach, false)) {
        render();
        return textHeight;
    }
    // Antialiasing may shade a pixel beside the ink; before it keeps a label the cache checks
    // that a wider ring around it stayed untouched.
    constexpr int kInkMargin = 2, kCheckedMargin = 16;
    const PangoRectangle& ink = shaped->ink;
    // In the surface's device pixels, as the cache works (`reach` is already).
    const double scale = s.raster.DirectScale();
    const int inkLeft = placedX - logical.x + ink.x, inkTop = y - logical.y + ink.y;
    RECT drawn{inkLeft - kInkMargin, inkTop - kInkMargin, Extend(inkLeft, ink.width) + kInkMargin,
               Extend(inkTop, ink.height) + kInkMargin};
    if (s.a.bkMode == OPAQUE) {
        const RECT filled{placedX, y, Extend(placedX, logical.width), Extend(y, textHeight)};
        UnionRect(&drawn, &drawn, &filled);
    }
    OffsetRect(&drawn, s.raster.origin.x, s.raster.origin.y);
    RECT checked = drawn;
    InflateRect(&checked, kCheckedMargin - kInkMargin, kCheckedMargin - kInkMargin);
    drawn = gfx::RasterTarget::DeviceRect(drawn, scale, false);
    checked = gfx::RasterTarget::DeviceRect(checked, scale, false);
    // A label whose ink lies outside what shows (a stripe half under the caption) is kept over
    // all it could reach, so that it is not drawn again to change nothing.
    RECT kept{};
    if (!IntersectRect(&reach, &reach, &checked)) {
        render();
        return textHeight;
    }
    if (!IntersectRect(&kept, &drawn, &reach)) kept = reach;
    using Key = gfx::KeptDrawingCache::TextKey;
    const double steps = Key::kOriginSteps;
    const double originX = (static_cast<double>(placedX - logical.x) + s.raster.origin.x) * scale;
    const double originY = (static_cast<double>(y - logical.y) + s.raster.origin.y) * scale;
    const double fx = (originX - kept.left) * steps, fy = (originY - kept.top) * steps;
    // A label whose origin falls between those steps is not kept.
    constexpr double kLimit = 1 << 30;
    if (!IntersectRect(&kept, &kept, &reach) || fx != std::floor(fx) || fy != std::floor(fy) || std::abs(fx) >= kLimit ||
        std::abs(fy) >= kLimit) {
        render();
        return textHeight;
    }
    Key key;
    key.layout = shaped->serial;
    key.color = s.a.textColor;
    key.background = s.a.bkMode == OPAQUE ? s.a.bkColor : Key::kTransparent;
    key.origin = POINT{static_cast<LONG>(fx), static_cast<LONG>(fy)};
    key.scale = static_cast<int>(std::lround(scale * 16));
    key.mirrored = mirrored;
    gfx::KeptDrawingCache::Instance().DrawOrReuse(key, s.raster.Surface(), kept, reach, render);
    return textHeight;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return TextOut(x, y, CountedText(text, count)); }

BOOL CDC::TextOut(int x, int y, std::string_view text) {
    if (!m_hDC) return FALSE;
    x = Sane(x);
    y = Sane(y);
    State& s = S();
    gfx::FontData* font = s.Font();
    if (!font) return FALSE;
    const gfx::PreparedText prepared = gfx::PreparedText::From(text, DT_NOPREFIX | DT_SINGLELINE);
    gfx::TextRequest request;
    request.text = prepared.text;
    request.rightToLeft = s.raster.Mirrored();
    const gfx::ShapedText* shaped = gfx::TextLayoutCache::Instance().Shape(*font, request);
    cairo_t* cr = s.raster.Cairo();
    PangoLayout* layout = shaped ? shaped->Layout() : nullptr;
    if (!layout || !cr) return FALSE;
    // The text's box [x, x + cx) is mirrored; the text in it reads normally.
    const RECT cell{x, y, Extend(x, shaped->logical.width), Extend(y, shaped->logical.height)};
    const int placedX = s.raster.Mirrored() ? s.raster.ToSurface(cell).left - s.raster.origin.x : x;
    s.raster.Unmirror(cr);
    if (s.a.bkMode == OPAQUE && !prepared.text.empty()) {
        SetSource(cr, s.a.bkColor);
        cairo_rectangle(cr, placedX, y, shaped->logical.width, shaped->logical.height);
        cairo_fill(cr);
    }
    SetSource(cr, s.a.textColor);
    cairo_move_to(cr, placedX - shaped->logical.x, y - shaped->logical.y);
    pango_cairo_show_layout(cr, layout);
    return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const { return GetTextExtent(CountedText(text, count)); }

CSize CDC::GetTextExtent(std::string_view text) const {
    gfx::FontData* font = S().Font();
    if (!m_hDC || !font) return CSize(0, 0);
    if (text.empty()) return CSize(0, font->Height());
    const gfx::PreparedText prepared = gfx::PreparedText::From(text, DT_NOPREFIX | DT_SINGLELINE);
    gfx::TextRequest request;
    request.text = prepared.text;
    const gfx::ShapedText* shaped = gfx::TextLayoutCache::Instance().Shape(*font, request);
    if (!shaped) return CSize(0, font->Height());
    return CSize(shaped->logical.width, font->Height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    gfx::FontData* font = S().Font();
    if (!metrics || !m_hDC || !font) return FALSE;
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = font->Height();
    metrics->tmAscent = font->Ascent();
    metrics->tmDescent = font->Descent();
    const LONG em = font->LogFont().lfHeight < 0 ? -font->LogFont().lfHeight : font->Height();
    metrics->tmInternalLeading = std::max<LONG>(0, font->Height() - em);
    metrics->tmAveCharWidth = font->AveCharWidth();
    metrics->tmMaxCharWidth = font->MaxCharWidth();
    metrics->tmWeight = font->LogFont().lfWeight;
    return TRUE;
}
