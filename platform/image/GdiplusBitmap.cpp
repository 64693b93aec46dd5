/*
 * Holds an image as one array of straight ARGB pixels and converts at the borders: from or to the
 * caller's format when pixels are imported or locked, and to premultiplied when a cairo surface is
 * built for drawing. The constructors set the size only once pixels exist, so a failed one leaves
 * width 0, which Valid reports and the other operations refuse. A lock record carries the
 * rectangle, format and buffer from LockBits to UnlockBits. Writing pixels drops the kept surface;
 * the next drawing request rebuilds it under a new serial, by which the drawing caches in Graphics
 * tell pictures apart.
 */
#include "platform/image/GdiplusBitmap.h"

#include "platform/image/PngDecoder.h"
#include "platform/res/IStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Gdiplus {
namespace {

// Encoded images larger than this are refused before reading them.
constexpr std::size_t kMaxEncodedBytes = 256u * 1024 * 1024;
constexpr int kMaxSide = 1 << 15;

bool Is32Bit(Gdiplus::PixelFormat f) {
    return f == PixelFormat32bppARGB || f == PixelFormat32bppPARGB || f == PixelFormat32bppRGB;
}

// Adding 127 before dividing rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255
// = 100. At alpha 0 the colour is lost, so the conversion cannot be undone there.
std::uint32_t Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
}

// Recovers the channels only approximately: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// though it may have started as 200. The cap at 255 matters for input whose channel exceeds its
// alpha, such as 200 at alpha 100, which would otherwise give 510 and spill into the next channel.
std::uint32_t Unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | div((p >> 16) & 0xFF) << 16 | div((p >> 8) & 0xFF) << 8 | div(p & 0xFF);
}

// Takes a stored pixel to a caller's format; FromFormat is the way back. The format without alpha
// has its top byte forced to 255 in both directions, so such pixels are opaque whatever that byte
// held.
std::uint32_t ToFormat(std::uint32_t straight, Gdiplus::PixelFormat f) {
    if (f == PixelFormat32bppPARGB) return Premultiply(straight);
    if (f == PixelFormat32bppRGB) return straight | 0xFF000000u;
    return straight;
}

std::uint32_t FromFormat(std::uint32_t p, Gdiplus::PixelFormat f) {
    if (f == PixelFormat32bppPARGB) return Unpremultiply(p);
    if (f == PixelFormat32bppRGB) return p | 0xFF000000u;
    return p;
}

