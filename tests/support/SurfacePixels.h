#pragma once
// Reading the pixels of cairo image surfaces and PNG files back, for every test that checks
// what was drawn: one place that knows the row stride, the flush and the byte order.

#include "platform/base/BaseTypes.h"
#include "platform/gfx/CairoPtr.h"

#include <cstdint>
#include <string>

namespace pixels {

// The four bytes of a pixel as they are stored (premultiplied 0xAARRGGBB); flushes first.
inline std::uint32_t Stored(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// The pixel as 0x00RRGGBB, alpha dropped.
inline std::uint32_t Rgb(cairo_surface_t* s, int x, int y) { return Stored(s, x, y) & 0xFFFFFF; }

// The pixel as a COLORREF (0x00BBGGRR); CLR_INVALID's value off the surface.
inline COLORREF Colour(cairo_surface_t* s, int x, int y) {
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return 0xFFFFFFFF;
    const std::uint32_t px = Stored(s, x, y);
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

// A PNG file as an image surface; null when it cannot be read.
inline gfx::SurfacePtr LoadPng(const std::string& path) {
    gfx::SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

} // namespace pixels
