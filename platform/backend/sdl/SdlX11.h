#pragma once
// The few things SDL leaves undone on X11, done through libX11 itself (loaded
// only when a DISPLAY is named, so a program on Wayland never loads it):
// - the pointer's true screen position: SDL refreshes its global mouse state
//   only from events inside its windows, so once the pointer has left them it
//   keeps reporting the last point inside;
// - X errors that are harmless to us: SDL wakes its waiting loop by sending an
//   event to one of its windows over a second connection, which the server may
//   handle after the first connection destroyed that window; the BadWindow that
//   comes back would end the program in Xlib's default handler.

#include "platform/base/Geometry.h"

#include <optional>

struct SDL_Window;

class SdlX11 {
public:
    // Nullopt when `window` is not on an X11 display (Wayland, say) or the
    // server does not answer; callers then fall back to SDL's own answer.
    static std::optional<POINT> QueryPointer(SDL_Window* window);

    // Installs, once, an error handler that lets BadWindow from sending an
    // event pass and hands every other error to the handler it replaces. Must
    // run before SDL opens the display: SDL puts back the handler it found
    // there before it closes its connections, and their last errors meet it.
    static void TolerateEventsToGoneWindows();
};
