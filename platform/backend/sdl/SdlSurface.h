#pragma once
// Owner of one SDL_Surface. Wrap() lends our own pixels to SDL without copying
// them, so the pixels must outlive the surface.

#include "platform/base/Export.h"
#include <cstdint>
#include <memory>

struct SDL_Surface;

class PELMORA_API SdlSurface {
public:
    SdlSurface() = default;
    // A 32-bit ARGB view of `pixels` (cairo's ARGB32 layout); empty on failure.
    static SdlSurface Wrap(const std::uint32_t* pixels, int width, int height, int stride);

    SDL_Surface* get() const { return surface_.get(); }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    struct Free {
        void operator()(SDL_Surface* s) const;
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};
