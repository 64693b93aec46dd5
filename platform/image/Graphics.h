#pragma once
// Draws images onto a device context.

#include "platform/base/Export.h"
#include "platform/image/Image.h"

namespace Gdiplus {

class PELMORA_API Graphics {
public:
    // Draws on the device context `hdc` with its current origin and clip.
    explicit Graphics(HDC hdc);
    static Graphics* FromHDC(HDC hdc);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Draws the source rectangle of `image` with its top-left at (x, y), at its own size,
    // blended by the image's alpha. Parts of the source outside the image draw nothing.
    Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                     Unit srcUnit);
    // The whole image at (x, y).
    Status DrawImage(Image* image, INT x, INT y);

    Status GetLastStatus() {
        const Status s = m_lastStatus;
        m_lastStatus = Ok;
        return s;
    }

private:
    Status SetStatus(Status s) {
        if (s != Ok) m_lastStatus = s;
        return s;
    }

    HDC m_hdc;
    Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
