#pragma once
// Where a device context's drawing lands: a surface, where the DC's (0, 0) lies on it, the
// rectangles the DC may touch, and the one rule that puts logical pixels on device pixels.
//
// Fills, gradient lines, copies, keyed copies and the dotted focus frame are written straight
// into the pixels of a plain ARGB32 or RGB24 image surface, at any device scale; any other
// surface gets the same call drawn through cairo. Every write walks the visible rectangles the
// same way (ForEachPart), and every rectangle is snapped by one rule (DeviceSpan): an edge at
// logical v lands on device edge floor(v * scale + 1/2), so rectangles sharing an edge meet
// exactly, and a side one logical pixel long takes ceil(scale) device pixels from its start,
// so a one-pixel line has one width at a given scale and always covers its logical pixel.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/CairoPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class PELMORA_API RasterTarget {
public:
    // The DC's own clip (DC coordinates), kept and restored with its saved states.
    struct Clip {
        bool hasUser = false;
        RECT user{};
        bool hasMeta = false;
        RECT meta{};
    };

    // The colours (0xRRGGBB) of the `n` lines from DC coordinate `pos` on, asked for in order.
    class LineColours {
    public:
        virtual void Get(long long pos, std::uint32_t* out, long n) = 0;

    protected:
        ~LineColours() = default;
    };

    explicit RasterTarget(const Clip& clip) : m_clip(clip) {}
    RasterTarget(const RasterTarget&) = delete;
    RasterTarget& operator=(const RasterTarget&) = delete;

    // Draws on `surface` from now on; false (drawing nowhere) for a missing or failed one.
    bool SetTarget(cairo_surface_t* surface);
    // Draws nowhere, keeping the lists' room for the next target.
    void Reset();
    cairo_surface_t* Surface() const { return m_target.get(); }
    // Whether the lists' room is small enough to keep for another DC.
    bool Small(std::size_t room) const;

    // Where the DC's (0, 0) lies on the surface, and what it may touch (surface coordinates,
    // logical pixels).
    POINT origin{};
    std::vector<RECT> system;

    // The device edges [from, to) of the logical span [start, end) at `scale`; `line` gives a
    // span one logical pixel long its fixed width. The parts of a clip take their edges as they
    // are (no `line`): a window's one-pixel strip beside its child ends where the child starts.
    static void DeviceSpan(double start, double end, double scale, long long& from, long long& to, bool line = true);
    // A rectangle of surface coordinates in device pixels, by DeviceSpan.
    static RECT DeviceRect(const RECT& r, double scale, bool line = true);
    // Device pixels per logical pixel when the surface is written directly, 0 otherwise.
    double DirectScale() const;

    // Whether `s` is an ARGB32 or RGB24 image surface.
    static bool IsPixelSurface(cairo_surface_t* s);
    // A pixel of an ARGB32 (premultiplied) or RGB24 surface as an opaque colour, 0xRRGGBB.
    static std::uint32_t ToOpaqueRgb(std::uint32_t px, bool hasAlpha) {
        const std::uint32_t a = hasAlpha ? px >> 24 : 255;
        if (a == 255) return px & 0xFFFFFF;
        if (a == 0) return 0;
        const auto un = [&](int shift) {
            const std::uint32_t v = (((px >> shift) & 0xFF) * 255 + a / 2) / a;
            return (v < 255 ? v : 255) << shift;
        };
        return un(16) | un(8) | un(0);
    }

    // Calls `f` with each visible rectangle in surface coordinates, meta region and user
    // clip applied.
    template <class F>
    void ForEachVisibleRect(F&& f) const {
        RECT u = m_clip.user;
        OffsetRect(&u, origin.x, origin.y);
        RECT m = m_clip.meta;
        OffsetRect(&m, origin.x, origin.y);
        for (const RECT& s : system) {
            RECT r = s;
            if (m_clip.hasMeta && !IntersectRect(&r, &r, &m)) continue;
            if (m_clip.hasUser && !IntersectRect(&r, &r, &u)) continue;
            if (!IsRectEmpty(&r)) f(r);
        }
    }
    // How many rectangles the clip has and their bounding box (surface coordinates), counted in
    // place: clip queries come several times a paint and allocate nothing.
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
    // Whether the surface pixel (sx, sy) may be touched.
    bool Visible(int sx, int sy) const;

    // The cairo context with a clean transform (DC coordinates), no antialiasing and the
    // current clip, or null without a surface.
    cairo_t* Cairo();
    // Adds a rectangle of DC coordinates to `cr`'s path, snapped as the pixels are.
    static void AddRect(cairo_t* cr, double left, double top, double width, double height, bool line = true);
    static void AddRect(cairo_t* cr, const RECT& r);

    // The DC rectangle `r` in one opaque colour.
    void Fill(const RECT& r, COLORREF color);
    // The DC rectangle `r` in opaque lines, rows when `vertical` and columns otherwise, each the
    // colour `colours` gives for its DC coordinate.
    void FillLines(const RECT& r, bool vertical, LineColours& colours);
    // Copies the pixels of `from` into the DC rectangle `dest`, the source pixel of DC point p
    // being `from`'s pixel p - shift (surface coordinates of `from`), as cairo's SOURCE copy.
    void Copy(const RECT& dest, cairo_surface_t* from, POINT shift);
    // Copies the DC rectangle `src` of `from` (whose DC has its (0, 0) at `fromOrigin`) onto the
    // DC rectangle `dest`, scaled, made opaque, leaving out the pixels of `*key` if given and
    // those off `from`. False when nothing could be drawn.
    bool KeyedCopy(const RECT& dest, cairo_surface_t* from, POINT fromOrigin, const RECT& src, const COLORREF* key);
    // The dotted frame just inside `r`: every other pixel of its edges, checkered from the DC's
    // origin, inverted.
    void FocusDots(const RECT& r);
    // The part of the DC rectangle `box` drawing may touch (surface coordinates) when it is one
    // rectangle of a directly written surface, inside it (and, with `limited`, with few enough
    // device pixels to keep).
    bool KeptBox(const RECT& box, RECT& out, bool limited) const;

