/*
 * Asks the X server for the pointer's position relative to the root window, using XQueryPointer
 * from the libX11 already in the process; a null window, a non-X11 window, a missing symbol or a
 * failed query gives nullopt.
 */
#include "platform/backend/sdl/SdlX11Pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <memory>

namespace {

using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                                unsigned int*);

struct CloseLibrary {
    void operator()(void* handle) const { dlclose(handle); }
};

// SDL has loaded libX11 already when it runs on X11; we only borrow it, so a
// program on Wayland never loads X11 because of us.
QueryPointerFn LoadQueryPointer() {
    // RTLD_NOLOAD yields a handle only when the library is already loaded; being static, it holds
    // that reference until exit, so the function pointer taken from it stays valid.
    static const std::unique_ptr<void, CloseLibrary> library(
        dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD));
    if (!library) return nullptr;
    return reinterpret_cast<QueryPointerFn>(dlsym(library.get(), "XQueryPointer"));
}

}  // namespace

std::optional<POINT> SdlX11Pointer::Query(SDL_Window* window) {
    if (window == nullptr) return std::nullopt;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller has filled in the version first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    static const QueryPointerFn queryPointer = LoadQueryPointer();
    if (queryPointer == nullptr) return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // False also means that the pointer is on another X screen than the window.
    if (!queryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                      &windowX, &windowY, &mask))
        return std::nullopt;
    return POINT{rootX, rootY};
}
