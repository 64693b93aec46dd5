#pragma once
// Surfaces drawn at a device scale: a top-level window's buffer (and what is composed off
// screen for it) has device pixels of its own while everything drawing on it works in
// logical pixels; cairo's device scale maps one to the other.

#include "platform/base/Export.h"
#include "platform/gfx/CairoPtr.h"

namespace gfx {

// Device pixels per logical pixel of `surface` (1 for none).
PELMORA_API double SurfaceScale(cairo_surface_t* surface);
// The device pixels a `logical`-pixel side takes at `scale` (whole pixels, rounded up).
PELMORA_API int DeviceSize(int logical, double scale);
// An image surface of `width` x `height` logical pixels drawn at `scale`: the device pixels
// it needs, with the device scale set (a plain surface at scale 1).
PELMORA_API SurfacePtr CreateScaledSurface(cairo_format_t format, int width, int height, double scale);
// Whether the pixels of `surface` may be read or written: a finished surface keeps a clean
// status and a pointer to pixels that are gone, but refuses to be marked changed and then says
// so in its status (marking nothing, which changes nothing on a live one).
PELMORA_API bool SurfaceHasPixels(cairo_surface_t* surface);
// Its size in logical pixels.
PELMORA_API int LogicalWidth(cairo_surface_t* surface);
PELMORA_API int LogicalHeight(cairo_surface_t* surface);

}  // namespace gfx