bool ReadWholeStream(IStream* stream, std::vector<BYTE>& out) {
    STATSTG st{};
    std::size_t expected = 0;
    // The reported size only serves to reserve memory. A stream that cannot tell its size, or
    // reports too much, is still read, and the limit is enforced on the bytes that really arrive.
    if (SUCCEEDED(stream->Stat(&st, STATFLAG_NONAME)) && st.cbSize.QuadPart < kMaxEncodedBytes)
        expected = static_cast<std::size_t>(st.cbSize.QuadPart);
    try {
        out.reserve(expected);
        BYTE chunk[16384];
        for (;;) {
            ULONG got = 0;
            const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
            if (FAILED(hr)) return false;
            // Tested before appending, so the buffer never grows past the limit; exactly the limit
            // is still accepted.
            if (out.size() + got > kMaxEncodedBytes) return false;
            out.insert(out.end(), chunk, chunk + got);
            // A chunk that comes back short, or empty, is taken as the end of the stream.
            if (got < sizeof chunk) return true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

Bitmap::Bitmap(IStream* stream, BOOL) {
    if (!IsGdiplusRunning()) {
        SetStatus(GdiplusNotInitialized);
        return;
    }
    if (!stream) {
        SetStatus(InvalidParameter);
        return;
    }
    std::vector<BYTE> bytes;
    // A failed read, too much data and exhausted memory all come back as false, so they share this
    // one status.
    if (!ReadWholeStream(stream, bytes)) {
        SetStatus(OutOfMemory);
        return;
    }
    DecodeBytes(bytes);
    // The reference is taken only after a successful decode; otherwise m_stream stays null and the
    // destructor has nothing to release.
    if (Valid()) {
        stream->AddRef();
        m_stream = stream;
    }
}

Bitmap::Bitmap(std::span<const BYTE> pngBytes) {
    if (!IsGdiplusRunning()) {
        SetStatus(GdiplusNotInitialized);
        return;
    }
    DecodeBytes(pngBytes);
}

Bitmap::Bitmap(INT width, INT height, Gdiplus::PixelFormat format) {
    if (!IsGdiplusRunning()) {
        SetStatus(GdiplusNotInitialized);
        return;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !Is32Bit(format)) {
        SetStatus(InvalidParameter);
        return;
    }
    if (TakeFault(Fault::Create)) {
        SetStatus(OutOfMemory);
        return;
    }
    try {
        // Pixels without alpha start as opaque black, the others as transparent black. The cast
        // widens the product to size_t before multiplying.
        m_pixels.assign(static_cast<std::size_t>(width) * height,
                        format == PixelFormat32bppRGB ? 0xFF000000u : 0u);
    } catch (const std::bad_alloc&) {
        SetStatus(OutOfMemory);
        return;
    }
    // Set last, because a positive width is what makes Valid true.
    m_width = width;
    m_height = height;
    m_format = format;
}

// The delegated constructor checks size and format and allocates the pixels; this one then
// overwrites them with the converted source rows.
Bitmap::Bitmap(INT width, INT height, INT stride, Gdiplus::PixelFormat format, const BYTE* scan0)
    : Bitmap(width, height, format) {
    if (!Valid()) return;
    // Rows may be padded but not overlap: a width of 10 needs a stride of at least 40. Negative
    // strides are refused by the same test.
    if (!scan0 || stride < width * 4) {
        // The delegated constructor has already made a valid blank bitmap, so it must be emptied
        // again for Valid to report the failure.
        m_pixels.clear();
        m_width = m_height = 0;
        SetStatus(InvalidParameter);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const BYTE* row = scan0 + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            // Copied bytewise because the caller's rows need not be aligned for 32-bit access.
            std::memcpy(&p, row + x * 4, 4);
            m_pixels[static_cast<std::size_t>(y) * width + x] = FromFormat(p, format);
        }
    }
}

Bitmap::~Bitmap() {
    if (m_stream) m_stream->Release();
}

// Null means only that the object itself could not be allocated; a decoding failure still returns
// a bitmap, with the reason in its status.
Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
    return new (std::nothrow) Bitmap(stream, useEmbeddedColorManagement);
}

// Shared by both decoding constructors. Members are touched only after the decoder reports Ok, so
// on failure the bitmap keeps width 0 and just gains a status.
void Bitmap::DecodeBytes(std::span<const BYTE> bytes) {
    if (TakeFault(Fault::Decode)) {
        SetStatus(OutOfMemory);
        return;
    }
    PngImage img;
    switch (DecodePng(bytes, img)) {
    case PngStatus::Ok: break;
    case PngStatus::OutOfMemory: SetStatus(OutOfMemory); return;
    case PngStatus::TooLarge: SetStatus(ValueOverflow); return;
    case PngStatus::NotPng: SetStatus(UnknownImageFormat); return;
    case PngStatus::Corrupt: SetStatus(GenericError); return;
    }
    m_width = img.width;
    m_height = img.height;
    m_pixels = std::move(img.argb);
    m_format = PixelFormat32bppARGB;
}

UINT Bitmap::GetWidth() { return static_cast<UINT>(m_width); }
UINT Bitmap::GetHeight() { return static_cast<UINT>(m_height); }
Gdiplus::PixelFormat Bitmap::GetPixelFormat() { return Valid() ? m_format : PixelFormatUndefined; }

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, Gdiplus::PixelFormat format) {
    return Clone(Rect(x, y, width, height), format);
}

