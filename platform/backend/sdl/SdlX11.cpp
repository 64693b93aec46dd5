/*
 * Talks to the X server directly through Xlib, whose functions are looked up by name at run time
 * instead of being linked. Methods that take an SDL window first turn it into SDL's own display
 * connection and the X window id, and fall back to an empty result or do nothing when the window
 * is not on X11 or a needed function is missing. The two questions that need no window, about the
 * window manager and the font resolution, open a short-lived connection instead. Requests that
 * change something or ask the window manager end with a flush, because Xlib otherwise holds them
 * in its buffer.
 */
#include "platform/backend/sdl/SdlX11.h"

#include "platform/core/DisplayScale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <memory>
#include <vector>

namespace {

using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                                unsigned int*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);
using OpenDisplayFn = Display* (*)(const char*);
using CloseDisplayFn = int (*)(Display*);
using DefaultRootWindowFn = Window (*)(Display*);
using GetWindowAttributesFn = Status (*)(Display*, Window, XWindowAttributes*);
using GetInputFocusFn = int (*)(Display*, Window*, int*);
using SetInputFocusFn = int (*)(Display*, Window, int, Time);
using FlushFn = int (*)(Display*);
using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using ChangePropertyFn = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using DeletePropertyFn = int (*)(Display*, Window, Atom);
using SetTransientForHintFn = int (*)(Display*, Window, Window);
using ResourceManagerStringFn = char* (*)(Display*);
using SendEventFn = Status (*)(Display*, Window, Bool, long, XEvent*);
using GetWindowPropertyFn = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                    unsigned long*, unsigned long*, unsigned char**);
using FreeFn = int (*)(void*);
using GetWMHintsFn = XWMHints* (*)(Display*, Window);
using SetWMHintsFn = int (*)(Display*, Window, XWMHints*);
using AllocWMHintsFn = XWMHints* (*)();

// unique_ptr does not call its deleter for a null pointer, so a failed dlopen never reaches
// dlclose.
struct CloseLibrary {
    void operator()(void* handle) const { dlclose(handle); }
};

// The library is opened on the first lookup and stays loaded until static destruction, which keeps
// the function pointers cached in the statics below usable until then. Null means either that the
// library is absent or that it has no such name.
void* Symbol(const char* name) {
    static const std::unique_ptr<void, CloseLibrary> library(dlopen("libX11.so.6", RTLD_LAZY));
    return library ? dlsym(library.get(), name) : nullptr;
}

// Nothing checks Fn against the real signature: an alias that does not match Xlib's declaration
// still compiles and goes wrong only at the call. The result can be null, so test it before
// calling.
template <typename Fn>
Fn Function(const char* name) {
    return reinterpret_cast<Fn>(Symbol(name));
}

// Xlib hands an error handler no context pointer, so the handler to chain to has to live in static
// storage. It is null until TolerateEventsToGoneWindows has run.
ErrorHandler& PreviousHandler() {
    static ErrorHandler previous = nullptr;
    return previous;
}

// X requests are sent without waiting, so an error turns up here some time after the call that
// caused it, when the target window may have closed in between. Xlib's default handler ends the
// process, which is why these few harmless cases are swallowed. Xlib ignores the returned value.
int TolerantHandler(Display* display, XErrorEvent* error) {
    // The X protocol's request numbers.
    constexpr unsigned char kSetInputFocus = 42;
    constexpr unsigned char kSendEvent = 25;
    if (error->error_code == BadWindow && error->request_code == kSendEvent) return 0;
    // Giving the focus to a window that is not viewable yields BadMatch, and to one already
    // destroyed BadWindow; either can happen when a window is hidden or closed just before the
    // request arrives.
    if ((error->error_code == BadMatch || error->error_code == BadWindow) &&
        error->request_code == kSetInputFocus)
        return 0;
    // Every other error keeps its former treatment, so real mistakes still show up.
    return PreviousHandler() ? PreviousHandler()(display, error) : 0;
}

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// Empty for a null window and when SDL runs on another driver such as Wayland. The display belongs
// to SDL: callers may use it but must not close it.
std::optional<X11Window> Native(SDL_Window* window) {
    if (window == nullptr) return std::nullopt;
    SDL_SysWMinfo info;
    // SDL compares this version with its own before filling the structure, so it must be set
    // before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

void Flush(Display* display) {
    static const auto flush = Function<FlushFn>("XFlush");
    if (flush) flush(display);
}

}  // namespace

