#pragma once
// The pointer's true screen position on X11. SDL only refreshes its own global
// mouse state from events inside its windows, so once the pointer has left them
// SDL keeps reporting the last point inside; asking the X server directly is
// the only way to see where the pointer really is.

#include "platform/core/Geometry.h"

#include <optional>

struct SDL_Window;

class SdlX11Pointer {
public:
    // Nullopt when `window` is not on an X11 display (Wayland, say) or the
    // server does not answer; callers then fall back to SDL's own answer.
    static std::optional<POINT> Query(SDL_Window* window);
};
