#include "platform/gfx/CDC.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/BrushData.h"
#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CRgn.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/FontData.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/HandleRegistry.h"
#include "platform/gfx/PenData.h"
#include "platform/gfx/PreparedText.h"
#include "platform/gfx/RegionData.h"
#include "platform/gfx/KeptDrawingCache.h"
#include "platform/gfx/SurfaceScale.h"
#include "platform/gfx/SysColors.h"
#include "platform/gfx/TextLayoutCache.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <utility>

namespace {

using gfx::GdiHandleTable;
using gfx::GdiKind;

// Live device contexts. Never destroyed: DCs with static storage may detach during exit.
gfx::HandleRegistry<HDC, CDC*>& DcRegistry() {
    static auto* registry = new gfx::HandleRegistry<HDC, CDC*>(0x100);
    return *registry;
}

void SetSource(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The colours of a gradient's lines, 0xRRGGBB: at line k of steps, each channel the share
// k / (steps - 1) of the way from `from` to `to`, rounded half away from zero (in integers, the
// same as the rounded quotient of doubles for every size a rectangle can have). Lines asked
// for one after another are stepped to without a division.
struct GradientLines {
    struct Channel {
        int from = 0;
        int sign = 1;
        long long twiceDifference = 0; // 2 |to - from|
        long long quotient = 0;        // of (2 |to - from| k + steps - 1) / (2 (steps - 1))
        long long remainder = 0;
        long long stepQuotient = 0; // what one line more adds
        long long stepRemainder = 0;
    };
    Channel channel[3];
    long long den2 = 0; // 2 (steps - 1); 0 for a single line
    long long k = -2;   // the line the quotients are for

    GradientLines(const int from[3], const int to[3], long long steps) : den2(2 * (steps - 1)) {
        for (int c = 0; c < 3; ++c) {
            channel[c].from = from[c];
            channel[c].sign = to[c] < from[c] ? -1 : 1;
            channel[c].twiceDifference = 2LL * std::abs(to[c] - from[c]);
            if (den2 > 0) {
                channel[c].stepQuotient = channel[c].twiceDifference / den2;
                channel[c].stepRemainder = channel[c].twiceDifference % den2;
            }
        }
    }

    // One line on: the quotient and remainder of a channel grow by its step.
    void Step(const Channel& ch, long long& quotient, long long& remainder) const {
        quotient += ch.stepQuotient;
        remainder += ch.stepRemainder;
        if (remainder >= den2) {
            remainder -= den2;
            ++quotient;
        }
    }

    std::uint32_t At(long long line) {
        if (den2 <= 0) return Pack(channel[0].from, channel[1].from, channel[2].from);
        const bool next = line == k + 1;
        k = line;
        int value[3];
        for (int c = 0; c < 3; ++c) {
            Channel& ch = channel[c];
            if (next) {
                Step(ch, ch.quotient, ch.remainder);
            } else {
                const long long t = ch.twiceDifference * line + den2 / 2;
                ch.quotient = t / den2;
                ch.remainder = t % den2;
            }
            value[c] = ch.from + ch.sign * static_cast<int>(ch.quotient);
        }
        return Pack(value[0], value[1], value[2]);
    }

    // The colours of the `count` lines from `line` on into `out`, each stepped from the one before.
    void Fill(long long line, std::uint32_t* out, long long count) {
        if (count <= 0) return;
        out[0] = At(line);
        if (den2 <= 0) {
            std::fill_n(out + 1, count - 1, out[0]);
            return;
        }
        long long q[3], rem[3];
        for (int c = 0; c < 3; ++c) {
            q[c] = channel[c].quotient;
            rem[c] = channel[c].remainder;
        }
        for (long long i = 1; i < count; ++i) {
            int value[3];
            for (int c = 0; c < 3; ++c) {
                Step(channel[c], q[c], rem[c]);
                value[c] = channel[c].from + channel[c].sign * static_cast<int>(q[c]);
            }
            out[i] = Pack(value[0], value[1], value[2]);
        }
        for (int c = 0; c < 3; ++c) {
            channel[c].quotient = q[c];
            channel[c].remainder = rem[c];
        }
        k = line + count - 1;
    }

    static std::uint32_t Pack(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }
};

// In doubles, so rectangles spanning most of the integer range do not overflow.
// A rectangle of whole pixels. At a fractional device scale its edges would fall inside
// device pixels and blur; they move to the nearest device pixel edge, so a 1-pixel line
// stays one solid row of device pixels.
void AddSnappedRect(cairo_t* cr, double left, double top, double width, double height) {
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

void AddRect(cairo_t* cr, const RECT& r) {
    AddSnappedRect(cr, r.left, r.top, static_cast<double>(r.right) - r.left, static_cast<double>(r.bottom) - r.top);
}

// Sizes of caller-given rectangles, which may span more than the int range.
long long Width(const RECT& r) { return static_cast<long long>(r.right) - r.left; }
long long Height(const RECT& r) { return static_cast<long long>(r.bottom) - r.top; }
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Coordinates are kept within +-2^22 on the way in: far beyond any surface, far from
// the int limits so edge arithmetic (+1, -1, +width) cannot overflow, and inside the
// range of cairo's fixed-point geometry.
constexpr LONG kCoordLimit = 1 << 22;
LONG Sane(LONG v) { return std::clamp<LONG>(v, -kCoordLimit, kCoordLimit); }
RECT Sane(const RECT& r) { return RECT{Sane(r.left), Sane(r.top), Sane(r.right), Sane(r.bottom)}; }
POINT Sane(POINT p) { return POINT{Sane(p.x), Sane(p.y)}; }

// x + cx without overflow, kept inside the coordinate range.
LONG Extend(LONG start, long long size) {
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
        if (h) data = std::static_pointer_cast<T>(GdiHandleTable::Instance().Find(h));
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
const StartSelections& DcStartSelections() {
    static const StartSelections start = [] {
        StartSelections s{::GetStockObject(SYSTEM_FONT), ::GetStockObject(BLACK_PEN), ::GetStockObject(WHITE_BRUSH),
                          nullptr, nullptr, nullptr};
        s.fontData = GdiHandleTable::Instance().Find(s.font);
        s.penData = GdiHandleTable::Instance().Find(s.pen);
        s.brushData = GdiHandleTable::Instance().Find(s.brush);
        return s;
    }();
    return start;
}

// A colour as a pixel surface holds it, 0xRRGGBB.
std::uint32_t PixelRgb(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// A pixel of an ARGB32 (premultiplied) or RGB24 surface as an opaque colour.
std::uint32_t ToOpaqueRgb(std::uint32_t px, bool hasAlpha) {
    const std::uint32_t a = hasAlpha ? px >> 24 : 255;
    if (a == 255) return px & 0xFFFFFF;
    if (a == 0) return 0;
    auto un = [&](int shift) {
        return std::min<std::uint32_t>(255, (((px >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    };
    return un(16) | un(8) | un(0);
}

bool IsPixelSurface(cairo_surface_t* s) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t f = cairo_image_surface_get_format(s);
    return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}

// Writes `pixel` into every pixel of `part` (surface pixels, inside the surface). Rows go through
// wmemset (32-bit units here), which the C library runs with the widest stores the processor
// has; a column or a narrow strip, one row a few pixels wide, is cheaper stored directly.
void FillPixels(unsigned char* data, int stride, const RECT& part, std::uint32_t pixel) {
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

// Copies `n` pixels with their unused byte set, as alpha: eight at a time in vector registers,
// the widest the processor running it has. The last eight of a row of eight or more overlap
// the ones before rather than going one by one (`to` and `in` never overlap): a stripe's
// rows end in a few odd pixels, and copying them singly cost as much as the rest.
__attribute__((target_clones("avx2", "default"))) void MakeOpaqueCopy(std::uint32_t* to, const std::uint32_t* in, int n) {
    typedef std::uint32_t Pixels __attribute__((vector_size(32)));
    constexpr int kLanes = sizeof(Pixels) / sizeof(std::uint32_t);
    const Pixels alpha = Pixels{} | 0xFF000000u;
    const auto eight = [&](int x) {
        Pixels v;
        std::memcpy(&v, in + x, sizeof v);
        v |= alpha;
        std::memcpy(to + x, &v, sizeof v);
    };
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) eight(x);
    if (x < n && n >= kLanes)
        eight(n - kLanes);
    else
        for (; x < n; ++x) to[x] = in[x] | 0xFF000000u;
}

// A pixel surface whose pixels are the DC's own: the direct writes (fills, kept text) work
// in DC pixels, so a surface drawn at a device scale takes cairo's path instead.
bool IsDirectSurface(cairo_surface_t* s) { return IsPixelSurface(s) && gfx::SurfaceScale(s) == 1.0; }

// The device scale of a pixel surface when it is a whole number, the same both ways and
// without an offset (1 for a plain surface); 0 otherwise.
int WholeScale(cairo_surface_t* s) {
    if (!IsPixelSurface(s)) return 0;
    double x = 1.0, y = 1.0, dx = 0.0, dy = 0.0;
    cairo_surface_get_device_scale(s, &x, &y);
    cairo_surface_get_device_offset(s, &dx, &dy);
    if (x != y || dx != 0.0 || dy != 0.0 || !(x >= 1.0 && x <= 16.0) || x != std::floor(x)) return 0;
    return static_cast<int>(x);
}

std::string_view CountedText(LPCTSTR text, int count) {
    if (!text) return {};
    if (count < 0) return std::string_view(text);
    return std::string_view(text, static_cast<std::size_t>(count));
}

}  // namespace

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
        Selection<gfx::FontData> font;
        Selection<gfx::PenData> pen;
        Selection<gfx::BrushData> brush;
        Selection<gfx::BitmapData> bitmap;
    };

    // Whether the lists' room is small enough to keep for another DC.
    bool Small() const {
        constexpr std::size_t kRoom = 64;
        return system.capacity() <= kRoom && appliedClip.capacity() <= kRoom && saved.capacity() <= kRoom &&
               deadContexts.capacity() <= kRoom;
    }
    // Back to a DC that draws nowhere, keeping the lists' room for the next attachment.
    void Reset() {
        target.reset();
        cr.reset();
        deadContexts.clear();
        origin = POINT{};
        system.clear();
        memory = false;
        a = Attributes{};
        saved.clear();
        appliedClip.clear();
        clipApplied = false;
    }

    gfx::SurfacePtr target;
    gfx::ContextPtr cr;
    std::vector<gfx::ContextPtr> deadContexts;
    POINT origin{};
    std::vector<RECT> system;  // surface coordinates
    bool memory = false;
    Attributes a;
    std::vector<Attributes> saved;

    void ResetSelections() {
        const StartSelections& start = DcStartSelections();
        a.font.Set(start.font, start.fontData);
        a.pen.Set(start.pen, start.penData);
        a.brush.Set(start.brush, start.brushData);
    }

    // The clip last given to `cr` (surface rectangles), valid while clipApplied holds.
    std::vector<RECT> appliedClip;
    bool clipApplied = false;

    // The cairo context is made when drawing first needs it: a DC that only fills and copies
    // pixels (a paint's window DC, say) never makes one.
    bool SetTarget(cairo_surface_t* surface) {
        clipApplied = false;
        cr.reset();
        target.reset();
        if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
        target = gfx::RefSurface(surface);
        return true;
    }

    // A memory DC draws on its selected bitmap, all of which is visible.
    bool TargetBitmap() {
        if (!a.bitmap.data || !a.bitmap.data->Surface()) return false;
        origin = POINT{};
        system = {RECT{0, 0, a.bitmap.data->Width(), a.bitmap.data->Height()}};
        return SetTarget(a.bitmap.data->Surface());
    }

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
    cairo_t* Prepare() {
        if (!target) return nullptr;
        if (!cr) {
            clipApplied = false;
            cr.reset(cairo_create(target.get()));
        }
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            // A failed operation leaves a cairo context dead for good; start a fresh one
            // so one bad call does not silence every later one. The dead one is kept
            // until detaching, as a caller may still hold it (to restore its state).
            deadContexts.push_back(std::move(cr));
            clipApplied = false;
            cr.reset(cairo_create(target.get()));
            if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        }
        cairo_identity_matrix(cr.get());
        // Setting a clip costs more than most primitives: it is set again only when it
        // changed, or when a caller of GetCairoContext may have changed it.
        if (!ClipUnchanged()) {
            cairo_reset_clip(cr.get());
            cairo_new_path(cr.get());
            appliedClip.clear();
            ForEachVisibleRect([&](const RECT& r) {
                AddRect(cr.get(), r);
                appliedClip.push_back(r);
            });
            cairo_clip(cr.get());
            clipApplied = true;
        }
        cairo_new_path(cr.get());
        cairo_translate(cr.get(), origin.x, origin.y);
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_line_width(cr.get(), 1.0);
        cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr.get(), nullptr, 0, 0);
        return cr.get();
    }

    // Whether the context still has the clip this DC wants (called with the identity
    // transform). Besides the rectangles last given, cairo's own extents are compared: a
    // caller of GetCairoContext that restored an older state brings an older clip back.
    bool ClipUnchanged() const {
        if (!clipApplied) return false;
        std::size_t n = 0;
        bool same = true;
        RECT box{};
        ForEachVisibleRect([&](const RECT& r) {
            same = same && n < appliedClip.size() && EqualRect(&r, &appliedClip[n]);
            UnionRect(&box, &box, &r);
            ++n;
        });
        if (!same || n != appliedClip.size()) return false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr.get(), &x1, &y1, &x2, &y2);
        return x1 == box.left && y1 == box.top && x2 == box.right && y2 == box.bottom;
    }

    // Fills the DC rectangle `r` with an opaque colour by writing the pixels, as cairo's
    // fill of a whole-pixel rectangle would, without its path and clip machinery. False
    // (nothing done) when the target is not a plain pixel surface.
    bool FastFill(const RECT& r, COLORREF color) {
        cairo_surface_t* surface = target.get();
        if (!IsDirectSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
        const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
        RECT dest = r;
        OffsetRect(&dest, origin.x, origin.y);
        const RECT bounds{0, 0, sw, sh};
        if (!IntersectRect(&dest, &dest, &bounds)) return true;
        const std::uint32_t pixel = 0xFF000000u | PixelRgb(color);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        ForEachVisibleRect([&](const RECT& visible) {
            RECT part;
            if (!IntersectRect(&part, &dest, &visible)) return;
            FillPixels(data, stride, part, pixel);
            cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left,
                                               part.bottom - part.top);
        });
        return true;
    }

    // Draws a shaped label from its glyphs' coverage (see TextCoverage) with its layout's origin
    // at `at`, over its background cell (`cell` at `cellAt`) in OPAQUE mode, clipped to `box`
    // when `clipped`: cairo's pixels without cairo. False (nothing done) when the label has no
    // coverage or the target is not a plain pixel surface.
    bool DrawCoverage(const gfx::ShapedText& shaped, const RECT& box, bool clipped, POINT cellAt, POINT at, SIZE cell) {
        cairo_surface_t* surface = target.get();
        if (!IsDirectSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
        const gfx::TextCoverage* coverage = shaped.Coverage();
        if (!coverage) return false;
        if (a.bkMode == OPAQUE) {
            RECT filled{cellAt.x, cellAt.y, Extend(cellAt.x, cell.cx), Extend(cellAt.y, cell.cy)};
            if (!clipped || IntersectRect(&filled, &filled, &box)) FastFill(filled, a.bkColor);
        }
        RECT limit{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
        if (clipped) {
            RECT b = box;
            OffsetRect(&b, origin.x, origin.y);
            if (!IntersectRect(&limit, &limit, &b)) return true;
        }
        const POINT layoutAt{Extend(at.x, origin.x), Extend(at.y, origin.y)};
        RECT reach{};
        const RECT bounds = coverage->Bounds(layoutAt);
        if (!IntersectRect(&limit, &limit, &bounds)) return true;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        ForEachVisibleRect([&](const RECT& visible) {
            if (!IntersectRect(&reach, &limit, &visible)) return;
            coverage->Draw(data, stride, layoutAt, reach, a.textColor);
            cairo_surface_mark_dirty_rectangle(surface, reach.left, reach.top, reach.right - reach.left,
                                               reach.bottom - reach.top);
        });
        return true;
    }

    // Fills the DC rectangle `r` with opaque lines, rows when `vertical` and columns otherwise,
    // `linesAt(pos, out, n)` giving the colours (0xRRGGBB) of the n lines from DC coordinate `pos`
    // on: the pixels of a solid fill per line, written in one pass. At a whole-number device
    // scale a logical line is that many device lines, as cairo fills whole logical pixels there.
    // False (nothing done) on other surfaces and at other scales.
    template <class LinesAt>
    bool FastLines(const RECT& r, bool vertical, LinesAt&& linesAt) {
        cairo_surface_t* surface = target.get();
        const int scale = WholeScale(surface);
        if (scale == 0 || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
        const int deviceWidth = cairo_image_surface_get_width(surface);
        const int deviceHeight = cairo_image_surface_get_height(surface);
        RECT dest = r;
        OffsetRect(&dest, origin.x, origin.y);
        // Logical pixels that reach the surface; only then multiplied out to device pixels.
        const RECT bounds{0, 0, (deviceWidth + scale - 1) / scale, (deviceHeight + scale - 1) / scale};
        if (!IntersectRect(&dest, &dest, &bounds)) return true;
        const RECT deviceBounds{0, 0, deviceWidth, deviceHeight};
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        ForEachVisibleRect([&](const RECT& visible) {
            RECT logical, part;
            if (!IntersectRect(&logical, &dest, &visible)) return;
            const RECT device{logical.left * scale, logical.top * scale, logical.right * scale, logical.bottom * scale};
            if (!IntersectRect(&part, &device, &deviceBounds)) return;
            // The colours a stretch of logical lines at a time, each spread over its device
            // lines; a stretch of columns fits the device row buffer.
            constexpr LONG kStretch = 256;
            std::uint32_t colours[kStretch];
            std::uint32_t deviceRow[kStretch];
            const long long originPos = vertical ? origin.y : origin.x;
            const LONG from = vertical ? part.top : part.left, to = vertical ? part.bottom : part.right;
            const LONG step = vertical ? kStretch : kStretch / scale;
            for (LONG first = from / scale; first * scale < to; first += step) {
                const LONG n = std::min(step, (to - 1) / scale - first + 1);
                linesAt(first - originPos, colours, n);
                const LONG begin = std::max(from, first * scale), end = std::min(to, (first + n) * scale);
                LONG i = 0, lineEnd = (first + 1) * scale;
                for (LONG pos = begin; pos < end; ++pos) {
                    if (pos == lineEnd) {
                        ++i;
                        lineEnd += scale;
                    }
                    if (vertical)
                        FillPixels(data, stride, RECT{part.left, pos, part.right, pos + 1}, 0xFF000000u | colours[i]);
                    else
                        deviceRow[pos - begin] = 0xFF000000u | colours[i];
                }
                if (!vertical)
                    for (LONG y = part.top; y < part.bottom; ++y)
                        std::memcpy(reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + begin,
                                    deviceRow, static_cast<std::size_t>(end - begin) * sizeof deviceRow[0]);
            }
            cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left,
                                               part.bottom - part.top);
        });
        return true;
    }

    // Whether the target and `from` are two plain pixel surfaces in good order, as the copies
    // written into the pixels need.
    bool DirectPair(cairo_surface_t* from) const {
        cairo_surface_t* surface = target.get();
        return IsDirectSurface(surface) && IsDirectSurface(from) && surface != from &&
               cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && cairo_surface_status(from) == CAIRO_STATUS_SUCCESS;
    }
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
    bool CopyArea(const RECT& dest, cairo_surface_t* from, RECT& area) {
        cairo_surface_t* surface = target.get();
        area = dest;
        OffsetRect(&area, origin.x, origin.y);
        const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
        if (!IntersectRect(&area, &area, &bounds)) return false;
        cairo_surface_flush(from);
        cairo_surface_flush(surface);
        return true;
    }

    // Copies the pixels of `from` into the DC rectangle `dest`, the source pixel of DC point p
    // being `from`'s pixel p - shift, as cairo's SOURCE copy would, row by row: the bytes as
    // they are between surfaces of one format, made opaque from one without alpha into one
    // with it. False (nothing done) for other surfaces; `dest` must map inside `from`.
    bool DirectCopy(const RECT& dest, cairo_surface_t* from, POINT shift) {
        cairo_surface_t* surface = target.get();
        if (!DirectPair(from)) return false;
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        const cairo_format_t sourceFormat = cairo_image_surface_get_format(from);
        const bool opaque = sourceFormat == CAIRO_FORMAT_RGB24 && format == CAIRO_FORMAT_ARGB32;
        if (format != sourceFormat && !opaque) return false;
        RECT d{};
        if (!CopyArea(dest, from, d)) return true;
        const Planes p = PlanesOf(from);
        // Surface pixel (x, y) of the target takes `from`'s pixel (x - sx, y - sy).
        const long long sx = static_cast<long long>(shift.x) + origin.x, sy = static_cast<long long>(shift.y) + origin.y;
        ForEachVisibleRect([&](const RECT& visible) {
            RECT part;
            if (!IntersectRect(&part, &d, &visible)) return;
            const int w = part.right - part.left;
            for (LONG y = part.top; y < part.bottom; ++y) {
                auto* to = reinterpret_cast<std::uint32_t*>(p.data + static_cast<std::ptrdiff_t>(y) * p.stride) + part.left;
                const auto* in = reinterpret_cast<const std::uint32_t*>(p.source + static_cast<std::ptrdiff_t>(y - sy) * p.sourceStride) +
                                 (part.left - sx);
                if (opaque)
                    MakeOpaqueCopy(to, in, w);
                else
                    std::memcpy(to, in, static_cast<std::size_t>(w) * 4);
            }
            cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, w, part.bottom - part.top);
        });
        return true;
    }

    // The dotted frame of DrawFocusRect written into the pixels: every other pixel of the four
    // edges, checkered from the DC's origin, inverted, as cairo's DIFFERENCE with white does
    // to an opaque pixel (and its store into a surface without alpha, which clears the unused
    // byte). False (nothing done) unless the target is a pixel surface, one with alpha only
    // when the frame's pixels are all opaque.
    bool DirectFocusRect(const RECT& r) {
        cairo_surface_t* surface = target.get();
        if (!cr || !IsDirectSurface(surface) || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
        const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        // The same four edges as cairo's path, none overlapping another.
        RECT edges[4];
        int count = 0;
        edges[count++] = RECT{r.left, r.top, r.right, r.top + 1};
        if (r.bottom - 1 > r.top) edges[count++] = RECT{r.left, r.bottom - 1, r.right, r.bottom};
        if (r.bottom - r.top > 2) {
            edges[count++] = RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1};
            if (r.right - 1 > r.left) edges[count++] = RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1};
        }
        const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Calls `f(pixel, dot)` for each pixel of the edges (clip applied); dots are inverted.
        const auto forEachPixel = [&](auto&& f) {
            for (int i = 0; i < count; ++i) {
                RECT e = edges[i];
                OffsetRect(&e, origin.x, origin.y);
                if (!IntersectRect(&e, &e, &bounds)) continue;
                ForEachVisibleRect([&](const RECT& visible) {
                    RECT part;
                    if (!IntersectRect(&part, &e, &visible)) return;
                    for (LONG y = part.top; y < part.bottom; ++y) {
                        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                        // Pixel (x, y) is a dot where (x - origin.x) + (y - origin.y) is even.
                        bool dot = ((part.left - origin.x + y - origin.y) & 1) == 0;
                        for (LONG x = part.left; x < part.right; ++x, dot = !dot) f(row[x], dot);
                    }
                });
            }
        };
        if (alpha) {
            bool opaque = true;
            forEachPixel([&](std::uint32_t& px, bool dot) { opaque = opaque && (!dot || (px >> 24) == 0xFF); });
            if (!opaque) return false;
            forEachPixel([](std::uint32_t& px, bool dot) {
                if (dot) px ^= 0x00FFFFFFu;
            });
        } else {
            forEachPixel([](std::uint32_t& px, bool dot) { px = (dot ? ~px : px) & 0x00FFFFFFu; });
        }
        for (int i = 0; i < count; ++i) {
            RECT e = edges[i];
            OffsetRect(&e, origin.x, origin.y);
            if (IntersectRect(&e, &e, &bounds))
                cairo_surface_mark_dirty_rectangle(surface, e.left, e.top, e.right - e.left, e.bottom - e.top);
        }
        return true;
    }

    // Copies the DC rectangle `src` of `from` (whose DC has its (0, 0) at `fromOrigin`) to
    // the DC rectangle `dest` of the same size, as the opaque copy composited over the target
    // would: each pixel made opaque, except those of `*key` and those off `from`, which leave
    // the target's pixel as it is. False (nothing done) for other surfaces.
    bool DirectKeyedCopy(const RECT& dest, cairo_surface_t* from, POINT fromOrigin, const RECT& src,
                         const COLORREF* key) {
        cairo_surface_t* surface = target.get();
        if (!cr || !DirectPair(from)) return false;
        // Far-off rectangles and too large copies keep cairo's way and its result.
        const RECT saneDest = Sane(dest), saneSrc = Sane(src);
        if (Width(dest) != Width(src) || Height(dest) != Height(src) || !EqualRect(&dest, &saneDest) ||
            !EqualRect(&src, &saneSrc) || !gfx::BitmapData::SizeAllowed(ClampToInt(Width(src)), ClampToInt(Height(src))))
            return false;
        RECT d{};
        if (!CopyArea(dest, from, d)) return true;
        const Planes p = PlanesOf(from);
        const int sw = cairo_image_surface_get_width(from), sh = cairo_image_surface_get_height(from);
        const bool alpha = cairo_image_surface_get_format(from) == CAIRO_FORMAT_ARGB32;
        const std::uint32_t keyRgb = key ? PixelRgb(*key) : 0;
        // Target surface pixel (x, y) takes `from`'s pixel (x - sx, y - sy).
        const long long sx = static_cast<long long>(dest.left) + origin.x - src.left - fromOrigin.x;
        const long long sy = static_cast<long long>(dest.top) + origin.y - src.top - fromOrigin.y;
        ForEachVisibleRect([&](const RECT& visible) {
            RECT part;
            if (!IntersectRect(&part, &d, &visible)) return;
            for (LONG y = part.top; y < part.bottom; ++y) {
                const long long fy = y - sy;
                if (fy < 0 || fy >= sh) continue;
                auto* to = reinterpret_cast<std::uint32_t*>(p.data + static_cast<std::ptrdiff_t>(y) * p.stride);
                const auto* in = reinterpret_cast<const std::uint32_t*>(p.source + static_cast<std::ptrdiff_t>(fy) * p.sourceStride);
                for (LONG x = part.left; x < part.right; ++x) {
                    const long long fx = x - sx;
                    if (fx < 0 || fx >= sw) continue;
                    const std::uint32_t rgb = ToOpaqueRgb(in[fx], alpha);
                    if (!key || rgb != keyRgb) to[x] = 0xFF000000u | rgb;
                }
            }
            cairo_surface_mark_dirty_rectangle(surface, part.left, part.top, part.right - part.left,
                                               part.bottom - part.top);
        });
        return true;
    }

    // The part of the DC rectangle `box` that drawing may touch (surface pixels), when it is
    // one rectangle.
    bool SingleVisiblePart(const RECT& box, RECT& out) const {
        RECT b = box;
        OffsetRect(&b, origin.x, origin.y);
        int parts = 0;
        ForEachVisibleRect([&](const RECT& visible) {
            RECT common;
            if (IntersectRect(&common, &b, &visible) && ++parts == 1) out = common;
        });
        return parts == 1;
    }

    // Whether the surface pixel (sx, sy) may be touched.
    bool Visible(int sx, int sy) const {
        const POINT p{sx, sy};
        const bool inSystem = std::any_of(system.begin(), system.end(),
                                          [&](const RECT& r) { return PtInRect(&r, p) != FALSE; });
        if (!inSystem) return false;
        const POINT dc{sx - origin.x, sy - origin.y};
        return (!a.hasMeta || PtInRect(&a.meta, dc)) && (!a.hasUserClip || PtInRect(&a.userClip, dc));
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
            SetSource(c, pen->color);
            cairo_set_line_width(c, pen->width);
            cairo_stroke(c);
        }
    }

    // Sets the source to the brush (pattern brushes tiled from the brush origin);
    // false for hollow or missing brushes.
    bool SetBrushSource(cairo_t* c, const gfx::BrushData* brush) const {
        if (!brush || brush->style == BS_NULL) return false;
        if (brush->style == BS_SOLID) {
            SetSource(c, brush->color);
            return true;
        }
        if (!brush->pattern) return false;
        gfx::SurfacePtr tile = brush->pattern->Render(a.textColor, a.bkColor);
        if (!tile) return false;
        const gfx::PatternPtr pattern(cairo_pattern_create_for_surface(tile.get()));
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -a.brushOrg.x, -a.brushOrg.y);
        cairo_pattern_set_matrix(pattern.get(), &m);
        cairo_set_source(c, pattern.get());
        return true;
    }
};

