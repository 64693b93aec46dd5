#include "platform/backend/sdl/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <memory>

namespace {

using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                                unsigned int*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);

struct CloseLibrary {
    void operator()(void* handle) const { dlclose(handle); }
};

void* Symbol(const char* name) {
    static const std::unique_ptr<void, CloseLibrary> library(dlopen("libX11.so.6", RTLD_LAZY));
    return library ? dlsym(library.get(), name) : nullptr;
}

template <typename Fn>
Fn Function(const char* name) {
    return reinterpret_cast<Fn>(Symbol(name));
}

ErrorHandler& PreviousHandler() {
    static ErrorHandler previous = nullptr;
    return previous;
}

int TolerantHandler(Display* display, XErrorEvent* error) {
    constexpr unsigned char kSendEvent = 25;  // the X protocol's request number
    if (error->error_code == BadWindow && error->request_code == kSendEvent) return 0;
    return PreviousHandler() ? PreviousHandler()(display, error) : 0;
}

}  // namespace

std::optional<POINT> SdlX11::QueryPointer(SDL_Window* window) {
    if (window == nullptr) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    static const auto queryPointer = Function<QueryPointerFn>("XQueryPointer");
    if (queryPointer == nullptr) return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!queryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                      &windowX, &windowY, &mask))
        return std::nullopt;
    return POINT{rootX, rootY};
}

void SdlX11::TolerateEventsToGoneWindows() {
    static const bool installed = [] {
        const auto setHandler = Function<SetErrorHandlerFn>("XSetErrorHandler");
        if (setHandler == nullptr) return false;
        PreviousHandler() = setHandler(&TolerantHandler);
        return true;
    }();
    (void)installed;
}