namespace {

// The pointer's place on the screen and the buttons the server holds down, asked of the server.
struct PointerState {
    POINT screen{};
    // Holds modifier keys as well as buttons, so readers must pick out the bits they want.
    unsigned int mask = 0;
};

std::optional<PointerState> QueryPointerState(SDL_Window* window) {
    const std::optional<X11Window> x = Native(window);
    static const auto queryPointer = Function<QueryPointerFn>("XQueryPointer");
    if (!x || queryPointer == nullptr) return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // False when the pointer is on a different screen from the window; the coordinates then do not
    // describe a place relative to it, so no state is returned.
    if (!queryPointer(x->display, x->window, &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask))
        return std::nullopt;
    return PointerState{POINT{rootX, rootY}, mask};
}

}  // namespace

std::optional<POINT> SdlX11::QueryPointer(SDL_Window* window) {
    const std::optional<PointerState> p = QueryPointerState(window);
    if (!p) return std::nullopt;
    return p->screen;
}

std::optional<unsigned> SdlX11::ButtonsDown(SDL_Window* window) {
    const std::optional<PointerState> p = QueryPointerState(window);
    if (!p) return std::nullopt;
    const unsigned int mask = p->mask;
    // X buttons 1, 2 and 3 become bits 1, 2 and 4. With buttons 1 and 3 and Shift down the mask is
    // 0x501 and the result 5, Shift being dropped. Zero means no button is held, unlike nullopt,
    // which means the server could not be asked.
    return ((mask & Button1Mask) ? 1u : 0u) | ((mask & Button2Mask) ? 2u : 0u) |
           ((mask & Button3Mask) ? 4u : 0u);
}

void SdlX11::TolerateEventsToGoneWindows() {
    // The static makes this run once. A second installation would get TolerantHandler back as the
    // previous handler, and it would then call itself without end.
    static const bool installed = [] {
        const auto setHandler = Function<SetErrorHandlerFn>("XSetErrorHandler");
        if (setHandler == nullptr) return false;
        PreviousHandler() = setHandler(&TolerantHandler);
        return true;
    }();
    (void)installed;
}

bool SdlX11::WindowManagerRunning() {
    const auto open = Function<OpenDisplayFn>("XOpenDisplay");
    const auto close = Function<CloseDisplayFn>("XCloseDisplay");
    const auto rootOf = Function<DefaultRootWindowFn>("XDefaultRootWindow");
    const auto attributes = Function<GetWindowAttributesFn>("XGetWindowAttributes");
    if (!open || !close || !rootOf || !attributes) return false;
    // A null name makes Xlib use DISPLAY. The separate connection lets this work before any SDL
    // window exists.
    Display* display = open(nullptr);
    if (display == nullptr) return false;
    // Only one client may redirect the root's structure requests, and that one is
    // the window manager; the union of every client's event mask shows it.
    XWindowAttributes root{};
    const bool managed = attributes(display, rootOf(display), &root) != 0 &&
                         (root.all_event_masks & SubstructureRedirectMask) != 0;
    close(display);
    return managed;
}

std::optional<double> SdlX11::XftDpi() {
    const auto open = Function<OpenDisplayFn>("XOpenDisplay");
    const auto close = Function<CloseDisplayFn>("XCloseDisplay");
    const auto resources = Function<ResourceManagerStringFn>("XResourceManagerString");
    if (!open || !close || !resources) return std::nullopt;
    // Xlib keeps the resource string as it was when the connection opened, so a new connection
    // sees current settings where a long-lived one would not.
    Display* display = open(nullptr);
    if (display == nullptr) return std::nullopt;
    const char* text = resources(display);  // owned by the display
    // Parsing has to come before the close, which frees the text. A server without resources gives
    // null, and so no value.
    const std::optional<double> dpi = text ? DisplayScale::XftDpiFromResources(text) : std::nullopt;
    close(display);
    return dpi;
}

unsigned long SdlX11::XWindowOf(SDL_Window* window) {
    const std::optional<X11Window> x = Native(window);
    return x ? x->window : 0;
}

// The window can also be X's special None or PointerRoot instead of a real one. Together with the
// revert mode it forms a value that SetInputFocus can later put back.
std::optional<SdlX11::Focus> SdlX11::CurrentFocus(SDL_Window* window) {
    const std::optional<X11Window> x = Native(window);
    static const auto getFocus = Function<GetInputFocusFn>("XGetInputFocus");
    if (!x || getFocus == nullptr) return std::nullopt;
    Window focus = 0;
    int revert = 0;
    getFocus(x->display, &focus, &revert);
    return Focus{focus, revert};
}

