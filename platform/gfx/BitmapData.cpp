/*
 * Keeps the pixels of a bitmap in one of two stores chosen by depth: a cairo RGB24 surface for 32
 * bits, a packed byte vector for 1 bit. Create sets up the store, which the constructor alone does
 * not. SetBits and GetBits copy between a caller's packed rows and that store, whose surface rows
 * may be longer. A surface with a device scale other than 1 does not fit that byte layout, so
 * Clone and Render copy it by drawing with cairo. Render turns either kind into an opaque ARGB32
 * surface for painting.
 */
#include "platform/gfx/BitmapData.h"

#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gfx {

namespace {

// COLORREF has red in its lowest byte, cairo's pixel has blue there, so the channels are
// reordered: RGB(0x2F, 0x5F, 0xA8) becomes 0xFF2F5FA8.
std::uint32_t Opaque(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

BitmapData::BitmapData(int width, int height, int bpp)
    : GdiObject(GdiKind::Bitmap), m_width(width), m_height(height), m_bpp(bpp) {}

std::shared_ptr<BitmapData> BitmapData::Create(int width, int height, int bitsPerPixel,
                                               const void* bits, double scale) {
    // Checked before anything is allocated, which also bounds the byte counts computed later.
    if (!SizeAllowed(width, height)) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
    auto bmp = std::make_shared<BitmapData>(width, height, bitsPerPixel);
    if (bitsPerPixel == 32) {
        bmp->m_surface = CreateScaledSurface(CAIRO_FORMAT_RGB24, width, height, scale);
        // Cairo reports failure through an error surface rather than a null pointer, so the status
        // has to be asked.
        if (cairo_surface_status(bmp->m_surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        // A new surface is zero-filled: black with a zero unused byte.
    } else {
        bmp->m_mono.assign(bmp->ByteSize(), 0);
    }
    // No length comes with the bits, so the caller must supply at least ByteSize() bytes. A scaled
    // bitmap takes none and stays black.
    if (bits) bmp->SetBits(bits, bmp->ByteSize());
    return bmp;
}

std::shared_ptr<BitmapData> BitmapData::Clone() const {
    auto copy = std::make_shared<BitmapData>(m_width, m_height, m_bpp);
    if (m_bpp == 32 && Scaled()) {
        copy->m_surface = CreateScaledSurface(CAIRO_FORMAT_RGB24, m_width, m_height, SurfaceScale(m_surface.get()));
        if (cairo_surface_status(copy->m_surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        ContextPtr cr(cairo_create(copy->m_surface.get()));
        cairo_set_source_surface(cr.get(), m_surface.get(), 0, 0);
        // SOURCE replaces the target pixels instead of blending over them.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    } else if (m_bpp == 32) {
        copy->m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height));
        if (cairo_surface_status(copy->m_surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        // The packed buffer in between makes the copy independent of the row stride of either
        // surface.
        std::vector<unsigned char> bytes(ByteSize());
        GetBits(bytes.data(), bytes.size());
        copy->SetBits(bytes.data(), bytes.size());
    } else {
        copy->m_mono = m_mono;
    }
    return copy;
}

// One-bit rows are rounded up to whole 16-bit words: width 16 takes 2 bytes, width 17 takes 4.
int BitmapData::RowBytes() const { return m_bpp == 1 ? (m_width + 15) / 16 * 2 : m_width * 4; }

// A monochrome bitmap has no surface and so is never scaled.
bool BitmapData::Scaled() const { return m_surface && SurfaceScale(m_surface.get()) != 1.0; }

long BitmapData::SetBits(const void* bits, std::size_t count) {
    if (!bits || Scaled()) return 0;
    count = std::min(count, ByteSize());
    const auto* src = static_cast<const unsigned char*>(bits);
    if (m_bpp == 1) {
        std::memcpy(m_mono.data(), src, count);
        return static_cast<long>(count);
    }
    // Cairo must finish its own drawing before the pixel memory is touched directly.
    cairo_surface_flush(m_surface.get());
    unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    const std::size_t row = static_cast<std::size_t>(RowBytes());
    // Source rows are packed while surface rows are a stride apart. The last row may be partial:
    // at width 10, a count of 100 is copied as 40, 40 and 20 bytes.
    for (std::size_t done = 0, y = 0; done < count; ++y) {
        const std::size_t n = std::min(row, count - done);
        std::memcpy(data + y * stride, src + done, n);
        done += n;
    }
    // Tells cairo that the pixels were changed without it, so that it does not go on using cached
    // content.
    cairo_surface_mark_dirty(m_surface.get());
    return static_cast<long>(count);
}

long BitmapData::GetBits(void* bits, std::size_t count) const {
    if (!bits || Scaled()) return 0;
    count = std::min(count, ByteSize());
    auto* dst = static_cast<unsigned char*>(bits);
    if (m_bpp == 1) {
        std::memcpy(dst, m_mono.data(), count);
        return static_cast<long>(count);
    }
    // Without the flush, drawing still pending in cairo could be missing from the bytes read.
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    const std::size_t row = static_cast<std::size_t>(RowBytes());
    for (std::size_t done = 0, y = 0; done < count; ++y) {
        const std::size_t n = std::min(row, count - done);
        std::memcpy(dst + done, data + y * stride, n);
        done += n;
    }
    return static_cast<long>(count);
}

// Outside the bitmap, or for a 32-bit one, the answer is false. For x = 10 the bit is in byte 1 of
// the row, shifted down by 7 - 2 = 5.
bool BitmapData::MonoBit(int x, int y) const {
    if (m_bpp != 1 || x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    const unsigned char byte = m_mono[static_cast<std::size_t>(y) * RowBytes() + x / 8];
    return (byte >> (7 - x % 8)) & 1;
}

// Returns a new surface owned by the caller, or null when cairo cannot create it. The two colours
// matter only for a monochrome bitmap.
SurfacePtr BitmapData::Render(COLORREF zeroColor, COLORREF oneColor) const {
    if (m_bpp == 32 && Scaled()) {
        // Every device pixel, opaque: an RGB24 source paints with full alpha.
        SurfacePtr out = CreateScaledSurface(CAIRO_FORMAT_ARGB32, m_width, m_height, SurfaceScale(m_surface.get()));
        if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        ContextPtr cr(cairo_create(out.get()));
        cairo_set_source_surface(cr.get(), m_surface.get(), 0, 0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
        return out;
    }
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    unsigned char* data = cairo_image_surface_get_data(out.get());
    const int stride = cairo_image_surface_get_stride(out.get());
    if (m_bpp == 1) {
        const std::uint32_t zero = Opaque(zeroColor), one = Opaque(oneColor);
        for (int y = 0; y < m_height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < m_width; ++x) row[x] = MonoBit(x, y) ? one : zero;
        }
    } else {
        cairo_surface_flush(m_surface.get());
        const unsigned char* src = cairo_image_surface_get_data(m_surface.get());
        const int srcStride = cairo_image_surface_get_stride(m_surface.get());
        for (int y = 0; y < m_height; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            // The top byte of an RGB24 pixel is unused, but in ARGB32 it is alpha, so it is forced
            // to 255.
            for (int x = 0; x < m_width; ++x) row[x] = in[x] | 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace gfx
