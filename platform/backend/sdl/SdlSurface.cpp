#include "platform/backend/sdl/SdlSurface.h"

#include <SDL.h>

void SdlSurface::Free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SdlSurface SdlSurface::Wrap(const std::uint32_t* pixels, int width, int height, int stride) {
    SdlSurface result;
    // SDL only reads through the pointer when the surface is a blit source.
    result.surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels), width, height, 32, stride, SDL_PIXELFORMAT_ARGB8888));
    return result;
}
