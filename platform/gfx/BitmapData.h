#pragma once
// A device bitmap: 32 bits per pixel (bytes blue, green, red and one unused byte,
// kept in a cairo RGB24 surface so drawing onto it works directly) or 1 bit per
// pixel (rows padded to 16 bits, most significant bit leftmost).

#include "platform/base/Export.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiObject.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace gfx {

class PELMORA_API BitmapData : public GdiObject {
public:
    // The largest side and area accepted; keeps allocations bounded (256 MB) for
    // hostile sizes while leaving room for the largest screens.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 8192LL * 8192LL;
    static bool SizeAllowed(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               static_cast<long long>(width) * height <= kMaxPixels;
    }

    // Null when the size is not positive or too large, or the depth is not 1 or 32.
    // `bits` may be null (the bitmap starts black / all zero bits). A 32-bit bitmap made
    // for a surface drawn at a device `scale` has that many device pixels per pixel.
    static std::shared_ptr<BitmapData> Create(int width, int height, int bitsPerPixel,
                                              const void* bits, double scale = 1.0);
    std::shared_ptr<BitmapData> Clone() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bpp; }
    int RowBytes() const;
    std::size_t ByteSize() const { return static_cast<std::size_t>(RowBytes()) * m_height; }

    // Whether the bitmap has device pixels of its own (made at a device scale).
    bool Scaled() const;
    // Copy bits in the layout described above; both return the number of bytes copied
    // (none for a scaled bitmap, whose pixels are not in that layout).
    long SetBits(const void* bits, std::size_t count);
    long GetBits(void* bits, std::size_t count) const;

    // The RGB24 surface of a 32-bit bitmap, null for a monochrome one.
    cairo_surface_t* Surface() const { return m_surface.get(); }
    // True for a 1 bit (background) at (x, y) of a monochrome bitmap.
    bool MonoBit(int x, int y) const;
    // An opaque ARGB32 copy for painting: a monochrome bitmap shows its 0 bits in
    // `zeroColor` and its 1 bits in `oneColor`; a colour bitmap shows its pixels.
    SurfacePtr Render(COLORREF zeroColor, COLORREF oneColor) const;

    BitmapData(int width, int height, int bpp);

private:
    int m_width;
    int m_height;
    int m_bpp;
    SurfacePtr m_surface;
    std::vector<unsigned char> m_mono;
};

}  // namespace gfx