Bitmap* Bitmap::Clone(const Rect& r, Gdiplus::PixelFormat format) {
    // Comparing with the difference avoids overflow in X + Width. In a bitmap 100 wide, a
    // rectangle 30 wide may start at 70 but not at 71.
    if (!Valid() || !Is32Bit(format) || r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 ||
        r.X > m_width - r.Width || r.Y > m_height - r.Height) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    if (TakeFault(Fault::Clone)) {
        SetStatus(OutOfMemory);
        return nullptr;
    }
    auto* copy = new (std::nothrow) Bitmap(r.Width, r.Height, format);
    // Any failure of the new bitmap, its side limit included, is reported here as OutOfMemory.
    if (!copy || copy->GetLastStatus() != Ok) {
        delete copy;
        SetStatus(OutOfMemory);
        return nullptr;
    }
    // Stored pixels are straight even in a premultiplied bitmap, so they are copied without
    // conversion; only a format without alpha needs its top byte set. Finer pictures are not
    // carried over.
    for (int row = 0; row < r.Height; ++row) {
        const std::uint32_t* src = &m_pixels[static_cast<std::size_t>(r.Y + row) * m_width + r.X];
        std::uint32_t* dst = &copy->m_pixels[static_cast<std::size_t>(row) * r.Width];
        for (int col = 0; col < r.Width; ++col)
            dst[col] = format == PixelFormat32bppRGB ? src[col] | 0xFF000000u : src[col];
    }
    return copy;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, Gdiplus::PixelFormat format,
                        BitmapData* data) {
    if (!Valid() || !data) return SetStatus(InvalidParameter);
    const Rect r = rect ? *rect : Rect(0, 0, m_width, m_height);
    const UINT modes = ImageLockModeRead | ImageLockModeWrite;
    // At least one of read and write must be asked for, and unknown flags are refused.
    if ((flags & modes) == 0 || (flags & ~(modes | ImageLockModeUserInputBuf)) != 0 ||
        !Is32Bit(format) || r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 ||
        r.X > m_width - r.Width || r.Y > m_height - r.Height)
        return SetStatus(InvalidParameter);
    if (m_lock.active) return SetStatus(WrongState);
    if (TakeFault(Fault::LockBits)) return SetStatus(OutOfMemory);

    BYTE* scan0 = nullptr;
    INT stride = r.Width * 4;
    if (flags & ImageLockModeUserInputBuf) {
        if (!data->Scan0 || data->Stride < stride) return SetStatus(InvalidParameter);
        scan0 = static_cast<BYTE*>(data->Scan0);
        stride = data->Stride;
        m_lock.buffer.clear();
    } else {
        try {
            // Zeroed, so with a write-only lock the pixels the caller leaves alone are stored as
            // zeros at UnlockBits, or as opaque black in the format without alpha.
            m_lock.buffer.assign(static_cast<std::size_t>(r.Width) * r.Height, 0);
        } catch (const std::bad_alloc&) {
            return SetStatus(OutOfMemory);
        }
        scan0 = reinterpret_cast<BYTE*>(m_lock.buffer.data());
    }
    if (flags & ImageLockModeRead) {
        for (int y = 0; y < r.Height; ++y) {
            BYTE* row = scan0 + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < r.Width; ++x) {
                const std::uint32_t p = ToFormat(
                    m_pixels[static_cast<std::size_t>(r.Y + y) * m_width + r.X + x], format);
                std::memcpy(row + x * 4, &p, 4);
            }
        }
    }
    // Moving the vector keeps its storage in place, so scan0 still points into the buffer now
    // owned by the lock.
    m_lock = Lock{true, r, flags, format, scan0, stride, std::move(m_lock.buffer)};
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    data->Stride = stride;
    data->PixelFormat = format;
    data->Scan0 = scan0;
    data->Reserved = reinterpret_cast<UINT_PTR>(this);
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
    // The descriptor is matched by Scan0 alone; rectangle, stride and format come from the lock
    // record, so changes to those fields in `data` have no effect.
    if (!data || !m_lock.active || data->Scan0 != m_lock.scan0) return SetStatus(WrongState);
    if (m_lock.flags & ImageLockModeWrite) {
        const Rect& r = m_lock.rect;
        // The whole rectangle is written back, not just changed pixels. Through a premultiplied
        // lock, even an untouched pixel can shift: 200 at alpha 128 is handed out as 100 and
        // returns as 199.
        for (int y = 0; y < r.Height; ++y) {
            const BYTE* row = m_lock.scan0 + static_cast<std::ptrdiff_t>(y) * m_lock.stride;
            for (int x = 0; x < r.Width; ++x) {
                std::uint32_t p;
                std::memcpy(&p, row + x * 4, 4);
                m_pixels[static_cast<std::size_t>(r.Y + y) * m_width + r.X + x] =
                    FromFormat(p, m_lock.format);
            }
        }
        // The kept surface shows the old pixels; dropping it forces a rebuild with a new serial.
        m_surface.reset();
    }
    m_lock.active = false;
    m_lock.scan0 = nullptr;
    // Ends the life of a buffer the bitmap provided, so the caller's Scan0 must not be used after
    // this.
    m_lock.buffer.clear();
    m_lock.buffer.shrink_to_fit();
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) {
    if (!Valid() || !color || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return SetStatus(InvalidParameter);
    // Reads the stored pixels, so changes pending in an open lock are not seen yet.
    color->SetValue(m_pixels[static_cast<std::size_t>(y) * m_width + x]);
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    if (!Valid() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return SetStatus(InvalidParameter);
    // An open write lock would overwrite this pixel when it is unlocked.
    if (m_lock.active) return SetStatus(WrongState);
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = color.GetValue();
    m_surface.reset();
    return Ok;
}

// Builds the premultiplied copy on first use and returns the same surface until a change drops it.
// The bitmap owns it, so callers must not destroy it. On failure nothing is kept and the next call
// tries again.
cairo_surface_t* Bitmap::DrawingSurface() {
    if (!Valid()) return nullptr;
    if (m_surface) return m_surface.get();
    gfx::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s.get());
    BYTE* base = cairo_image_surface_get_data(s.get());
    // Cairo chooses the row length, which may exceed width * 4.
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < m_height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m_width; ++x)
            row[x] = Premultiply(m_pixels[static_cast<std::size_t>(y) * m_width + x]);
    }
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(s.get());
    m_surface = std::move(s);
    // One counter serves all bitmaps and starts handing out at 1, so a serial is not shared
    // between two pictures and 0 means no surface was built yet.
    static std::uint64_t serials = 0;
    m_surfaceSerial = ++serials;
    return m_surface.get();
}