// The first argument only supplies the connection; the window that gets the focus is the one in
// `focus`. That window may have gone meanwhile, which TolerantHandler absorbs once installed.
void SdlX11::SetInputFocus(SDL_Window* anyOnDisplay, const Focus& focus) {
    const std::optional<X11Window> x = Native(anyOnDisplay);
    static const auto setFocus = Function<SetInputFocusFn>("XSetInputFocus");
    if (!x || setFocus == nullptr) return;
    setFocus(x->display, focus.window, focus.revertTo, CurrentTime);
    Flush(x->display);
}

void SdlX11::FocusWindow(SDL_Window* window) {
    const std::optional<X11Window> x = Native(window);
    if (!x) return;
    // RevertToParent passes the focus to the nearest viewable ancestor if this window stops being
    // viewable.
    SetInputFocus(window, Focus{x->window, RevertToParent});
}

// The result holds four border widths, not a rectangle on the screen. The call blocks its thread
// while it polls for the answer.
std::optional<RECT> SdlX11::FrameExtents(SDL_Window* window) {
    const std::optional<X11Window> x = Native(window);
    static const auto intern = Function<InternAtomFn>("XInternAtom");
    static const auto send = Function<SendEventFn>("XSendEvent");
    static const auto property = Function<GetWindowPropertyFn>("XGetWindowProperty");
    static const auto release = Function<FreeFn>("XFree");
    static const auto rootOf = Function<DefaultRootWindowFn>("XDefaultRootWindow");
    if (!x || !intern || !send || !property || !release || !rootOf) return std::nullopt;
    Display* d = x->display;
    const Atom extents = intern(d, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x->window;
    request.xclient.message_type = intern(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Sent to the root with the substructure masks, the message reaches the window manager, which
    // selects for them there.
    send(d, rootOf(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    Flush(d);
    // The window manager answers by setting the property, within milliseconds unless the
    // machine is busy: half a second, then no answer (the window then lands a frame lower).
    // One that never answered is not waited for long again.
    static bool everAnswered = true;
    // With 5 ms between tries, 100 attempts make about 500 ms and 4 about 20 ms. A later answer
    // restores the long wait.
    const int attempts = everAnswered ? 100 : 4;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (property(d, x->window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr) {
            std::optional<RECT> result;
            if (format == 32 && count == 4) {
                // Xlib delivers format 32 data as an array of long, even where long has 64 bits,
                // so reading it as 32-bit integers would give wrong values.
                const auto* v = reinterpret_cast<const long*>(data);
                // The property lists left, right, top, bottom, so the middle two change places: 1,
                // 1, 30, 2 becomes left 1, top 30, right 1, bottom 2.
                result = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[2]), static_cast<LONG>(v[1]),
                              static_cast<LONG>(v[3])};
            }
            release(data);
            if (result) {
                everAnswered = true;
                return result;
            }
        }
        SDL_Delay(5);
    }
    everAnswered = false;
    return std::nullopt;
}

// `type` is the ending of the atom name, so "DIALOG" gives _NET_WM_WINDOW_TYPE_DIALOG. An unknown
// ending raises no error, since the atom is simply created.
void SdlX11::SetRole(SDL_Window* window, SDL_Window* owner, const std::string& type, bool modal) {
    const std::optional<X11Window> x = Native(window);
    static const auto intern = Function<InternAtomFn>("XInternAtom");
    static const auto change = Function<ChangePropertyFn>("XChangeProperty");
    static const auto remove = Function<DeletePropertyFn>("XDeleteProperty");
    static const auto transientFor = Function<SetTransientForHintFn>("XSetTransientForHint");
    if (!x || !intern || !change || !remove || !transientFor) return;
    Display* d = x->display;
    const std::optional<X11Window> o = Native(owner);
    // Without an owner the hint is deleted, so one set by an earlier call does not linger.
    if (o)
        transientFor(d, x->window, o->window);
    else
        remove(d, x->window, intern(d, "WM_TRANSIENT_FOR", False));
    const Atom kind = intern(d, ("_NET_WM_WINDOW_TYPE_" + type).c_str(), False);
    change(d, x->window, intern(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
           reinterpret_cast<const unsigned char*>(&kind), 1);
    // Appending keeps the states already there, where replacing would lose them. Passing false
    // does not take away a modal state added before.
    if (modal) {
        // Added to the states SDL set from its own flags; read once, before mapping.
        const Atom state = intern(d, "_NET_WM_STATE_MODAL", False);
        change(d, x->window, intern(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
               reinterpret_cast<const unsigned char*>(&state), 1);
    }
    Flush(d);
}

void SdlX11::SetFunctions(SDL_Window* window, bool resize, bool minimize, bool maximize) {
    const std::optional<X11Window> x = Native(window);
    static const auto intern = Function<InternAtomFn>("XInternAtom");
    static const auto change = Function<ChangePropertyFn>("XChangeProperty");
    if (!x || !intern || !change) return;
    // The Motif hints' flags, functions and decorations; SDL sets only the decorations. Some
    // window managers keep every function and go by the decorations alone, so both name the
    // same boxes.
    constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
    constexpr long kBorder = 2, kResizeHandle = 4, kTitle = 8, kMenu = 16, kMinimizeBox = 32,
                   kMaximizeBox = 64;
    // Resize and maximize off with minimize on gives functions 4 + 32 + 8 = 44 and decorations 2 +
    // 8 + 16 + 32 = 58. Border, title and menu are requested whatever the arguments, so calling
    // this for a borderless window asks for a frame. The last two fields stay zero because the
    // flags do not announce them.
    const long hints[5] = {kFunctionsGiven | kDecorationsGiven,
                           kMove | kClose | (resize ? kResize : 0) | (minimize ? kMinimize : 0) |
                               (maximize ? kMaximize : 0),
                           kBorder | kTitle | kMenu | (resize ? kResizeHandle : 0) |
                               (minimize ? kMinimizeBox : 0) | (maximize ? kMaximizeBox : 0),
                           0, 0};
    const Atom motif = intern(x->display, "_MOTIF_WM_HINTS", False);
    // The array must be of long, as format 32 requires, and the property's type is the same atom
    // as its name.
    change(x->display, x->window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
    Flush(x->display);
}

void SdlX11::SetGroupLeader(SDL_Window* window, SDL_Window* leader) {
    const std::optional<X11Window> x = Native(window);
    const std::optional<X11Window> l = Native(leader);
    static const auto getHints = Function<GetWMHintsFn>("XGetWMHints");
    static const auto setHints = Function<SetWMHintsFn>("XSetWMHints");
    static const auto allocHints = Function<AllocWMHintsFn>("XAllocWMHints");
    static const auto release = Function<FreeFn>("XFree");
    if (!x || !getHints || !setHints || !allocHints || !release) return;
    // The existing hints are read, changed and written back, so the other fields set for the
    // window survive. Null means it has none yet, and a fresh zeroed structure takes their place.
    XWMHints* hints = getHints(x->display, x->window);
    if (hints == nullptr) hints = allocHints();
    if (hints == nullptr) return;
    // SDL names a group leader that is no window at all (pagers and window managers asking
    // for it get BadDrawable); the group is the program's main window, or none.
    if (l) {
        hints->flags |= WindowGroupHint;
        hints->window_group = l->window;
    } else {
        hints->flags &= ~WindowGroupHint;
        hints->window_group = 0;
    }
    setHints(x->display, x->window, hints);
    // Both ways of getting the structure leave it to the caller to free with XFree; the server has
    // its own copy by now.
    release(hints);
    Flush(x->display);
}

void SdlX11::ShareIcon(SDL_Window* owner, SDL_Window* window) {
    const std::optional<X11Window> from = Native(owner);
    const std::optional<X11Window> to = Native(window);
    static const auto intern = Function<InternAtomFn>("XInternAtom");
    static const auto property = Function<GetWindowPropertyFn>("XGetWindowProperty");
    static const auto change = Function<ChangePropertyFn>("XChangeProperty");
    static const auto release = Function<FreeFn>("XFree");
    if (!from || !to || !intern || !property || !change || !release) return;
    // The owner's connection serves for both windows, as they belong to the same SDL video
    // session.
    Display* d = from->display;
    const Atom icon = intern(d, "_NET_WM_ICON", False);
    // Icons of up to 256 x 256 and a few smaller ones; anything larger is not copied.
    constexpr long kMostLongs = 4 * 256 * 256;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (property(d, from->window, icon, 0, kMostLongs, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr)
        return;
    // Each icon starts with its width and height, so two values or fewer hold no pixels. A nonzero
    // `after` means the limit of 262144 values cut the data short, perhaps in the middle of an
    // icon, so nothing is copied. A single 256 x 256 icon takes 65538.
    if (type == XA_CARDINAL && format == 32 && count > 2 && after == 0)
        change(d, to->window, icon, XA_CARDINAL, 32, PropModeReplace, data, static_cast<int>(count));
    release(data);
    Flush(d);
}
