/*
 * Converts between logical and device pixels for cairo image surfaces, with the scale kept on the
 * surface itself. Sizes round up on creation and down when read back, so at scales of 1 or more
 * the logical size survives the round trip.
 */
#include "platform/gfx/SurfaceScale.h"

#include <cmath>

namespace gfx {

double SurfaceScale(cairo_surface_t* surface) {
    if (!surface) return 1.0;
    double x = 1.0, y = 1.0;
    cairo_surface_get_device_scale(surface, &x, &y);
    // Only the x factor counts, as CreateScaledSurface sets both alike.
    return x > 0 ? x : 1.0;
}

int DeviceSize(int logical, double scale) {
    if (scale == 1.0) return logical;
    // A hair under a whole pixel stays that pixel: 1.5 x 3 is 4.5 -> 5, 2 x 3 is 6.
    return static_cast<int>(std::ceil(logical * scale - 1e-9));
}

SurfacePtr CreateScaledSurface(cairo_format_t format, int width, int height, double scale) {
    if (!(scale > 0)) scale = 1.0;
    SurfacePtr s(cairo_image_surface_create(format, DeviceSize(width, scale), DeviceSize(height, scale)));
    if (scale != 1.0 && cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS)
        cairo_surface_set_device_scale(s.get(), scale, scale);
    // When creation fails this is cairo's error surface, not null, so callers check its status.
    return s;
}

int LogicalWidth(cairo_surface_t* surface) {
    const double scale = SurfaceScale(surface);
    const int w = cairo_image_surface_get_width(surface);
    // 3 logical pixels at 1.5 take 5 device pixels; 5 / 1.5 is 3.33, back to 3.
    return scale == 1.0 ? w : static_cast<int>(std::floor(w / scale + 1e-9));
}

int LogicalHeight(cairo_surface_t* surface) {
    const double scale = SurfaceScale(surface);
    const int h = cairo_image_surface_get_height(surface);
    return scale == 1.0 ? h : static_cast<int>(std::floor(h / scale + 1e-9));
}

bool SurfaceHasPixels(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_mark_dirty_rectangle(surface, 0, 0, 0, 0);
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_data(surface);
}

}  // namespace gfx
