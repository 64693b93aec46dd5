/*
 * Owns the SDL windows and cursors, turns SDL's event queue into SdlInput values and keeps track
 * of the pointer. Open brings up the video subsystem first and builds the session around it. Wait
 * takes raw events and hands each to Append, which translates them and updates pointerOverUs_ on
 * the way. GlobalCursorPos answers from that cached point while it is set and otherwise asks the X
 * server, then SDL. Closing a window or warping the cursor clears the cache.
 */
#include "platform/backend/sdl/SdlSession.h"

#include "platform/backend/sdl/SdlX11.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace {

int SdlShape(SdlSystemCursor shape) {
    switch (shape) {
    case SdlSystemCursor::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case SdlSystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case SdlSystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case SdlSystemCursor::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SdlSystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case SdlSystemCursor::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case SdlSystemCursor::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case SdlSystemCursor::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SdlSystemCursor::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case SdlSystemCursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case SdlSystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    }
    // Reached only by a value outside the enum, which then shows as the arrow.
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

std::unique_ptr<SdlSession> SdlSession::Open(std::string* error) {
    std::unique_ptr<SdlVideo> video = SdlVideo::Open(error);
    if (!video) return nullptr;
    return std::make_unique<SdlSession>(OpenTag{}, std::move(video));
}

// The translator's callback looks the window up at each call, so a moved window gives its current
// position and an id already closed gives nullopt. It captures this, which holds because a session
// can't be copied.
SdlSession::SdlSession(OpenTag, std::unique_ptr<SdlVideo> video)
    : video_(std::move(video)), translator_([this](std::uint32_t id) -> std::optional<POINT> {
          SdlWindow* window = Find(id);
          if (window == nullptr) return std::nullopt;
          return window->Position();
      }) {
    const Uint32 type = SDL_RegisterEvents(1);
    // SDL returns -1 when its event numbers are used up. wakeType_ then stays 0, CanWake reports
    // false and Wake does nothing.
    if (type != static_cast<Uint32>(-1)) {
        wakeType_ = type;
        translator_.SetWakeEventType(type);
    }
}

// SDL_PushEvent may be called from any thread, and wakeType_ is written only in the constructor.
// The pushed event carries no data; its arrival alone ends the wait.
void SdlSession::Wake() {
    if (wakeType_ == 0) return;
    SDL_Event event{};
    event.type = wakeType_;
    SDL_PushEvent(&event);
}

SdlSession::~SdlSession() {
    // Cursors and windows must go while the video subsystem is still open.
    SDL_SetCursor(SDL_GetDefaultCursor());
    imageCursors_.clear();
    systemCursors_.clear();
    windows_.clear();
}

std::uint32_t SdlSession::OpenWindow(SdlWindowKind kind, SdlResize resize, SdlStacking stacking,
                                     const std::string& title, const RECT& clientRect,
                                     std::string* error) {
    std::unique_ptr<SdlWindow> window =
        SdlWindow::Create(kind, resize, stacking, title, clientRect, error);
    if (!window) return 0;
    // Read before the move below, after which `window` is empty.
    const std::uint32_t id = window->Id();
    windows_[id] = std::move(window);
    return id;
}

// Erasing the entry destroys the SDL window, so pointers obtained from Find for this id dangle
// afterwards. An unknown id erases nothing.
void SdlSession::CloseWindow(std::uint32_t id) {
    windows_.erase(id);
    ForgetPointer();
}

SdlWindow* SdlSession::Find(std::uint32_t id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

void SdlSession::Append(const SDL_Event& event, std::vector<SdlInput>& out) {
    for (SdlInput& in : translator_.Translate(event)) {
        if (in.kind == SdlInputKind::MouseLeft) {
            // Moving from one of our windows into another (a menu over its owner)
            // is no leave: the next move lands in the other window.
            SDL_Window* focus = SDL_GetMouseFocus();
            // The leave is neither reported nor allowed to clear the cached point.
            if (focus != nullptr && Find(SDL_GetWindowID(focus)) != nullptr) continue;
            pointerOverUs_.reset();
        } else if (in.kind == SdlInputKind::MouseMove) {
            // SDL holds a motion outside the window to its edge unless the mouse
            // is captured; such a point says nothing about where the pointer is.
            SdlWindow* window = Find(in.windowId);
            // The bounds are half-open: a window at x 100 with width 50 holds 100 to 149, and 150
            // is outside. A window no longer found counts as outside too. The move is reported
            // either way; only the cache differs.
            const SIZE size = window ? window->Size() : SIZE{};
            const POINT origin = window ? window->Position() : POINT{};
            const bool inside = window && in.point.x >= origin.x && in.point.y >= origin.y &&
                                in.point.x < origin.x + size.cx && in.point.y < origin.y + size.cy;
            if (inside)
                pointerOverUs_ = in.point;
            else
                pointerOverUs_.reset();
        }
        out.push_back(in);
    }
}

// Only the first event is waited for; the rest of the queue is then drained without blocking. The
// result can be empty although an event arrived, since Append may drop what it was given.
std::vector<SdlInput> SdlSession::Wait(std::optional<std::chrono::milliseconds> timeout) {
    std::vector<SdlInput> out;
    SDL_Event event;
    int got = 0;
    if (!timeout) {
        got = SDL_WaitEvent(&event);
    } else if (timeout->count() <= 0) {
        got = SDL_PollEvent(&event);
    } else {
        // SDL sleeps in the display connection itself, so waiting costs no CPU.
        const auto ms = std::min<std::chrono::milliseconds::rep>(timeout->count(),
                                                                 std::numeric_limits<int>::max());
        // Longer timeouts are clamped to the int range, about 24.8 days, so that the cast keeps
        // its value.
        got = SDL_WaitEventTimeout(&event, static_cast<int>(ms));
    }
    if (got == 0) return out;
    Append(event, out);
    while (SDL_PollEvent(&event) != 0) Append(event, out);
    return out;
}

std::uint64_t SdlSession::NowMs() const { return SDL_GetTicks64(); }

POINT SdlSession::GlobalCursorPos() const {
    // Over our windows the events tell the truth for free; elsewhere ask the server.
    if (pointerOverUs_) return *pointerOverUs_;
    // Any window will do, because it only supplies the display connection; the answer is in screen
    // coordinates.
    if (!windows_.empty()) {
        if (auto pos = SdlX11::QueryPointer(windows_.begin()->second->Handle())) return *pos;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

void SdlSession::WarpCursor(POINT screen) {
    SDL_WarpMouseGlobal(screen.x, screen.y);
    pointerOverUs_.reset();
}

void SdlSession::SetSystemCursor(SdlSystemCursor shape) {
    auto it = systemCursors_.find(shape);
    if (it == systemCursors_.end()) {
        SdlCursor cursor = SdlCursor::System(SdlShape(shape));
        // A shape that can't be made leaves the current cursor showing, and the next call tries
        // again.
        if (!cursor) return;
        it = systemCursors_.emplace(shape, std::move(cursor)).first;
    }
    SDL_SetCursor(it->second.get());
}

// Once a key is cached, the size, hot spot and pixels passed in are ignored. Showing a different
// image under the same key needs ForgetImageCursor first.
bool SdlSession::SetImageCursor(std::uintptr_t key, int width, int height, POINT hotSpot,
                                const std::uint32_t* argb) {
    auto it = imageCursors_.find(key);
    if (it == imageCursors_.end()) {
        SdlCursor cursor = SdlCursor::FromArgb(width, height, hotSpot, argb);
        if (!cursor) return false;
        it = imageCursors_.emplace(key, std::move(cursor)).first;
    }
    SDL_SetCursor(it->second.get());
    return true;
}

void SdlSession::ForgetImageCursor(std::uintptr_t key) {
    auto it = imageCursors_.find(key);
    if (it == imageCursors_.end()) return;
    // SDL must not keep showing a cursor that is about to be freed.
    if (SDL_GetCursor() == it->second.get()) SetSystemCursor(SdlSystemCursor::Arrow);
    // The iterator is still valid here, as SetSystemCursor touches only systemCursors_.
    imageCursors_.erase(it);
}

void SdlSession::CaptureMouse(Capture capture) {
    SDL_CaptureMouse(capture == Capture::Hold ? SDL_TRUE : SDL_FALSE);
}