// A paint makes and ends several DCs; a state kept from an ended one comes with its lists'
// room, so none of them allocates. At most a few are kept, and never destroyed, as DCs with
// static storage may end during exit.
std::vector<std::unique_ptr<CDC::State>>& CDC::SpareStates() {
    static auto* spare = new std::vector<std::unique_ptr<State>>();
    return *spare;
}

namespace {
constexpr std::size_t kSpareStates = 8;
} // namespace

CDC::CDC() {
    auto& spare = SpareStates();
    if (spare.empty()) {
        m_state = std::make_unique<State>();
    } else {
        m_state = std::move(spare.back());
        spare.pop_back();
    }
}

CDC::~CDC() {
    Detach();
    auto& spare = SpareStates();
    if (m_state && spare.size() < kSpareStates && m_state->Small()) spare.push_back(std::move(m_state));
}

CDC* CDC::FromHandle(HDC hdc) {
    CDC* const* dc = DcRegistry().Find(hdc);
    return dc ? *dc : nullptr;
}

void CDC::RegisterHandle() {
    if (!m_hDC) m_hDC = DcRegistry().Add(this);
}

void CDC::UnregisterHandle() {
    if (m_hDC) DcRegistry().Remove(m_hDC);
    m_hDC = nullptr;
}

bool CDC::AttachToSurface(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& visibleRects) {
    Detach();
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    State& s = S();
    if (!s.SetTarget(surface)) return false;
    s.origin = origin;
    s.system.assign(visibleRects.begin(), visibleRects.end());
    s.ResetSelections();
    RegisterHandle();
    return true;
}

