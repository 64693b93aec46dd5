#pragma once
// A small surface with a DC on it for pixel tests, and helpers to read and
// compare its pixels as 0x00RRGGBB-free COLORREFs.

#include "support/SurfacePixels.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CairoPtr.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gfxtest {

class TestSurface {
public:
    TestSurface(int w, int h, COLORREF fill = RGB(255, 255, 255))
        : m_w(w), m_h(h), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
        dc.AttachToSurface(m_surface.get(), POINT{}, {RECT{0, 0, w, h}});
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // The surface's own pixel, whatever the DC's clip (CLR_INVALID off the surface).
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h) return CLR_INVALID;
        return pixels::Colour(m_surface.get(), x, y);
    }
    cairo_surface_t* Surface() const { return m_surface.get(); }
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // One character per pixel of a row: '#' where the pixel is `ink`, '.' elsewhere.
    std::string Row(int y, COLORREF ink) const {
        std::string s;
        for (int x = 0; x < m_w; ++x) s += At(x, y) == ink ? '#' : '.';
        return s;
    }
    std::string Column(int x, COLORREF ink) const {
        std::string s;
        for (int y = 0; y < m_h; ++y) s += At(x, y) == ink ? '#' : '.';
        return s;
    }
    // The bounding box of pixels that differ from `background` (empty if none).
    RECT InkBox(COLORREF background) const {
        RECT box{m_w, m_h, 0, 0};
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right > box.left ? box : RECT{};
    }

    mutable CDC dc;

private:
    int m_w;
    int m_h;
    gfx::SurfacePtr m_surface;
};

// The four bytes of a pixel of an image surface as they are stored.
inline std::uint32_t StoredPixel(cairo_surface_t* s, int x, int y) { return pixels::Stored(s, x, y); }

}  // namespace gfxtest
