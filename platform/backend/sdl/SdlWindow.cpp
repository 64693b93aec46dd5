/*
 * Wraps one SDL_Window and shows pixel buffers in it by copying them to the window's surface on
 * the CPU. Create makes the window hidden, so nothing appears until Show. Present copies the whole
 * buffer and records the surface's size in shown_. PresentPart relies on that record: while the
 * size still matches, it copies just the changed rectangle, otherwise it hands over to Present.
 */
#include "platform/backend/sdl/SdlWindow.h"

#include "platform/backend/sdl/SdlSurface.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Menus and tooltips are topmost whatever `stacking` says, and `resize` counts only for the two
// managed kinds.
Uint32 WindowFlags(SdlWindowKind kind, SdlResize resize, SdlStacking stacking) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (stacking == SdlStacking::Topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    switch (kind) {
    case SdlWindowKind::Frame:
        if (resize == SdlResize::Resizable) flags |= SDL_WINDOW_RESIZABLE;
        break;
    case SdlWindowKind::Borderless:
        flags |= SDL_WINDOW_BORDERLESS;
        if (resize == SdlResize::Resizable) flags |= SDL_WINDOW_RESIZABLE;
        break;
    case SdlWindowKind::PopupMenu:
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR |
                 SDL_WINDOW_ALWAYS_ON_TOP;
        break;
    case SdlWindowKind::Tooltip:
        flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR |
                 SDL_WINDOW_ALWAYS_ON_TOP;
        break;
    }
    return flags;
}

// SDL refuses windows of no size; ours may legitimately be empty for a while.
int AtLeastOne(LONG v) { return std::max<LONG>(v, 1); }

}  // namespace

// The right and bottom edges are exclusive: left 100 and right 400 give a width of 300. An empty
// or inverted rectangle becomes one pixel wide or high.
std::unique_ptr<SdlWindow> SdlWindow::Create(SdlWindowKind kind, SdlResize resize,
                                             SdlStacking stacking, const std::string& title,
                                             const RECT& clientRect, std::string* error) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), clientRect.left, clientRect.top,
                                          AtLeastOne(clientRect.right - clientRect.left),
                                          AtLeastOne(clientRect.bottom - clientRect.top),
                                          WindowFlags(kind, resize, stacking));
    if (window == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // From here the SdlWindow owns the handle, and its destructor destroys it.
    return std::make_unique<SdlWindow>(CreateTag{}, window, kind);
}

SdlWindow::SdlWindow(CreateTag, SDL_Window* window, SdlWindowKind kind)
    : window_(window), id_(SDL_GetWindowID(window)), kind_(kind) {}

// This frees the window's surface as well, so Present and PresentPart never free the one they draw
// on.
SdlWindow::~SdlWindow() { SDL_DestroyWindow(window_); }

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Menus and tooltips stay fixed, matching the flags they were created with.
void SdlWindow::SetResizable(SdlResize resize) {
    if (kind_ != SdlWindowKind::Frame && kind_ != SdlWindowKind::Borderless) return;
    SDL_SetWindowResizable(window_, resize == SdlResize::Resizable ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::Show() { SDL_ShowWindow(window_); }

void SdlWindow::Hide() { SDL_HideWindow(window_); }

bool SdlWindow::IsShown() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void SdlWindow::Raise() { SDL_RaiseWindow(window_); }

void SdlWindow::SetPosition(POINT screenTopLeft) {
    SDL_SetWindowPosition(window_, screenTopLeft.x, screenTopLeft.y);
}

// A zero or negative size is raised to one pixel, so Size can report 1 where 0 was asked for.
void SdlWindow::SetSize(SIZE size) {
    SDL_SetWindowSize(window_, AtLeastOne(size.cx), AtLeastOne(size.cy));
}

POINT SdlWindow::Position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return POINT{x, y};
}

SIZE SdlWindow::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return SIZE{w, h};
}

bool SdlWindow::Present(const std::uint32_t* pixels, int width, int height, int stride) {
    // The stride is in bytes at four bytes a pixel, so a width of 100 needs at least 400. A larger
    // stride is fine and means padded rows.
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 4) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window_);  // owned by the window
    if (target == nullptr) return false;
    SdlSurface source = SdlSurface::Wrap(pixels, width, height, stride);
    if (!source) return false;
    // Our buffer is opaque already; copy it, do not blend it over stale pixels.
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    // Cleared before copying, so that a failure in either step below leaves no match for
    // PresentPart, which then sends the whole buffer next time.
    shown_ = SIZE{};
    if (SDL_BlitSurface(source.get(), nullptr, target, nullptr) != 0) return false;
    if (SDL_UpdateWindowSurface(window_) != 0) return false;
    // This is the surface's size, not the buffer's, since PresentPart has to notice when SDL has
    // replaced the surface after a resize.
    shown_ = SIZE{target->w, target->h};
    return true;
}

bool SdlWindow::PresentPart(const std::uint32_t* pixels, int width, int height, int stride, const RECT& changed) {
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 4) return false;
    // Fetched anew for each present, because resizing the window invalidates the surface SDL
    // returned before.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return false;
    // A surface made anew (the window was sized) holds nothing of what was shown.
    if (target->w != shown_.cx || target->h != shown_.cy) return Present(pixels, width, height, stride);
    // The rectangle is clipped to both buffer and surface. With a 200 x 100 buffer, a 180 x 100
    // surface and a change of (-5, 10, 300, 50), the part copied is (0, 10, 180, 50).
    const int left = std::max<int>(0, changed.left), top = std::max<int>(0, changed.top);
    const int right = std::min({static_cast<int>(changed.right), width, target->w});
    const int bottom = std::min({static_cast<int>(changed.bottom), height, target->h});
    // Nothing visible changed, which counts as success.
    if (right <= left || bottom <= top) return true;
    SdlSurface source = SdlSurface::Wrap(pixels, width, height, stride);
    if (!source) return false;
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    SDL_Rect part{left, top, right - left, bottom - top};
    // SDL writes the clipped destination back into this rectangle, so a copy is passed and `part`
    // stays intact for the update below. Source and destination coincide because buffer and window
    // share their top-left corner.
    SDL_Rect at = part;
    if (SDL_BlitSurface(source.get(), &part, target, &at) != 0) return false;
    return SDL_UpdateWindowSurfaceRects(window_, &part, 1) == 0;
}