void CDC::Detach() {
    UnregisterHandle();
    if (m_state) m_state->Reset();
}

cairo_surface_t* CDC::ScreenSurface() {
    static const gfx::SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return screen.get();
}

bool CDC::AttachToScreen() {
    static const std::vector<RECT> whole{RECT{0, 0, 1, 1}};
    return AttachToSurface(ScreenSurface(), POINT{}, whole);
}

// Callers bracket their drawing with save/restore; one that leaves another clip behind is
// caught by the clip's extents at the next primitive.
cairo_t* CDC::GetCairoContext() { return S().Prepare(); }

cairo_surface_t* CDC::GetTargetSurface() const { return S().target.get(); }

POINT CDC::GetSurfaceOrigin() const { return S().origin; }

int CDC::GetDeviceCaps(int index) const {
    cairo_surface_t* surface = S().target.get();
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES: return IsPixelSurface(surface) ? gfx::LogicalWidth(surface) : 0;
    case VERTRES: return IsPixelSurface(surface) ? gfx::LogicalHeight(surface) : 0;
    default: return 0;
    }
}

// --- Memory DCs ---

BOOL CDC::CreateCompatibleDC(CDC* /*compatible*/) {
    Detach();
    State& s = S();
    s.memory = true;
    s.ResetSelections();
    s.a.bitmap.Set(::GetStockObject(gfx::kDefaultBitmapStock));
    if (!s.TargetBitmap()) {
        Detach();
        return FALSE;
    }
    RegisterHandle();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    Detach();
    return TRUE;
}

