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
//
// A right-to-left DC is mirrored about an area of its surface: DC x = 0 lies at the area's right
// edge and the DC rectangle [l, r) covers surface columns [o + w - r, o + w - l) (o the origin,
// w the area's width). On the device every rectangle is snapped as without the mirror, then
// reflected about the area's device span, so a mirrored picture is the unmirrored one reflected
// at every scale. The surface's visible rectangles are never mirrored.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/CairoPtr.h"

#include <cmath>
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

    // cairo gives a pixel whose centre lies exactly on an edge to one side of it; reflected, the
    // side changes. The mirrored transform is moved right by this fraction of a device pixel,
    // too little to change any other pixel of a fill, so such pixels go as their reflections
    // did unmirrored.
    static constexpr double kMirrorNudge = 1.0 / 256;
    // A right-to-left layout mirrored about the `width` logical pixels from the origin on, or none.
    void SetMirror(bool mirrored, LONG width) {
        m_mirrored = mirrored;
        m_mirrorWidth = width;
    }
    bool Mirrored() const { return m_mirrored; }
    LONG MirrorWidth() const { return m_mirrorWidth; }
    // A DC rectangle in surface coordinates (logical pixels), edges reflected when mirrored, and
    // back; a DC point names a pixel: x lies at surface column o + w - 1 - x.
    RECT ToSurface(const RECT& r) const {
        if (!m_mirrored) return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
        return RECT{Reflect(r.right), r.top + origin.y, Reflect(r.left), r.bottom + origin.y};
    }
    RECT FromSurface(const RECT& s) const {
        if (!m_mirrored) return RECT{s.left - origin.x, s.top - origin.y, s.right - origin.x, s.bottom - origin.y};
        return RECT{Reflect(s.right), s.top - origin.y, Reflect(s.left), s.bottom - origin.y};
    }
    POINT ToSurface(POINT p) const {
        return POINT{m_mirrored ? origin.x + m_mirrorWidth - 1 - p.x : p.x + origin.x, p.y + origin.y};
    }
    POINT FromSurface(POINT s) const {
        return POINT{m_mirrored ? origin.x + m_mirrorWidth - 1 - s.x : s.x - origin.x, s.y - origin.y};
    }
    // The device pixels of the DC rectangle `r` at `scale` (see DeviceRect).
    RECT DeviceArea(const RECT& r, double scale, bool line = true) const {
        RECT d = DeviceRect(RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y}, scale, line);
        if (m_mirrored) {
            const LONG axis = MirrorAxis(scale);
            d = RECT{axis - d.right, d.top, axis - d.left, d.bottom};
        }
        return d;
    }
    // The device pixel of the DC pixel (x, y) at `scale`: the one under its centre.
    POINT DevicePixel(POINT p, double scale) const {
        const long long x = static_cast<long long>((static_cast<double>(p.x) + origin.x + 0.5) * scale);
        const long long y = static_cast<long long>((static_cast<double>(p.y) + origin.y + 0.5) * scale);
        return POINT{static_cast<LONG>(m_mirrored ? MirrorAxis(scale) - 1 - x : x), static_cast<LONG>(y)};
    }
    // Takes the mirror out of `cr`'s transform (from Cairo): what is drawn next lands in
    // unmirrored DC coordinates, where ToSurface(r).left - origin.x is the mirrored place of
    // `r`. Nothing changes without a mirror.
    void Unmirror(cairo_t* cr) const;
    // Turns antialiasing on for the curves drawn next; mirrored, without the nudge, which only
    // sides the pixels on edges of unsmoothed fills.
    void Smooth(cairo_t* cr) const;

    // The device edges [from, to) of the logical span [start, end) at `scale`; `line` gives a
    // span one logical pixel long its fixed width. The parts of a clip take their edges as they
    // are (no `line`): a window's one-pixel strip beside its child ends where the child starts.
    static void DeviceSpan(double start, double end, double scale, long long& from, long long& to, bool line = true);
    // The device edge of logical coordinate `v`: floor(v * scale + 1/2).
    static long long Edge(double v, double scale) { return static_cast<long long>(std::floor(v * scale + 0.5)); }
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
        const RECT u = ToSurface(m_clip.user);
        const RECT m = ToSurface(m_clip.meta);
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
    // The same in device pixels at `scale`. Mirrored, the DC's clip is reflected on the device
    // as its drawing is, and the parts are met there.
    template <class F>
    void ForEachDeviceRect(double scale, F&& f) const {
        if (!m_mirrored) {
            ForEachVisibleRect([&](const RECT& r) { f(DeviceRect(r, scale, false)); });
            return;
        }
        const RECT u = DeviceArea(m_clip.user, scale, false);
        const RECT m = DeviceArea(m_clip.meta, scale, false);
        for (const RECT& s : system) {
            RECT r = DeviceRect(s, scale, false);
            if (m_clip.hasMeta && !IntersectRect(&r, &r, &m)) continue;
            if (m_clip.hasUser && !IntersectRect(&r, &r, &u)) continue;
            if (!IsRectEmpty(&r)) f(r);
        }
    }
    // Whether the surface pixel (sx, sy) may be touched.
    bool Visible(int sx, int sy) const;

    // The cairo context with a clean transform (DC coordinates, mirrored with the layout), no
    // antialiasing and the current clip, or null without a surface.
    cairo_t* Cairo();
    // Adds a rectangle of DC coordinates to `cr`'s path, snapped as the pixels are (a mirrored
    // transform snapped as DeviceArea does).
    static void AddRect(cairo_t* cr, double left, double top, double width, double height, bool line = true);
    static void AddRect(cairo_t* cr, const RECT& r);

    // The DC rectangle `r` in one opaque colour.
    void Fill(const RECT& r, COLORREF color);
    // The DC rectangle `r` in opaque lines, rows when `vertical` and columns otherwise, each the
    // colour `colours` gives for its DC coordinate.
    void FillLines(const RECT& r, bool vertical, LineColours& colours);
    // A rectangle of a DC to copy from: its surface, the rectangle in that surface's coordinates
    // and its device pixels, as that DC's layout places them.
    struct Source {
        cairo_surface_t* surface = nullptr;
        RECT rect{};
        RECT device{};
    };
    // The DC rectangle `r` of this target as a copy's source.
    Source SourceOf(const RECT& r) const;
    // Copies `from` unflipped into the DC rectangle `dest` of the same size, as cairo's SOURCE
    // copy: the first device column and row of the copy meet the source's.
    void Copy(const RECT& dest, const Source& from);
    // Copies `from` unflipped onto the DC rectangle `dest`, scaled, made opaque, leaving out the
    // pixels of `*key` if given and those off its surface. False when nothing could be drawn.
    bool KeyedCopy(const RECT& dest, const Source& from, const COLORREF* key);
    // The dotted frame just inside `r`: every other pixel of its edges, checkered from the DC's
    // origin, inverted.
    void FocusDots(const RECT& r);
    // The part of the DC rectangle `box` drawing may touch (device pixels) when it is one
    // rectangle of a directly written surface, inside it (and, with `limited`, with few enough
    // device pixels to keep).
    bool KeptBox(const RECT& box, RECT& out, bool limited) const;
    // A colour as a pixel surface holds it, 0xRRGGBB.
    static std::uint32_t PixelRgb(COLORREF c) {
        return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }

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
    void ForEachPart(const Pixels& pixels, const RECT& area, F&& f) {
        const RECT bounds{0, 0, pixels.width, pixels.height};
        RECT inside;
        if (!IntersectRect(&inside, &area, &bounds)) return;
        cairo_surface_t* surface = m_target.get();
        cairo_surface_flush(surface);
        ForEachDeviceRect(pixels.scale, [&](const RECT& device) {
            RECT part;
            if (!IntersectRect(&part, &inside, &device)) return;
            f(part);
            cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left, part.bottom - part.top);
        });
    }
    bool ClipUnchanged() const;
    // The edge x reflected about the mirrored area, in range whatever a caller's region holds.
    LONG Reflect(LONG x) const {
        const long long v = static_cast<long long>(origin.x) + m_mirrorWidth - x;
        return static_cast<LONG>(v < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : v > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : v);
    }
    // Where the mirror reflects the device pixels at `scale`: device x goes to axis - 1 - x.
    LONG MirrorAxis(double scale) const {
        return static_cast<LONG>(Edge(origin.x, scale) + Edge(static_cast<double>(origin.x) + m_mirrorWidth, scale));
    }
    // The shift of the mirrored cairo transform (user x to x' = shift - x after the origin's
    // translation): about the same axis, nudged right by kMirrorNudge device pixels.
    double MirrorShift(double scale) const { return (MirrorAxis(scale) + kMirrorNudge) / scale - 2.0 * origin.x; }

    bool DirectFocusDots(const RECT& r);
    bool DirectKeyedCopy(const RECT& dest, const Source& from, const COLORREF* key);

    const Clip& m_clip;
    bool m_mirrored = false;
    LONG m_mirrorWidth = 0;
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
