#pragma once
// What a CDC holds (colours, modes, selections, clip, the surface it draws on) and the
// coordinate and pixel helpers its parts share. Only the CDC sources include it.

#include "platform/gfx/CDC.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/BrushData.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/FontData.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/PenData.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace gfx {
struct ShapedText;
} // namespace gfx

namespace gfx::dc {

inline void SetSource(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

inline RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// A rectangle of whole pixels. At a fractional device scale its edges would fall inside
// device pixels and blur; they move to the nearest device pixel edge, so a 1-pixel line
// stays one solid row of device pixels.
inline void AddSnappedRect(cairo_t* cr, double left, double top, double width, double height) {
    const double scale = gfx::SurfaceScale(cairo_get_target(cr));
    if (scale == std::floor(scale)) {
        cairo_rectangle(cr, left, top, width, height);
        return;
    }
    double x0 = left, y0 = top, x1 = left + width, y1 = top + height;
    // cairo's device space leaves the surface's scale out: the device pixels are `scale` times it.
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const auto snap = [scale](double v) { return std::round(v * scale) / scale; };
    x0 = snap(x0), y0 = snap(y0), x1 = snap(x1), y1 = snap(y1);
    // Never thinner than a device pixel where it had any width.
    if (width != 0 && x1 == x0) x1 += (width > 0 ? 1 : -1) / scale;
    if (height != 0 && y1 == y0) y1 += (height > 0 ? 1 : -1) / scale;
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// In doubles, so rectangles spanning most of the integer range do not overflow.
inline void AddRect(cairo_t* cr, const RECT& r) {
    AddSnappedRect(cr, r.left, r.top, static_cast<double>(r.right) - r.left, static_cast<double>(r.bottom) - r.top);
}

// Sizes of caller-given rectangles, which may span more than the int range.
inline long long Width(const RECT& r) { return static_cast<long long>(r.right) - r.left; }
inline long long Height(const RECT& r) { return static_cast<long long>(r.bottom) - r.top; }
inline int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Coordinates are kept within +-2^22 on the way in: far beyond any surface, far from
// the int limits so edge arithmetic (+1, -1, +width) cannot overflow, and inside the
// range of cairo's fixed-point geometry.
inline constexpr LONG kCoordLimit = 1 << 22;
inline LONG Sane(LONG v) { return std::clamp<LONG>(v, -kCoordLimit, kCoordLimit); }
inline RECT Sane(const RECT& r) { return RECT{Sane(r.left), Sane(r.top), Sane(r.right), Sane(r.bottom)}; }
inline POINT Sane(POINT p) { return POINT{Sane(p.x), Sane(p.y)}; }

// x + cx without overflow, kept inside the coordinate range.
inline LONG Extend(LONG start, long long size) {
    const long long end = static_cast<long long>(start) + size;
    return static_cast<LONG>(std::clamp<long long>(end, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

template <class T>
struct Selection {
    HGDIOBJ handle = nullptr;
    std::shared_ptr<T> data;

    void Set(HGDIOBJ h) {
        handle = h;
        data = nullptr;
        if (h) data = std::static_pointer_cast<T>(gfx::GdiHandleTable::Instance().Find(h));
    }
    // The same, with the object the caller already looked up.
    void Set(HGDIOBJ h, const std::shared_ptr<gfx::GdiObject>& object) {
        handle = h;
        data = std::static_pointer_cast<T>(object);
    }
};

// The stock font, pen and brush every DC starts with. Stock objects are never deleted, so
// they are looked up once.
struct StartSelections {
    HGDIOBJ font, pen, brush;
    std::shared_ptr<gfx::GdiObject> fontData, penData, brushData;
};
inline const StartSelections& DcStartSelections() {
    static const StartSelections start = [] {
        StartSelections s{::GetStockObject(SYSTEM_FONT), ::GetStockObject(BLACK_PEN), ::GetStockObject(WHITE_BRUSH),
                          nullptr, nullptr, nullptr};
        s.fontData = gfx::GdiHandleTable::Instance().Find(s.font);
        s.penData = gfx::GdiHandleTable::Instance().Find(s.pen);
        s.brushData = gfx::GdiHandleTable::Instance().Find(s.brush);
        return s;
    }();
    return start;
}

// A colour as a pixel surface holds it, 0xRRGGBB.
inline std::uint32_t PixelRgb(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// A pixel of an ARGB32 (premultiplied) or RGB24 surface as an opaque colour.
inline std::uint32_t ToOpaqueRgb(std::uint32_t px, bool hasAlpha) {
    const std::uint32_t a = hasAlpha ? px >> 24 : 255;
    if (a == 255) return px & 0xFFFFFF;
    if (a == 0) return 0;
    auto un = [&](int shift) {
        return std::min<std::uint32_t>(255, (((px >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    };
    return un(16) | un(8) | un(0);
}

inline bool IsPixelSurface(cairo_surface_t* s) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t f = cairo_image_surface_get_format(s);
    return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}

// Writes `pixel` into every pixel of `part` (surface pixels, inside the surface). Rows go through
// wmemset (32-bit units here), which the C library runs with the widest stores the processor
// has; a column or a narrow strip, one row a few pixels wide, is cheaper stored directly.
inline void FillPixels(unsigned char* data, int stride, const RECT& part, std::uint32_t pixel) {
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

// Copies `n` pixels with their unused byte set, as alpha.
void MakeOpaqueCopy(std::uint32_t* to, const std::uint32_t* in, int n);

// A pixel surface whose pixels are the DC's own: the direct writes (fills, kept text) work
// in DC pixels, so a surface drawn at a device scale takes cairo's path instead.
inline bool IsDirectSurface(cairo_surface_t* s) { return IsPixelSurface(s) && gfx::SurfaceScale(s) == 1.0; }

// The device scale of a pixel surface when it is a whole number, the same both ways and
// without an offset (1 for a plain surface); 0 otherwise.
inline int WholeScale(cairo_surface_t* s) {
    if (!IsPixelSurface(s)) return 0;
    double x = 1.0, y = 1.0, dx = 0.0, dy = 0.0;
    cairo_surface_get_device_scale(s, &x, &y);
    cairo_surface_get_device_offset(s, &dx, &dy);
    if (x != y || dx != 0.0 || dy != 0.0 || !(x >= 1.0 && x <= 16.0) || x != std::floor(x)) return 0;
    return static_cast<int>(x);
}

}  // namespace gfx::dc

struct CDC::State {
    struct Attributes {
        bool hasUserClip = false;
        RECT userClip{};  // DC coordinates
        bool hasMeta = false;
        RECT meta{};  // DC coordinates
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        POINT position{};
        POINT brushOrg{};
        gfx::dc::Selection<gfx::FontData> font;
        gfx::dc::Selection<gfx::PenData> pen;
        gfx::dc::Selection<gfx::BrushData> brush;
        gfx::dc::Selection<gfx::BitmapData> bitmap;
    };

    // Back to a DC that draws nowhere, keeping the lists' room for the next attachment unless
    // it grew past what a few dozen rectangles take (a window with very many children).
    void Reset() {
        target.reset();
        cr.reset();
        ClearKeepingRoom(deadContexts);
        origin = POINT{};
        ClearKeepingRoom(system);
        memory = false;
        a = Attributes{};
        ClearKeepingRoom(saved);
        ClearKeepingRoom(appliedClip);
        clipApplied = false;
    }
    template <class List>
    static void ClearKeepingRoom(List& list) {
        constexpr std::size_t kRoom = 64;
        if (list.capacity() > kRoom) List().swap(list);
        else list.clear();
    }

    gfx::SurfacePtr target;
    gfx::ContextPtr cr;
    std::vector<gfx::ContextPtr> deadContexts;
    POINT origin{};
    std::vector<RECT> system;  // surface coordinates
    bool memory = false;
    Attributes a;
    std::vector<Attributes> saved;

    void ResetSelections();

    // The clip last given to `cr` (surface rectangles), valid while clipApplied holds.
    std::vector<RECT> appliedClip;
    bool clipApplied = false;

    // The cairo context is made when drawing first needs it: a DC that only fills and copies
    // pixels (a paint's window DC, say) never makes one.
    bool SetTarget(cairo_surface_t* surface);

    // A memory DC draws on its selected bitmap, all of which is visible.
    bool TargetBitmap();

    // Calls `f` with each visible rectangle in surface coordinates, meta region and user
    // clip applied.
    template <class F>
    void ForEachVisibleRect(F&& f) const {
        RECT u = a.userClip;
        OffsetRect(&u, origin.x, origin.y);
        RECT m = a.meta;
        OffsetRect(&m, origin.x, origin.y);
        for (const RECT& s : system) {
            RECT r = s;
            if (a.hasMeta && !IntersectRect(&r, &r, &m)) continue;
            if (a.hasUserClip && !IntersectRect(&r, &r, &u)) continue;
            if (!IsRectEmpty(&r)) f(r);
        }
    }
    // How many rectangles the clip has and their bounding box (surface coordinates),
    // counted in place: clip queries come several times a paint and allocate nothing.
    std::size_t EffectiveClipBox(RECT* box) const {
        std::size_t n = 0;
        RECT bounds{};
        ForEachVisibleRect([&](const RECT& r) {
            UnionRect(&bounds, &bounds, &r);
            ++n;
        });
        if (box) *box = bounds;
        return n;
    }

    // The context with a clean transform (DC coordinates), no antialiasing and the
    // current clip, or null without a surface.
    cairo_t* Prepare();

    // Whether the context still has the clip this DC wants (called with the identity
    // transform). Besides the rectangles last given, cairo's own extents are compared: a
    // caller of GetCairoContext that restored an older state brings an older clip back.
    bool ClipUnchanged() const;

    // Fills the DC rectangle `r` with an opaque colour by writing the pixels, as cairo's
    // fill of a whole-pixel rectangle would, without its path and clip machinery. False
    // (nothing done) when the target is not a plain pixel surface.
    bool FastFill(const RECT& r, COLORREF color);

    // Fills the DC rectangle `r` with opaque lines, rows when `vertical` and columns otherwise,
    // `linesAt(pos, out, n)` giving the colours (0xRRGGBB) of the n lines from DC coordinate `pos`
    // on: the pixels of a solid fill per line, written in one pass. At a whole-number device
    // scale a logical line is that many device lines, as cairo fills whole logical pixels there.
    // False (nothing done) on other surfaces and at other scales.
    template <class LinesAt>
    bool FastLines(const RECT& r, bool vertical, LinesAt&& linesAt);

    // Whether the target and `from` are two plain pixel surfaces in good order, as the copies
    // written into the pixels need.
    bool DirectPair(cairo_surface_t* from) const;
    // The target's pixels and `from`'s, with their strides.
    struct Planes {
        unsigned char* data;
        int stride;
        const unsigned char* source;
        int sourceStride;
    };
    Planes PlanesOf(cairo_surface_t* from) const {
        return {cairo_image_surface_get_data(target.get()), cairo_image_surface_get_stride(target.get()),
                cairo_image_surface_get_data(from), cairo_image_surface_get_stride(from)};
    }

    // For a copy from `from` written into the pixels: the DC rectangle `dest` as target
    // surface pixels on the surface, in `area`, both surfaces flushed; false when none is on it.
    bool CopyArea(const RECT& dest, cairo_surface_t* from, RECT& area);

    // Copies the pixels of `from` into the DC rectangle `dest`, the source pixel of DC point p
    // being `from`'s pixel p - shift, as cairo's SOURCE copy would, row by row: the bytes as
    // they are between surfaces of one format, made opaque from one without alpha into one
    // with it. False (nothing done) for other surfaces; `dest` must map inside `from`.
    bool DirectCopy(const RECT& dest, cairo_surface_t* from, POINT shift);

    // The dotted frame of DrawFocusRect written into the pixels: every other pixel of the four
    // edges, checkered from the DC's origin, inverted, as cairo's DIFFERENCE with white does
    // to an opaque pixel (and its store into a surface without alpha, which clears the unused
    // byte). False (nothing done) unless the target is a pixel surface, one with alpha only
    // when the frame's pixels are all opaque.
    bool DirectFocusRect(const RECT& r);

    // Copies the DC rectangle `src` of `from` (whose DC has its (0, 0) at `fromOrigin`) to
    // the DC rectangle `dest` of the same size, as the opaque copy composited over the target
    // would: each pixel made opaque, except those of `*key` and those off `from`, which leave
    // the target's pixel as it is. False (nothing done) for other surfaces.
    bool DirectKeyedCopy(const RECT& dest, cairo_surface_t* from, POINT fromOrigin, const RECT& src,
                         const COLORREF* key);

    // The part of the DC rectangle `box` that drawing may touch (surface pixels), when it is
    // one rectangle.
    bool SingleVisiblePart(const RECT& box, RECT& out) const;

    // Draws a shaped label from its glyphs' coverage (see TextCoverage) with its layout's origin
    // at `at`, over its background cell (`cell` at `cellAt`) in OPAQUE mode, clipped to `box`
    // when `clipped`: cairo's pixels without cairo. False (nothing done) when the label has no
    // coverage or the target is not a plain pixel surface.
    bool DrawCoverage(const gfx::ShapedText& shaped, const RECT& box, bool clipped, POINT cellAt, POINT at, SIZE cell);

    // Whether the surface pixel (sx, sy) may be touched.
    bool Visible(int sx, int sy) const;

    gfx::FontData* Font() const { return a.font.data.get(); }

    // Fills the path `path(0)` with the brush, then strokes `path(inset)` with the pen,
    // inset by half the pen's width so the outline stays inside the shape.
    template <class Path>
    void FillAndOutline(cairo_t* c, Path&& path) const {
        if (SetBrushSource(c, a.brush.data.get())) {
            path(0.0);
            cairo_fill(c);
        }
        const gfx::PenData* pen = a.pen.data.get();
        if (pen && pen->style != PS_NULL) {
            path(pen->width / 2.0);
            gfx::dc::SetSource(c, pen->color);
            cairo_set_line_width(c, pen->width);
            cairo_stroke(c);
        }
    }

    // Sets the source to the brush (pattern brushes tiled from the brush origin);
    // false for hollow or missing brushes.
    bool SetBrushSource(cairo_t* c, const gfx::BrushData* brush) const;
};