// --- Selection ---

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    if (!m_hDC || !object) return nullptr;
    const auto data = GdiHandleTable::Instance().Find(object);
    if (!data) return nullptr;
    State& s = S();
    switch (data->Kind()) {
    case GdiKind::Font: {
        const HGDIOBJ previous = s.a.font.handle;
        s.a.font.Set(object, data);
        return previous;
    }
    case GdiKind::Pen: {
        const HGDIOBJ previous = s.a.pen.handle;
        s.a.pen.Set(object, data);
        return previous;
    }
    case GdiKind::Brush: {
        const HGDIOBJ previous = s.a.brush.handle;
        s.a.brush.Set(object, data);
        return previous;
    }
    case GdiKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<gfx::BitmapData>(data);
        if (!s.memory || !bitmap->Surface()) return nullptr;
        const auto previous = s.a.bitmap;
        s.a.bitmap.Set(object, data);
        if (!s.TargetBitmap()) {
            s.a.bitmap = previous;
            s.TargetBitmap();
            return nullptr;
        }
        return previous.handle;
    }
    case GdiKind::Region: {
        const int result = ExtSelectClipRgn(static_cast<HRGN>(object), RGN_COPY);
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    }
    return nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle(SelectObject(font->GetSafeHandle())) : nullptr;
}
CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle(SelectObject(pen->GetSafeHandle())) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(SelectObject(brush->GetSafeHandle())) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(SelectObject(bitmap->GetSafeHandle())) : nullptr;
}
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(S().a.font.handle); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(S().a.pen.handle); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(S().a.brush.handle); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(S().a.bitmap.handle); }