private:
    // The target's pixels, when they can be written directly.
    struct Pixels {
        unsigned char* data = nullptr;
        int stride = 0;
        int width = 0;
        int height = 0;
        double scale = 1.0;
        bool alpha = false;
        std::uint32_t* Row(long y) const {
            return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        }
    };
    // False for surfaces that cannot be written directly.
    static bool PixelsOf(cairo_surface_t* surface, Pixels& out);
    // The target's, as found when it was set, while the surface is in good order.
    bool TargetPixels(Pixels& out) const {
        if (!m_direct || cairo_surface_status(m_target.get()) != CAIRO_STATUS_SUCCESS) return false;
        out = m_pixels;
        return true;
    }
    // Calls `f(part)` for each part of the device rectangle `area` inside the surface and the
    // clip, the surface flushed before and each part marked dirty after.
    template <class F>
    void ForEachPart(const Pixels& pixels, const RECT& area, F&& f);
    bool ClipUnchanged() const;

    bool DirectFocusDots(const RECT& r);
    bool DirectKeyedCopy(const RECT& dest, cairo_surface_t* from, POINT fromOrigin, const RECT& src,
                         const COLORREF* key);

    const Clip& m_clip;
    SurfacePtr m_target;
    Pixels m_pixels;
    bool m_direct = false;
    ContextPtr m_cr;
    // Contexts a failed operation left dead, kept until detaching: a caller may still hold one.
    std::vector<ContextPtr> m_deadContexts;
    // The clip last given to the context (surface rectangles), valid while m_clipApplied holds.
    std::vector<RECT> m_appliedClip;
    bool m_clipApplied = false;
};

}  // namespace gfx
