#pragma once
// A bitmap of straight (not premultiplied) 32-bit ARGB pixels, decoded from PNG data
// or created blank, with pixel access by locking and a kept premultiplied copy for
// drawing.

#include "platform/base/Export.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/image/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class IStream;

namespace Gdiplus {

class PELMORA_API Bitmap final : public Image {
public:
    // Decodes the whole stream from its current position. The bitmap keeps a reference
    // to the stream for its lifetime, so the stream's memory must outlive it.
    explicit Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    // Decodes PNG bytes held in memory.
    explicit Bitmap(std::span<const BYTE> pngBytes);
    // A transparent bitmap of the given size.
    Bitmap(INT width, INT height, Gdiplus::PixelFormat format = PixelFormat32bppARGB);
    // Copies pixels of a 32-bit format from memory (rows `stride` bytes apart).
    Bitmap(INT width, INT height, INT stride, Gdiplus::PixelFormat format, const BYTE* scan0);
    ~Bitmap() override;

    // New bitmap, deleted by the caller; check GetLastStatus() on it.
    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);

    UINT GetWidth() override;
    UINT GetHeight() override;
    Gdiplus::PixelFormat GetPixelFormat() override;

    // A new bitmap holding a copy of `rect` in a 32-bit format, or null on failure (the
    // reason is then this bitmap's last status). The rectangle must lie inside.
    Bitmap* Clone(const Rect& rect, Gdiplus::PixelFormat format);
    Bitmap* Clone(INT x, INT y, INT width, INT height, Gdiplus::PixelFormat format);

    // Locks `rect` (the whole bitmap when null) in 32-bit straight or premultiplied
    // ARGB. One lock at a time. With ImageLockModeUserInputBuf the caller provides
    // Scan0 and Stride in `data`. Writes take effect at UnlockBits.
    Status LockBits(const Rect* rect, UINT flags, Gdiplus::PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);

    Status GetPixel(INT x, INT y, Color* color);
    Status SetPixel(INT x, INT y, const Color& color);

    // Gives the bitmap a picture of the same image drawn at `factor` (2 or 3) times the
    // pixels (exactly that many times its width and height). Graphics draws, on a surface of
    // scale s, the picture of the smallest factor at least s (reduced with a smooth filter
    // when s lies between), else the finest it has. The size, the pixels, locking and Clone
    // stay this bitmap's own. A picture of another size or factor is refused
    // (InvalidParameter); null removes it.
    Status SetFiner(int factor, std::unique_ptr<Bitmap> finer);
    Status SetDoubled(std::unique_ptr<Bitmap> doubled) { return SetFiner(2, std::move(doubled)); }
    bool HasDoubled() const { return m_finer[0] != nullptr; }
    bool HasFiner(int factor) const { return (factor == 2 || factor == 3) && m_finer[factor - 2] != nullptr; }

private:
    cairo_surface_t* DrawingSurface() override;
    cairo_surface_t* FinerDrawingSurface(int factor) override;
    std::uint64_t DrawingSerial() const override { return m_surfaceSerial; }
    bool Valid() const { return m_width > 0; }
    void DecodeBytes(std::span<const BYTE> bytes);

    int m_width = 0;
    int m_height = 0;
    Gdiplus::PixelFormat m_format = PixelFormat32bppARGB;
    std::vector<std::uint32_t> m_pixels;
    IStream* m_stream = nullptr;
    gfx::SurfacePtr m_surface;
    std::uint64_t m_surfaceSerial = 0;
    std::unique_ptr<Bitmap> m_finer[2];  // at twice and three times the pixels

    struct Lock {
        bool active = false;
        Rect rect;
        UINT flags = 0;
        Gdiplus::PixelFormat format = PixelFormatUndefined;
        BYTE* scan0 = nullptr;
        INT stride = 0;
        std::vector<std::uint32_t> buffer;
    } m_lock;
};

}  // namespace Gdiplus