// --- Saved states ---

int CDC::SaveDC() {
    if (!m_hDC) return 0;
    S().saved.push_back(S().a);
    return static_cast<int>(S().saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    State& s = S();
    if (!m_hDC || saved == 0) return FALSE;
    const int depth = static_cast<int>(s.saved.size());
    const int level = saved > 0 ? saved : depth + saved + 1;
    if (level < 1 || level > depth) return FALSE;
    const bool bitmapChanged = s.saved[level - 1].bitmap.handle != s.a.bitmap.handle;
    s.a = s.saved[level - 1];
    s.saved.resize(level - 1);
    if (s.memory && bitmapChanged) s.TargetBitmap();
    return TRUE;
}

// --- Colours and modes ---

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(S().a.textColor, color & 0xFFFFFF); }
COLORREF CDC::GetTextColor() const { return S().a.textColor; }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(S().a.bkColor, color & 0xFFFFFF); }
COLORREF CDC::GetBkColor() const { return S().a.bkColor; }

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(S().a.bkMode, mode);
}
int CDC::GetBkMode() const { return S().a.bkMode; }

CPoint CDC::SetBrushOrg(int x, int y) { return CPoint(std::exchange(S().a.brushOrg, POINT{x, y})); }
CPoint CDC::GetBrushOrg() const { return CPoint(S().a.brushOrg); }

// --- Clipping ---

