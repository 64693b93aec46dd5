#pragma once
// The common base of drawable images: size and the status of the last operation.

#include "platform/base/Export.h"
#include "platform/image/GdiplusDefs.h"

#include <cairo.h>

#include <cstdint>

namespace Gdiplus {

class PELMORA_API Image {
public:
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // 0 for an image that failed to load.
    virtual UINT GetWidth() = 0;
    virtual UINT GetHeight() = 0;
    virtual Gdiplus::PixelFormat GetPixelFormat() = 0;
    // The status of the last operation on this image; reading it resets it to Ok.
    Status GetLastStatus() {
        const Status s = m_lastStatus;
        m_lastStatus = Ok;
        return s;
    }

protected:
    Image() = default;
    Status SetStatus(Status s) {
        if (s != Ok) m_lastStatus = s;
        return s;
    }

private:
    friend class Graphics;
    // The pixels premultiplied for cairo, kept until the pixels change; null when the
    // image holds no pixels.
    virtual cairo_surface_t* DrawingSurface() = 0;
    // The same picture drawn at `factor` (2 or 3) times the pixels, with that device scale
    // in cairo so that it covers the same logical rectangle; null when the image has none.
    virtual cairo_surface_t* FinerDrawingSurface(int /*factor*/) { return nullptr; }
    // A number for the pixels DrawingSurface gave last, never given to other pixels.
    virtual std::uint64_t DrawingSerial() const = 0;

    Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
