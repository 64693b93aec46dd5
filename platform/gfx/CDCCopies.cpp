// CDC's copies between surfaces and its gradient fills.
#include "platform/gfx/CDC.h"

#include "platform/gfx/CDCState.h"

using namespace gfx::dc;

namespace gfx::dc {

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

}  // namespace gfx::dc

namespace {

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

}  // namespace

template <class LinesAt>
bool CDC::State::FastLines(const RECT& r, bool vertical, LinesAt&& linesAt) {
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