int CDC::ClipResult() const {
    const std::size_t rects = S().EffectiveClipBox(nullptr);
    if (rects == 0) return NULLREGION;
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::SelectClipRgn(CRgn* region) { return ExtSelectClipRgn(region, RGN_COPY); }

int CDC::ExtSelectClipRgn(CRgn* region, int mode) {
    return ExtSelectClipRgn(region ? static_cast<HRGN>(region->GetSafeHandle()) : nullptr, mode);
}

int CDC::ExtSelectClipRgn(HRGN region, int mode) {
    if (!m_hDC) return RGN_ERROR;
    State& s = S();
    const auto* data = GdiHandleTable::Instance().PeekAs<gfx::RegionData>(region, GdiKind::Region);
    if (region && !data) return RGN_ERROR;
    switch (mode) {
    case RGN_COPY:
        s.a.hasUserClip = data != nullptr;
        s.a.userClip = data ? data->rect : RECT{};
        break;
    case RGN_AND:
        if (!data) return RGN_ERROR;
        if (s.a.hasUserClip) {
            RECT r{};
            IntersectRect(&r, &s.a.userClip, &data->rect);
            s.a.userClip = r;
        } else {
            s.a.hasUserClip = true;
            s.a.userClip = data->rect;
        }
        break;
    default: return RGN_ERROR;
    }
    return ClipResult();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    if (!m_hDC) return RGN_ERROR;
    State& s = S();
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (s.a.hasUserClip) {
        RECT out{};
        IntersectRect(&out, &s.a.userClip, &r);
        s.a.userClip = out;
    } else {
        s.a.hasUserClip = true;
        s.a.userClip = r;
    }
    return ClipResult();
}

int CDC::IntersectClipRect(const RECT* rect) {
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::SetMetaRgn() {
    if (!m_hDC) return RGN_ERROR;
    State& s = S();
    if (s.a.hasUserClip) {
        RECT meta = s.a.userClip;
        if (s.a.hasMeta && !IntersectRect(&meta, &meta, &s.a.meta)) meta = RECT{};
        s.a.hasMeta = true;
        s.a.meta = meta;
        s.a.hasUserClip = false;
        s.a.userClip = RECT{};
    }
    return ClipResult();
}

int CDC::GetClipBox(RECT* rect) const {
    if (!rect) return RGN_ERROR;
    *rect = RECT{};
    if (!m_hDC) return RGN_ERROR;
    RECT box{};
    const std::size_t rects = S().EffectiveClipBox(&box);
    if (rects == 0) return NULLREGION;
    OffsetRect(&box, -S().origin.x, -S().origin.y);
    *rect = box;
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CDC::PtVisible(int x, int y) const {
    return m_hDC && S().Visible(Extend(x, S().origin.x), Extend(y, S().origin.y));
}

// --- Filling and frames ---

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    SetBkColor(color);
    if (!rect) return;
    const RECT r = Sane(Normalized(rect->left, rect->top, rect->right, rect->bottom));
    if (IsRectEmpty(&r) || !m_hDC) return;
    if (S().FastFill(r, color)) return;
    cairo_t* cr = S().Prepare();
    if (!cr) return;
    SetSource(cr, color);
    AddRect(cr, r);
    cairo_fill(cr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, Extend(x, cx), Extend(y, cy)};
    FillSolidRect(&r, color);
}

bool CDC::FillWithBrush(const RECT& rect, HBRUSH brush) {
    // A system colour index plus one stands for that colour's brush, as in window
    // class backgrounds.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_COUNT))
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    const auto data = GdiHandleTable::Instance().FindAs<gfx::BrushData>(brush, GdiKind::Brush);
    if (!data || IsRectEmpty(&rect)) return false;
    if (data->style == BS_SOLID && m_hDC && S().FastFill(Sane(rect), data->color)) return true;
    cairo_t* cr = S().Prepare();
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
    FillWithBrush(RECT{r.left, r.top, r.right, r.top + 1}, h);
    FillWithBrush(RECT{r.left, r.bottom - 1, r.right, r.bottom}, h);
    FillWithBrush(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, h);
    FillWithBrush(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, h);
}

void CDC::InvertRect(const RECT* rect) {
    if (!rect || IsRectEmpty(rect)) return;
    cairo_t* cr = S().Prepare();
    if (!cr) return;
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
    const RECT top{r.left, r.top, right1, Extend(r.top, 1)};
    const RECT left{r.left, r.top, Extend(r.left, 1), bottom1};
    const RECT right{right1, r.top, r.right, r.bottom};
    const RECT bottom{r.left, bottom1, r.right, r.bottom};
    FillSolidRect(&top, topLeft);
    FillSolidRect(&left, topLeft);
    FillSolidRect(&right, bottomRight);
    FillSolidRect(&bottom, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    const RECT r{x, y, Extend(x, cx), Extend(y, cy)};
    Draw3dRect(&r, topLeft, bottomRight);
}

void CDC::DrawFocusRect(const RECT* rect) {
    if (!rect || IsRectEmpty(rect)) return;
    if (S().DirectFocusRect(Sane(*rect))) return;
    cairo_t* cr = S().Prepare();
    if (!cr) return;
    // Every other pixel, checkered from the DC's origin, is inverted.
    static const gfx::SurfacePtr dots = [] {
        gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
        cairo_surface_t* s = surface.get();
        cairo_surface_flush(s);
        auto* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        reinterpret_cast<std::uint32_t*>(data)[0] = 0xFFFFFFFF;
        reinterpret_cast<std::uint32_t*>(data + stride)[1] = 0xFFFFFFFF;
        cairo_surface_mark_dirty(s);
        return surface;
    }();
    const gfx::PatternPtr pattern(cairo_pattern_create_for_surface(dots.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    const RECT r = Sane(*rect);
    // Four non-overlapping edges, so no pixel is inverted twice.
    AddRect(cr, RECT{r.left, r.top, r.right, r.top + 1});
    if (r.bottom - 1 > r.top) AddRect(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom});
    if (r.bottom - r.top > 2) {
        AddRect(cr, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
        if (r.right - 1 > r.left) AddRect(cr, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    cairo_fill(cr);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_hDC) return FALSE;
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (IsRectEmpty(&r)) return TRUE;
    const gfx::PenData* pen = S().a.pen.data.get();
    const bool outline = pen && pen->style != PS_NULL;
    const int w = outline ? ClampToInt(std::min({static_cast<long long>(pen->width), Width(r), Height(r)})) : 0;
    RECT inner = r;
    InflateRect(&inner, -w, -w);
    FillWithBrush(inner, S().a.brush.handle);
    if (outline) {
        cairo_t* cr = S().Prepare();
        SetSource(cr, pen->color);
        AddRect(cr, r);
        if (!IsRectEmpty(&inner)) AddRect(cr, inner);
        cairo_fill(cr);  // even-odd: the frame between the two
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    cairo_t* cr = S().Prepare();
    if (!cr) return FALSE;
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (IsRectEmpty(&r)) return TRUE;
    // Curves are smoothed; only axis-aligned edges are kept hard.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
        cairo_scale(cr, std::max(0.01, Width(r) / 2.0 - inset), std::max(0.01, Height(r) / 2.0 - inset));
        cairo_arc(cr, 0, 0, 1, 0, 2 * G_PI);
        cairo_restore(cr);
    };
    S().FillAndOutline(cr, path);
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    cairo_t* cr = S().Prepare();
    if (!cr) return FALSE;
    const RECT r = Sane(Normalized(left, top, right, bottom));
    if (IsRectEmpty(&r)) return TRUE;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    auto path = [&](double inset) {
        const double x0 = r.left + inset, y0 = r.top + inset, x1 = r.right - inset, y1 = r.bottom - inset;
        const double rx = std::clamp(width / 2.0, 0.0, (x1 - x0) / 2.0);
        const double ry = std::clamp(height / 2.0, 0.0, (y1 - y0) / 2.0);
        cairo_new_path(cr);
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
    cairo_t* cr = S().Prepare();
    if (!cr) return FALSE;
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
    for (int i = 1; i < count; ++i) StrokeLine(points[i - 1], points[i]);
    return TRUE;
}

void CDC::StrokeClosedOutline(const POINT* points, int count) {
    for (int i = 0; i < count; ++i) StrokeLine(points[i], points[(i + 1) % count]);
}

// --- Lines ---

// Lines longer than this (pixels) are not walked pixel by pixel.
constexpr long long kLongLine = 1 << 16;

void CDC::StrokeLine(POINT from, POINT to) {
    from = Sane(from);
    to = Sane(to);
    const gfx::PenData* pen = S().a.pen.data.get();
    if (!pen || pen->style == PS_NULL || (from.x == to.x && from.y == to.y)) return;
    if (pen->width <= 1 && pen->style == PS_SOLID && (from.x == to.x || from.y == to.y)) {
        // Horizontal and vertical lines are one rectangle: start pixel included, end excluded.
        // From the start pixel towards the end, without it; one pixel across.
        const auto span = [](LONG a, LONG b) {
            return a < b ? std::pair{a, b} : a > b ? std::pair{b + 1, a + 1} : std::pair{a, a + 1};
        };
        const auto [left, right] = span(from.x, to.x);
        const auto [top, bottom] = span(from.y, to.y);
        const RECT line{left, top, right, bottom};
        if (S().FastFill(line, pen->color)) return;
    }
    cairo_t* cr = S().Prepare();
    if (!cr) return;
    SetSource(cr, pen->color);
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
    const bool solid = pen->style == PS_SOLID;
    if (solid && (dx == 0 || dy == 0)) {
        // Horizontal and vertical lines are one rectangle: start pixel included, end excluded.
        const double x0 = to.x > from.x ? from.x : to.x + (dx ? 1 : 0);
        const double y0 = to.y > from.y ? from.y : to.y + (dy ? 1 : 0);
        AddSnappedRect(cr, x0, y0, dx ? static_cast<double>(dx) : 1.0, dy ? static_cast<double>(dy) : 1.0);
        cairo_fill(cr);
        return;
    }
    if (std::max(dx, dy) > kLongLine) {
        // Far longer than any surface: let cairo clip it instead of walking every pixel.
        const double dots[] = {1.0, 1.0}, dashes[] = {4.0, 2.0};
        if (pen->style == PS_DOT) cairo_set_dash(cr, dots, 2, 0);
        if (pen->style == PS_DASH) cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr);
        return;
    }
    // A one-pixel line: Bresenham's pixels from `from` up to, not including, `to`.
    const long long sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    long long err = dx - dy, x = from.x, y = from.y;
    for (long long i = 0; !(x == to.x && y == to.y); ++i) {
        const bool on = pen->style == PS_DOT ? i % 2 == 0 : pen->style == PS_DASH ? i % 6 < 4 : true;
        if (on) cairo_rectangle(cr, static_cast<double>(x), static_cast<double>(y), 1, 1);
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
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

CPoint CDC::MoveTo(int x, int y) { return CPoint(std::exchange(S().a.position, POINT{x, y})); }

BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC) return FALSE;
    StrokeLine(S().a.position, POINT{x, y});
    S().a.position = POINT{x, y};
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(S().a.position); }

// --- Pixels ---

COLORREF CDC::GetPixel(int x, int y) const {
    cairo_surface_t* surface = S().target.get();
    if (!IsPixelSurface(surface)) return CLR_INVALID;
    const int sx = Extend(x, S().origin.x);
    const int sy = Extend(y, S().origin.y);
    if (sx < 0 || sy < 0 || sx >= gfx::LogicalWidth(surface) || sy >= gfx::LogicalHeight(surface) ||
        !S().Visible(sx, sy))
        return CLR_INVALID;
    // At a device scale, the device pixel under the logical pixel's centre.
    const double scale = gfx::SurfaceScale(surface);
    const int dx = static_cast<int>((sx + 0.5) * scale), dy = static_cast<int>((sy + 0.5) * scale);
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + dy * cairo_image_surface_get_stride(surface);
    const std::uint32_t rgb = ToOpaqueRgb(reinterpret_cast<const std::uint32_t*>(row)[dx],
                                          cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC || !S().Visible(Extend(x, S().origin.x), Extend(y, S().origin.y))) return CLR_INVALID;
    cairo_t* cr = S().Prepare();
    SetSource(cr, color);
    cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
    return color & 0xFFFFFF;
}

// --- Text ---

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

    gfx::TextRequest request;
    request.text = prepared.text;
    request.underlines = prepared.underlines;
    if ((format & DT_WORDBREAK) && !single && !(format & DT_CALCRECT && width == 0)) {
        request.wrap = gfx::TextWrap::Words;
        request.width = width;
    } else if (format & DT_END_ELLIPSIS) {
        request.ellipsis = gfx::TextEllipsis::End;
        request.width = width;
    }
    if (format & DT_CENTER) request.alignment = PANGO_ALIGN_CENTER;
    else if (format & DT_RIGHT) request.alignment = PANGO_ALIGN_RIGHT;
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

    int x = box.left;
    if (format & DT_CENTER) x += (width - logical.width) / 2;
    else if (format & DT_RIGHT) x += width - logical.width;
    int y = box.top;
    if (single && (format & DT_VCENTER)) y += static_cast<int>((Height(box) - textHeight) / 2);
    else if (single && (format & DT_BOTTOM)) y = box.bottom - textHeight;

    const auto render = [&] {
        if (s.DrawCoverage(*shaped, box, !(format & DT_NOCLIP), POINT{x, y}, POINT{x - logical.x, y - logical.y},
                           SIZE{logical.width, textHeight}))
            return true;
        cairo_t* cr = s.Prepare();
        if (!cr) return false;
        cairo_save(cr);
        if (!(format & DT_NOCLIP)) {
            AddRect(cr, box);
            cairo_clip(cr);
        }
        if (s.a.bkMode == OPAQUE && !prepared.text.empty()) {
            SetSource(cr, s.a.bkColor);
            cairo_rectangle(cr, x, y, logical.width, textHeight);
            cairo_fill(cr);
        }
        SetSource(cr, s.a.textColor);
        cairo_move_to(cr, x - logical.x, y - logical.y);
        pango_cairo_show_layout(cr, shaped->layout.get());
        cairo_restore(cr);
        return true;
    };
    // A label drawn before over the same pixels is copied, not rendered again. Only the
    // pixels around its ink are compared and copied: the rest of the box stays as it is.
    RECT reach{};
    if ((format & DT_NOCLIP) || prepared.text.empty() || prepared.text.size() > gfx::TextLayoutCache::kMaxCachedBytes ||
        !s.SingleVisiblePart(box, reach)) {
        render();
        return textHeight;
    }
    // Antialiasing may shade a pixel beside the ink; before it keeps a label the cache checks
    // that a wider ring around it stayed untouched.
    constexpr int kInkMargin = 2, kCheckedMargin = 16;
    const PangoRectangle& ink = shaped->ink;
    const int inkLeft = x - logical.x + ink.x, inkTop = y - logical.y + ink.y;
    RECT drawn{inkLeft - kInkMargin, inkTop - kInkMargin, Extend(inkLeft, ink.width) + kInkMargin,
               Extend(inkTop, ink.height) + kInkMargin};
    if (s.a.bkMode == OPAQUE) {
        const RECT filled{x, y, Extend(x, logical.width), Extend(y, textHeight)};
        UnionRect(&drawn, &drawn, &filled);
    }
    OffsetRect(&drawn, s.origin.x, s.origin.y);
    RECT checked = drawn;
    InflateRect(&checked, kCheckedMargin - kInkMargin, kCheckedMargin - kInkMargin);
    // A label whose ink lies outside what shows (a stripe half under the caption) is kept over
    // all it could reach, so that it is not drawn again to change nothing.
    RECT kept{};
    if (!IntersectRect(&reach, &reach, &checked)) {
        render();
        return textHeight;
    }
    if (!IntersectRect(&kept, &drawn, &reach)) kept = reach;
    gfx::KeptDrawingCache::TextKey key;
    key.layout = shaped->serial;
    key.color = s.a.textColor;
    key.background = s.a.bkMode == OPAQUE ? s.a.bkColor : gfx::KeptDrawingCache::TextKey::kTransparent;
    key.origin = POINT{x - logical.x + s.origin.x - kept.left, y - logical.y + s.origin.y - kept.top};
    gfx::KeptDrawingCache::Instance().DrawOrReuse(key, s.target.get(), kept, reach, render);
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
    const gfx::ShapedText* shaped = gfx::TextLayoutCache::Instance().Shape(*font, request);
    cairo_t* cr = s.Prepare();
    if (!shaped || !cr) return FALSE;
    if (s.a.bkMode == OPAQUE && !prepared.text.empty()) {
        SetSource(cr, s.a.bkColor);
        cairo_rectangle(cr, x, y, shaped->logical.width, shaped->logical.height);
        cairo_fill(cr);
    }
    SetSource(cr, s.a.textColor);
    cairo_move_to(cr, x - shaped->logical.x, y - shaped->logical.y);
    pango_cairo_show_layout(cr, shaped->layout.get());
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

// --- Copies between surfaces ---

namespace {

// An ARGB32 copy of a DC rectangle (DC coordinates of `source`): opaque pixels, with
// the key colour (if any) and everything outside the source surface left transparent.
gfx::SurfacePtr CopySourceRect(cairo_surface_t* surface, POINT origin, const RECT& r, COLORREF key, bool keyed) {
    if (!IsPixelSurface(surface) || IsRectEmpty(&r)) return nullptr;
    if (!gfx::BitmapData::SizeAllowed(ClampToInt(Width(r)), ClampToInt(Height(r)))) return nullptr;
    // At a device scale the copy keeps every device pixel and the same scale.
    const double scale = gfx::SurfaceScale(surface);
    gfx::SurfacePtr out = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, ClampToInt(Width(r)), ClampToInt(Height(r)), scale);
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const int w = cairo_image_surface_get_width(out.get()), h = cairo_image_surface_get_height(out.get());
    const int left = static_cast<int>(std::lround((r.left + origin.x) * scale));
    const int top = static_cast<int>(std::lround((r.top + origin.y) * scale));
    cairo_surface_flush(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    unsigned char* dst = cairo_image_surface_get_data(out.get());
    const int dstStride = cairo_image_surface_get_stride(out.get());
    const std::uint32_t keyRgb = PixelRgb(key);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
        const int syy = top + y;
        for (int x = 0; x < w; ++x) {
            const int sxx = left + x;
            if (sxx < 0 || syy < 0 || sxx >= sw || syy >= sh) {
                row[x] = 0;
                continue;
            }
            const std::uint32_t rgb =
                ToOpaqueRgb(reinterpret_cast<const std::uint32_t*>(src + syy * stride)[sxx], alpha);
            row[x] = keyed && rgb == keyRgb ? 0 : (0xFF000000u | rgb);
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    if (!m_hDC || width <= 0 || height <= 0) return FALSE;
    const RECT dest{x, y, Extend(x, width), Extend(y, height)};
    switch (rop) {
    case SRCCOPY: break;
    case BLACKNESS: FillSolidRect(&dest, RGB(0, 0, 0)); return TRUE;
    case WHITENESS: FillSolidRect(&dest, RGB(255, 255, 255)); return TRUE;
    case DSTINVERT: InvertRect(&dest); return TRUE;
    case PATCOPY: FillWithBrush(dest, S().a.brush.handle); return TRUE;
    default: return FALSE;
    }
    if (!source || !source->m_hDC || !source->GetTargetSurface()) return FALSE;
    cairo_surface_t* srcSurface = source->GetTargetSurface();
    const POINT so = source->GetSurfaceOrigin();
    // Only the part of the source rectangle that lies on the source surface is copied.
    const LONG sx = Extend(xSource, so.x), sy = Extend(ySource, so.y);
    RECT src{sx, sy, Extend(sx, width), Extend(sy, height)};
    const RECT bounds{0, 0, gfx::LogicalWidth(srcSurface), gfx::LogicalHeight(srcSurface)};
    if (!IntersectRect(&src, &src, &bounds)) return TRUE;
    // Source surface to DC coordinates.
    const double dx = static_cast<double>(x) - sx, dy = static_cast<double>(y) - sy;

    const RECT shown{static_cast<LONG>(src.left + dx), static_cast<LONG>(src.top + dy), static_cast<LONG>(src.right + dx),
                     static_cast<LONG>(src.bottom + dy)};
    if (S().DirectCopy(shown, srcSurface, POINT{static_cast<LONG>(dx), static_cast<LONG>(dy)})) return TRUE;

    gfx::SurfacePtr copy;
    cairo_surface_t* from = srcSurface;
    double fromX = dx, fromY = dy;
    if (srcSurface == GetTargetSurface()) {
        // Copying within one surface: take the source out first so overlaps copy correctly.
        copy = gfx::CreateScaledSurface(cairo_image_surface_get_format(srcSurface), RectWidth(src),
                                        RectHeight(src), gfx::SurfaceScale(srcSurface));
        gfx::ContextPtr c(cairo_create(copy.get()));
        cairo_set_source_surface(c.get(), srcSurface, -src.left, -src.top);
        cairo_set_operator(c.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(c.get());
        from = copy.get();
        fromX = dx + src.left;
        fromY = dy + src.top;
    }
    cairo_t* cr = S().Prepare();
    cairo_set_source_surface(cr, from, fromX, fromY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, src.left + dx, src.top + dy, RectWidth(src), RectHeight(src));
    cairo_fill(cr);
    return TRUE;
}

BOOL CDC::CopyScaled(const RECT& dest, CDC* source, const RECT& src, const COLORREF* key) {
    if (!m_hDC || !source || IsRectEmpty(&dest) || IsRectEmpty(&src)) return FALSE;
    // One to one between pixel surfaces (a glyph, an icon): the pixels written directly,
    // without a keyed copy of the source and cairo's compositing.
    if (S().DirectKeyedCopy(dest, source->GetTargetSurface(), source->GetSurfaceOrigin(), src, key)) return TRUE;
    gfx::SurfacePtr copy =
        CopySourceRect(source->GetTargetSurface(), source->GetSurfaceOrigin(), src, key ? *key : 0, key != nullptr);
    cairo_t* cr = S().Prepare();
    if (!copy || !cr) return FALSE;
    cairo_translate(cr, dest.left, dest.top);
    cairo_scale(cr, static_cast<double>(Width(dest)) / static_cast<double>(Width(src)),
                static_cast<double>(Height(dest)) / static_cast<double>(Height(src)));
    cairo_set_source_surface(cr, copy.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, static_cast<double>(Width(src)), static_cast<double>(Height(src)));
    cairo_fill(cr);
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    if (rop != SRCCOPY) return width == sourceWidth && height == sourceHeight
                                   ? BitBlt(x, y, width, height, source, xSource, ySource, rop)
                                   : FALSE;
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
    return CopyScaled(RECT{x, y, Extend(x, width), Extend(y, height)}, source,
                      RECT{xSource, ySource, Extend(xSource, sourceWidth), Extend(ySource, sourceHeight)}, nullptr);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT keyColor) {
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
    const COLORREF key = keyColor & 0xFFFFFF;
    return CopyScaled(RECT{x, y, Extend(x, width), Extend(y, height)}, source,
                      RECT{xSource, ySource, Extend(xSource, sourceWidth), Extend(ySource, sourceHeight)}, &key);
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                       ULONG mode) {
    if (!m_hDC || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_V && mode != GRADIENT_FILL_RECT_H))
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    if (!S().target) return FALSE;
    // Made ready, and the clip box asked for, only for lines cairo draws: setting its clip
    // costs more than writing the lines.
    cairo_t* cr = nullptr;
    RECT box{};
    const bool vertical = mode == GRADIENT_FILL_RECT_V;
    for (ULONG i = 0; i < meshCount; ++i) {
        const TRIVERTEX* v1 = &vertices[rects[i].UpperLeft];
        const TRIVERTEX* v2 = &vertices[rects[i].LowerRight];
        const RECT r = Normalized(v1->x, v1->y, v2->x, v2->y);
        if (IsRectEmpty(&r)) continue;
        // The vertex nearer the start edge gives the first row's (column's) colour.
        if (vertical ? v1->y > v2->y : v1->x > v2->x) std::swap(v1, v2);
        const long long first = vertical ? r.top : r.left;
        const long long steps = (vertical ? static_cast<long long>(r.bottom) : r.right) - first;
        const int c1[3] = {v1->Red >> 8, v1->Green >> 8, v1->Blue >> 8};
        const int c2[3] = {v2->Red >> 8, v2->Green >> 8, v2->Blue >> 8};
        GradientLines lines(c1, c2, steps);
        // On a pixel surface the lines are written directly: the same pixels as the band below,
        // without making a surface and a pattern for it.
        const auto linesAt = [&](long long pos, std::uint32_t* out, LONG n) { lines.Fill(pos - first, out, n); };
        if (S().FastLines(r, vertical, linesAt)) continue;
        if (!cr) {
            if (!(cr = S().Prepare())) return FALSE;
            if (GetClipBox(&box) == NULLREGION) return TRUE;
        }
        // Only the rows (columns) that can show are filled, however large the rectangle.
        const long long shownFrom = std::max(first, static_cast<long long>(vertical ? box.top : box.left));
        const long long shownTo = std::min(first + steps, static_cast<long long>(vertical ? box.bottom : box.right));
        const long long shown = shownTo - shownFrom;
        if (shown <= 0) continue;
        const auto pixelAt = [&](long long pos) { return lines.At(pos - first); };
        // Usual sizes: the rows' colours as a narrow band tiled across the rectangle and
        // filled at once; a fill per row costs a whole paint several times over.
        constexpr long long kBandRows = 256;
        constexpr int kBandWidth = 32; // wide enough for the compositor's quick tiling
        if (shown <= kBandRows) {
            std::uint32_t band[kBandRows * kBandWidth];
            for (long long i = 0; i < shown; ++i) {
                const std::uint32_t pixel = pixelAt(shownFrom + i);
                if (vertical)
                    std::fill_n(band + i * kBandWidth, kBandWidth, pixel);
                else
                    for (int j = 0; j < kBandWidth; ++j) band[j * shown + i] = pixel;
            }
            const int length = static_cast<int>(shown);
            const int w = vertical ? kBandWidth : length;
            const int h = vertical ? length : kBandWidth;
            gfx::SurfacePtr strip(cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(band), CAIRO_FORMAT_RGB24, w, h,
                cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w)));
            gfx::PatternPtr pattern(cairo_pattern_create_for_surface(strip.get()));
            cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
            cairo_matrix_t m;
            if (vertical) {
                cairo_matrix_init_translate(&m, -static_cast<double>(r.left), -static_cast<double>(shownFrom));
                cairo_rectangle(cr, r.left, static_cast<double>(shownFrom), static_cast<double>(r.right) - r.left,
                                static_cast<double>(shown));
            } else {
                cairo_matrix_init_translate(&m, -static_cast<double>(shownFrom), -static_cast<double>(r.top));
                cairo_rectangle(cr, static_cast<double>(shownFrom), r.top, static_cast<double>(shown),
                                static_cast<double>(r.bottom) - r.top);
            }
            cairo_pattern_set_matrix(pattern.get(), &m);
            cairo_set_source(cr, pattern.get());
            cairo_fill(cr);
            // The band lives on this stack frame: nothing may keep pointing at it.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_surface_finish(strip.get());
            continue;
        }
        for (long long pos = shownFrom; pos < shownTo; ++pos) {
            const std::uint32_t pixel = pixelAt(pos);
            cairo_set_source_rgb(cr, (pixel >> 16) / 255.0, (pixel >> 8 & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
            if (vertical) cairo_rectangle(cr, r.left, static_cast<double>(pos), static_cast<double>(r.right) - r.left, 1);
            else cairo_rectangle(cr, static_cast<double>(pos), r.top, 1, static_cast<double>(r.bottom) - r.top);
            cairo_fill(cr);
        }
    }
    return TRUE;
}