Status Bitmap::SetFiner(int factor, std::unique_ptr<Bitmap> finer) {
    if (factor != 2 && factor != 3) return SetStatus(InvalidParameter);
    // A 16 x 16 bitmap takes only 32 x 32 at factor 2 and 48 x 48 at factor 3. A refused picture
    // is destroyed with the parameter that owns it.
    if (finer && (!Valid() || finer->m_width != factor * m_width || finer->m_height != factor * m_height))
        return SetStatus(InvalidParameter);
    // Factor 2 goes to slot 0 and factor 3 to slot 1, replacing and freeing what was there.
    m_finer[factor - 2] = std::move(finer);
    // Kept drawings know a picture by its serial: a new serial for the new pictures.
    m_surface.reset();
    return Ok;
}

cairo_surface_t* Bitmap::FinerDrawingSurface(int factor) {
    if (factor != 2 && factor != 3) return nullptr;
    Bitmap* finer = m_finer[factor - 2].get();
    if (!finer) return nullptr;
    // With the device scale set below, a 32 x 32 picture at factor 2 measures 16 x 16 units, so
    // Graphics can place it with the same coordinates as the plain one.
    cairo_surface_t* s = finer->DrawingSurface();
    // Only ever drawn through this bitmap, so its surface can carry the scale for good.
    if (s) cairo_surface_set_device_scale(s, factor, factor);
    return s;
}

}  // namespace Gdiplus
