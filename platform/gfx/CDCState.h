#pragma once
// What a CDC holds (colours, modes, selections, clip, the raster target it draws on) and the
// coordinate helpers its parts share. Only the CDC sources include it.

#include "platform/gfx/CDC.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/BrushData.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/FontData.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/PenData.h"
#include "platform/gfx/RasterTarget.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Rectangles of DC coordinates added to a path, snapped as the pixels are.
inline void AddRect(cairo_t* cr, const RECT& r) { gfx::RasterTarget::AddRect(cr, r); }
inline void AddSnappedRect(cairo_t* cr, double left, double top, double width, double height) {
    gfx::RasterTarget::AddRect(cr, left, top, width, height);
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

}  // namespace gfx::dc

struct CDC::State {
    struct Attributes {
        gfx::RasterTarget::Clip clip;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        POINT position{};
        DWORD layout = LAYOUT_LTR;
        POINT brushOrg{};
        gfx::dc::Selection<gfx::FontData> font;
        gfx::dc::Selection<gfx::PenData> pen;
        gfx::dc::Selection<gfx::BrushData> brush;
        gfx::dc::Selection<gfx::BitmapData> bitmap;
    };

    Attributes a;
    // The surface, origin and visible rectangles; it reads the clip from `a`.
    gfx::RasterTarget raster{a.clip};
    bool memory = false;
    // What a right-to-left layout of a window's DC mirrors about (see CDC::SetLayoutWidth).
    LONG layoutWidth = 0;
    std::vector<Attributes> saved;

    // Whether the lists' room is small enough to keep for the next attachment.
    bool Small() const {
        constexpr std::size_t kRoom = 64;
        return raster.Small(kRoom) && saved.capacity() <= kRoom;
    }
    // Back to a DC that draws nowhere, keeping the lists' room for the next attachment.
    void Reset() {
        raster.Reset();
        memory = false;
        layoutWidth = 0;
        a = Attributes{};
        saved.clear();
    }

    void ResetSelections();

    // Draws a shaped label from its glyphs' coverage (see TextCoverage) with its layout's origin
    // at `at` (surface coordinates), over its background `cell` (DC coordinates) in OPAQUE mode,
    // clipped to `box` when `clipped`: cairo's pixels without cairo. False (nothing done) when
    // the label has no coverage or the target is not a plain pixel surface at scale 1.
    bool DrawCoverage(const gfx::ShapedText& shaped, const RECT& box, bool clipped, const RECT& cell, POINT at);

    // A memory DC draws on its selected bitmap, all of which is visible.
    bool TargetBitmap();
    // Gives the raster target the mirror of the layout: about the selected bitmap's width for a
    // memory DC, about the width the window system gave otherwise (without one, about what the
    // DC may touch right of its origin).
    void ApplyLayout() {
        LONG width = memory ? (a.bitmap.data ? a.bitmap.data->Width() : 0) : layoutWidth;
        if (!memory && width == 0)
            for (const RECT& r : raster.system) width = std::max<LONG>(width, r.right - raster.origin.x);
        raster.SetMirror((a.layout & LAYOUT_RTL) != 0, width);
    }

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
