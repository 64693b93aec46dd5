// CDC's copies between surfaces and its gradient fills.
#include "platform/gfx/CDC.h"

#include "platform/gfx/CDCState.h"

using namespace gfx::dc;

namespace {

// The colours of a gradient's lines, 0xRRGGBB: at line k of steps, each channel the share
// k / (steps - 1) of the way from `from` to `to`, rounded half away from zero (in integers, the
// same as the rounded quotient of doubles for every size a rectangle can have). Lines asked
// for one after another are stepped to without a division.
struct GradientLines final : gfx::RasterTarget::LineColours {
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
    long long first = 0; // the DC coordinate of line 0

    GradientLines(const int from[3], const int to[3], long long steps, long long firstLine)
        : den2(2 * (steps - 1)), first(firstLine) {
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

    void Get(long long pos, std::uint32_t* out, long n) override { Fill(pos - first, out, n); }

    static std::uint32_t Pack(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }
};

}  // namespace


// --- Copies between surfaces ---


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
    S().raster.Copy(shown, srcSurface, POINT{static_cast<LONG>(dx), static_cast<LONG>(dy)});
    return TRUE;
}

BOOL CDC::CopyScaled(const RECT& dest, CDC* source, const RECT& src, const COLORREF* key) {
    if (!m_hDC || !source || IsRectEmpty(&dest) || IsRectEmpty(&src)) return FALSE;
    return S().raster.KeyedCopy(dest, source->GetTargetSurface(), source->GetSurfaceOrigin(), src, key);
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
    if (!S().raster.Surface()) return FALSE;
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
        GradientLines lines(c1, c2, steps, first);
        S().raster.FillLines(r, vertical, lines);
    }
    return TRUE;
}
