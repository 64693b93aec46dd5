#include "platform/backend/sdl/SdlVideo.h"

#include "platform/backend/sdl/SdlX11.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

namespace {

bool NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// libwayland prints its own complaints (a missing XDG_RUNTIME_DIR, say) to stderr when
// SDL tries a Wayland display; the library SDL loads is this one, so its quiet handler
// holds there too. Our own message says which display could not be reached.
void QuietWayland() {
    using Handler = void (*)(const char*, va_list);
    using SetHandler = void (*)(Handler);
    static void* const library = dlopen("libwayland-client.so.0", RTLD_LAZY);
    if (library == nullptr) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "wl_log_set_handler_client")))
        set([](const char*, va_list) {});
}

}  // namespace

bool SdlVideo::DisplayNamed() { return NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY"); }

std::unique_ptr<SdlVideo> SdlVideo::Open(std::string* error) {
    if (!DisplayNamed()) {
        if (error) *error = "no DISPLAY or WAYLAND_DISPLAY set";
        return nullptr;
    }
    // Ctrl+C should end the program as usual instead of turning into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window system decides when the program ends, not the last window closing.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window is still a click for the control under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Pressed buttons keep the mouse, so drags that leave the window go on.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // A desktop dialog must not switch the compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Our pixels are composed on the CPU; the window system's own shared-memory
    // framebuffer shows them without loading a GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only a real display will do: SDL would otherwise fall back to its
    // invisible offscreen driver, and the program would run with no window shown.
    // A driver the user names in SDL_VIDEODRIVER is still respected.
    if (!NonEmptyEnv("SDL_VIDEODRIVER")) {
        std::string drivers;
        if (NonEmptyEnv("DISPLAY")) drivers = "x11";
        if (NonEmptyEnv("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (NonEmptyEnv("DISPLAY")) SdlX11::TolerateEventsToGoneWindows();
    // SDL's own diagnostics are for whoever asks for them with SDL_LOGGING.
    if (!NonEmptyEnv("SDL_LOGGING")) {
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        if (NonEmptyEnv("WAYLAND_DISPLAY")) QuietWayland();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Which display could not be reached says more than the driver's words.
        if (error) {
            std::string named;
            if (NonEmptyEnv("DISPLAY")) named = std::string("DISPLAY=") + std::getenv("DISPLAY");
            if (NonEmptyEnv("WAYLAND_DISPLAY"))
                named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
            *error = "the display named (" + named + ") cannot be reached";
        }
        return nullptr;
    }
    return std::make_unique<SdlVideo>(OpenTag{});
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

#if defined(__SANITIZE_ADDRESS__)
// SDL opens a D-Bus connection for the screen saver and the input methods, and
// libdbus keeps one buffer for the life of the process by design; that is not a
// leak of ours, so sanitizer builds of every program using SDL ignore it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
