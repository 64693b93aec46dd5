#include "platform/backend/sdl/SdlCursor.h"

#include "platform/backend/sdl/SdlSurface.h"

#include <SDL.h>

void SdlCursor::Free::operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }

SdlCursor SdlCursor::System(int sdlSystemCursor) {
    SdlCursor result;
    if (sdlSystemCursor < 0 || sdlSystemCursor >= SDL_NUM_SYSTEM_CURSORS) return result;
    result.cursor_.reset(SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(sdlSystemCursor)));
    return result;
}

SdlCursor SdlCursor::FromArgb(int width, int height, POINT hotSpot, const std::uint32_t* argb) {
    SdlCursor result;
    // Cursor images are small; anything larger is a broken resource, not a cursor.
    constexpr int kMaxSide = 256;
    if (argb == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return result;
    if (hotSpot.x < 0 || hotSpot.y < 0 || hotSpot.x >= width || hotSpot.y >= height) return result;
    SdlSurface image = SdlSurface::Wrap(argb, width, height, width * 4);
    if (!image) return result;
    // SDL copies the pixels into the cursor, so the surface may go right after.
    result.cursor_.reset(SDL_CreateColorCursor(image.get(), hotSpot.x, hotSpot.y));
    return result;
}
