#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/sdl/SdlX11.h"
#include "platform/core/DisplayScale.h"
#include "platform/gfx/SurfaceScale.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstring>

namespace {

SdlWindowKind KindOf(TopLevelKind kind) {
    switch (kind) {
    case TopLevelKind::Frame: return SdlWindowKind::Frame;
    case TopLevelKind::Popup: return SdlWindowKind::Borderless;
    case TopLevelKind::Menu: return SdlWindowKind::PopupMenu;
    case TopLevelKind::Tooltip: return SdlWindowKind::Tooltip;
    }
    return SdlWindowKind::Frame;
}

SdlSystemCursor SystemCursorOf(CursorShape::System shape) {
    using S = CursorShape::System;
    switch (shape) {
    case S::IBeam: return SdlSystemCursor::IBeam;
    case S::Wait: return SdlSystemCursor::Wait;
    case S::Cross: return SdlSystemCursor::Cross;
    case S::SizeNS: return SdlSystemCursor::SizeNS;
    case S::SizeWE: return SdlSystemCursor::SizeWE;
    case S::SizeNWSE: return SdlSystemCursor::SizeNWSE;
    case S::SizeNESW: return SdlSystemCursor::SizeNESW;
    case S::SizeAll: return SdlSystemCursor::SizeAll;
    case S::No: return SdlSystemCursor::No;
    case S::Hand: return SdlSystemCursor::Hand;
    case S::None:
    case S::Arrow: break;
    }
    return SdlSystemCursor::Arrow;
}

bool SameImage(const CursorShape& a, const CursorShape& b) {
    return a.width == b.width && a.height == b.height && a.hotSpot.x == b.hotSpot.x &&
           a.hotSpot.y == b.hotSpot.y && a.argb == b.argb;
}

// The picture a cursor has on a desktop at `scale`: its own doubled one from 1.5 on, else its
// pixels repeated a whole number of times from 2 on, else itself.
CursorShape AtScale(const CursorShape& shape, double scale) {
    if (scale >= 1.5 && shape.doubled) return *shape.doubled;
    const int factor = static_cast<int>(scale);
    if (factor < 2 || shape.width <= 0 || shape.height <= 0 ||
        shape.argb.size() != static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height))
        return shape;
    CursorShape scaled;
    scaled.system = shape.system;
    scaled.width = shape.width * factor;
    scaled.height = shape.height * factor;
    scaled.hotSpot = POINT{shape.hotSpot.x * factor, shape.hotSpot.y * factor};
    scaled.argb.resize(static_cast<std::size_t>(scaled.width) * static_cast<std::size_t>(scaled.height));
    for (int y = 0; y < scaled.height; ++y)
        for (int x = 0; x < scaled.width; ++x)
            scaled.argb[static_cast<std::size_t>(y) * scaled.width + x] =
                shape.argb[static_cast<std::size_t>(y / factor) * shape.width + x / factor];
    return scaled;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

MouseButton ButtonOf(SdlMouseButton b) {
    switch (b) {
    case SdlMouseButton::Right: return MouseButton::Right;
    case SdlMouseButton::Middle: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

unsigned ButtonBit(MouseButton b) {
    return b == MouseButton::Left ? 1u : b == MouseButton::Middle ? 2u : 4u;
}

// Custom cursors are few (the control's splitter cursor, a widget or two); the
// bound only protects against a caller making a new image on every move.
constexpr std::size_t kMaxCachedCursors = 16;

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(std::string* error) {
    std::unique_ptr<SdlSession> session = SdlSession::Open(error);
    if (!session) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
    return std::make_unique<SdlBackend>(CreateTag{}, std::move(session),
                                        !x11 || SdlX11::WindowManagerRunning(),
                                        DisplayScale::FromEnvironment(x11 ? SdlX11::XftDpi() : std::nullopt));
}

SdlBackend::SdlBackend(CreateTag, std::unique_ptr<SdlSession> session, bool managed, double scale)
    : session_(std::move(session)), managed_(managed), scale_(scale) {}

SdlBackend::~SdlBackend() = default;

SIZE SdlBackend::ScreenSize() const {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return SIZE{0, 0};
    const POINT logical = ToLogical(POINT{bounds.w, bounds.h});
    return SIZE{logical.x, logical.y};
}

// The window system's screen is in logical pixels, SDL's (X's) in device pixels: a window
// starts on the device pixel nearest its logical corner and is as large as its buffer.
POINT SdlBackend::ToDevice(POINT logical) const {
    if (scale_ == 1.0) return logical;
    return POINT{static_cast<LONG>(std::lround(logical.x * scale_)), static_cast<LONG>(std::lround(logical.y * scale_))};
}

RECT SdlBackend::ToDevice(const RECT& logical) const {
    const POINT at = ToDevice(POINT{logical.left, logical.top});
    return RECT{at.x, at.y, at.x + gfx::DeviceSize(logical.right - logical.left, scale_),
                at.y + gfx::DeviceSize(logical.bottom - logical.top, scale_)};
}

// A device pixel belongs to the logical pixel it lies in.
POINT SdlBackend::ToLogical(POINT device) const {
    if (scale_ == 1.0) return device;
    return POINT{static_cast<LONG>(std::floor(device.x / scale_)), static_cast<LONG>(std::floor(device.y / scale_))};
}

RECT SdlBackend::ToLogical(const RECT& device) const {
    if (scale_ == 1.0) return device;
    const POINT at = ToLogical(POINT{device.left, device.top});
    return RECT{at.x, at.y, at.x + static_cast<LONG>(std::floor((device.right - device.left) / scale_ + 1e-9)),
                at.y + static_cast<LONG>(std::floor((device.bottom - device.top) / scale_ + 1e-9))};
}

SdlBackend::TopLevel* SdlBackend::Find(HWND hwnd) {
    auto it = topLevels_.find(hwnd);
    return it == topLevels_.end() ? nullptr : &it->second;
}

HWND SdlBackend::HandleOf(std::uint32_t id) const {
    for (const auto& [hwnd, top] : topLevels_)
        if (top.id == id) return hwnd;
    return nullptr;
}

SdlWindow* SdlBackend::WindowOf(HWND hwnd) const {
    auto it = topLevels_.find(hwnd);
    return it == topLevels_.end() ? nullptr : session_->Find(it->second.id);
}

void SdlBackend::CreateTopLevel(HWND hwnd, const TopLevelInfo& info) {
    DestroyTopLevel(hwnd);
    const RECT fitted = info.kind == TopLevelKind::Frame ? WithinWorkArea(info.screenRect) : info.screenRect;
    const std::uint32_t id = session_->OpenWindow(
        KindOf(info.kind), info.resizable ? SdlResize::Resizable : SdlResize::Fixed,
        info.topmost ? SdlStacking::Topmost : SdlStacking::Normal, info.title, ToDevice(fitted));
    // Without an SDL window the window lives on unseen; every later call is a no-op.
    if (id == 0) return;
    topLevels_[hwnd] = TopLevel{id, fitted, info.owner};
    if (!SameRect(fitted, info.screenRect)) {
        // The window manager's frame has to fit as well: asked of it now, before mapping.
        if (managed_)
            if (const std::optional<RECT> frame = SdlX11::FrameExtents(session_->Find(id)->Handle())) {
                const RECT refit = WithinWorkArea(info.screenRect, *frame);
                const RECT device = ToDevice(refit);
                session_->Find(id)->SetSize(SIZE{device.right - device.left, device.bottom - device.top});
                session_->Find(id)->SetPosition(POINT{device.left, device.top});
                topLevels_[hwnd].screenRect = refit;
            }
        refitted_.push_back(hwnd);
    }
    SdlWindow* window = session_->Find(id);
    SdlWindow* owner = WindowOf(info.owner);
    const char* type = "NORMAL";
    switch (info.kind) {
    case TopLevelKind::Frame:
    case TopLevelKind::Popup: type = owner ? "DIALOG" : "NORMAL"; break;
    case TopLevelKind::Menu: type = "POPUP_MENU"; break;
    case TopLevelKind::Tooltip: type = "TOOLTIP"; break;
    }
    // The window manager keeps an owned window above its owner (and a modal one
    // in front of it), and a window of no owner is transient for nobody.
    if (owner != nullptr && info.modal) SDL_SetWindowModalFor(window->Handle(), owner->Handle());
    SdlX11::SetRole(window->Handle(), owner ? owner->Handle() : nullptr, type, info.modal);
    // A frame without a minimise or maximise box tells the window manager so, or its own
    // title bar offers what the window's caption does not: minimising a modal box would also
    // take its owner along and leave nothing on the screen to answer. SDL itself keeps the
    // size hints of a fixed window at min = max = its device size, on resizes too.
    if (info.kind == TopLevelKind::Frame && !(info.minimizable && info.maximizable))
        SdlX11::SetFunctions(window->Handle(), info.resizable, info.minimizable, info.maximizable);
    SdlX11::SetGroupLeader(window->Handle(), LeaderOf(hwnd));
}

SDL_Window* SdlBackend::LeaderOf(HWND hwnd) const {
    // The group is led by the top of the ownership chain: the program's main window.
    HWND leader = hwnd;
    for (int depth = 0; depth < 64; ++depth) {
        auto it = topLevels_.find(leader);
        if (it == topLevels_.end() || it->second.owner == nullptr) break;
        leader = it->second.owner;
    }
    SdlWindow* window = WindowOf(leader);
    return window ? window->Handle() : nullptr;
}

void SdlBackend::DestroyTopLevel(HWND hwnd) {
    auto it = topLevels_.find(hwnd);
    if (it == topLevels_.end()) return;
    session_->CloseWindow(it->second.id);
    topLevels_.erase(it);
}

void SdlBackend::ShowTopLevel(HWND hwnd, bool show) {
    SdlWindow* window = WindowOf(hwnd);
    if (window == nullptr) return;
    if (show) {
        // With no window manager SDL hands the keyboard to every window it maps (a
        // menu, a tooltip), with nothing to fall back to once that window goes.
        const std::optional<SdlX11::Focus> before =
            managed_ ? std::nullopt : SdlX11::CurrentFocus(window->Handle());
        // A window manager puts a new window's frame where the window was asked to be:
        // asked that much off, its client area goes where it was meant to (centred over
        // its owner, say). The frame is the one the window manager names, else the
        // one its owner has.
        TopLevel* top = Find(hwnd);
        if (managed_ && top != nullptr && !window->IsShown() && window->Kind() == SdlWindowKind::Frame) {
            std::optional<RECT> frame = SdlX11::FrameExtents(window->Handle());
            int frameTop = 0, frameLeft = 0;
            SdlWindow* owner = WindowOf(top->owner);
            if (!frame && owner != nullptr &&
                SDL_GetWindowBordersSize(owner->Handle(), &frameTop, &frameLeft, nullptr, nullptr) == 0)
                frame = RECT{frameLeft, frameTop, 0, 0};
            if (frame) {
                const POINT at = ToDevice(POINT{top->screenRect.left, top->screenRect.top});
                window->SetPosition(POINT{at.x - frame->left, at.y - frame->top});
            }
        }
        if (top != nullptr && !window->IsShown() && window->Kind() == SdlWindowKind::Frame)
            if (SdlWindow* owner = WindowOf(top->owner)) SdlX11::ShareIcon(owner->Handle(), window->Handle());
        window->Show();
        if (before) SdlX11::SetInputFocus(window->Handle(), *before);
    } else {
        window->Hide();
        session_->ForgetPointer();
    }
}

void SdlBackend::MoveTopLevel(HWND hwnd, const RECT& screenRect) {
    TopLevel* top = Find(hwnd);
    SdlWindow* window = WindowOf(hwnd);
    if (top == nullptr || window == nullptr) return;
    const RECT old = top->screenRect;
    const RECT fitted = window->Kind() == SdlWindowKind::Frame ? WithinWorkArea(screenRect) : screenRect;
    top->screenRect = fitted;
    if (!SameRect(fitted, screenRect)) refitted_.push_back(hwnd);
    session_->ForgetPointer();
    const RECT device = ToDevice(fitted);
    if (old.left != fitted.left || old.top != fitted.top)
        window->SetPosition(POINT{device.left, device.top});
    if (old.right - old.left != fitted.right - fitted.left || old.bottom - old.top != fitted.bottom - fitted.top)
        window->SetSize(SIZE{device.right - device.left, device.bottom - device.top});
}

void SdlBackend::SetTitle(HWND hwnd, const std::string& title) {
    if (SdlWindow* window = WindowOf(hwnd)) window->SetTitle(title);
}

void SdlBackend::RaiseTopLevel(HWND hwnd) {
    SdlWindow* window = WindowOf(hwnd);
    // Raising a hidden window would map it; it comes up on top when shown anyway.
    if (window != nullptr && window->IsShown()) window->Raise();
}

void SdlBackend::ActivateTopLevel(HWND hwnd) {
    SdlWindow* window = WindowOf(hwnd);
    if (window == nullptr || !window->IsShown()) return;
    const unsigned long x = SdlX11::XWindowOf(window->Handle());
    if (x == 0) {
        window->Raise();
        return;
    }
    const std::optional<SdlX11::Focus> focus = SdlX11::CurrentFocus(window->Handle());
    if (focus && focus->window == x) return;
    window->Raise();
    SdlX11::FocusWindow(window->Handle());
}

void SdlBackend::Present(HWND hwnd, cairo_surface_t* surface) { PresentSurface(hwnd, surface, nullptr); }

void SdlBackend::PresentChanged(HWND hwnd, cairo_surface_t* surface, const RECT& changed) {
    PresentSurface(hwnd, surface, &changed);
}

void SdlBackend::PresentSurface(HWND hwnd, cairo_surface_t* surface, const RECT* changed) {
    SdlWindow* window = WindowOf(hwnd);
    if (window == nullptr || surface == nullptr ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
    cairo_surface_flush(surface);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!changed) {
        window->Present(pixels, width, height, stride);
        return;
    }
    // The changed part in device pixels, every pixel it touches at a fractional scale.
    const double scale = gfx::SurfaceScale(surface);
    const RECT part{static_cast<LONG>(std::floor(changed->left * scale)), static_cast<LONG>(std::floor(changed->top * scale)),
                    static_cast<LONG>(std::ceil(changed->right * scale)), static_cast<LONG>(std::ceil(changed->bottom * scale))};
    window->PresentPart(pixels, width, height, stride, part);
}

bool SdlBackend::SetImageCursor(const CursorShape& shape) {
    auto it = std::find_if(cursors_.begin(), cursors_.end(),
                           [&](const CachedCursor& c) { return SameImage(c.shape, shape); });
    if (it != cursors_.end())
        return session_->SetImageCursor(it->key, shape.width, shape.height, shape.hotSpot,
                                        shape.argb.data());
    if (shape.argb.size() != static_cast<std::size_t>(std::max(shape.width, 0)) *
                                 static_cast<std::size_t>(std::max(shape.height, 0)))
        return false;
    const std::uintptr_t key = nextCursorKey_++;
    if (!session_->SetImageCursor(key, shape.width, shape.height, shape.hotSpot, shape.argb.data()))
        return false;
    if (cursors_.size() == kMaxCachedCursors) {
        session_->ForgetImageCursor(cursors_.front().key);
        cursors_.erase(cursors_.begin());
    }
    cursors_.push_back(CachedCursor{shape, key});
    return true;
}

void SdlBackend::SetCursorShape(const CursorShape& shape) {
    const bool hide = shape.system == CursorShape::System::None && shape.argb.empty();
    if (hide != cursorHidden_) {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
        cursorHidden_ = hide;
    }
    if (hide) return;
    // An unusable image still shows a cursor: the arrow.
    if (shape.system == CursorShape::System::None && SetImageCursor(AtScale(shape, scale_))) return;
    session_->SetSystemCursor(SystemCursorOf(shape.system));
}

POINT SdlBackend::CursorPos() const { return ToLogical(session_->GlobalCursorPos()); }

void SdlBackend::SetCursorPos(POINT screen) { session_->WarpCursor(ToDevice(screen)); }

void SdlBackend::SetMouseCapture(bool captured) {
    session_->CaptureMouse(captured ? SdlSession::Capture::Hold : SdlSession::Capture::Release);
}

std::uint64_t SdlBackend::NowMs() const { return session_->NowMs(); }

void SdlBackend::DeliverMissedReleases(const SdlInput& in, InputSink& sink) {
    if (buttonsDown_ == 0 || (in.kind != SdlInputKind::MouseMove && in.kind != SdlInputKind::MouseLeft &&
                              in.kind != SdlInputKind::ButtonDown))
        return;
    // A second press of a button we hold down means its release went past us.
    if (in.kind == SdlInputKind::ButtonDown && (buttonsDown_ & ButtonBit(ButtonOf(in.button))) != 0) {
        buttonsDown_ &= ~ButtonBit(ButtonOf(in.button));
        sink.MouseButtonChanged(ButtonOf(in.button), false, ToLogical(in.point));
    }
    SdlWindow* any = topLevels_.empty() ? nullptr : session_->Find(topLevels_.begin()->second.id);
    const std::optional<unsigned> held = any ? SdlX11::ButtonsDown(any->Handle()) : std::nullopt;
    if (!held) return;
    const POINT at = ToLogical(session_->GlobalCursorPos());
    for (MouseButton b : {MouseButton::Left, MouseButton::Middle, MouseButton::Right}) {
        if ((buttonsDown_ & ButtonBit(b)) == 0 || (*held & ButtonBit(b)) != 0) continue;
        if (in.kind == SdlInputKind::ButtonDown && ButtonOf(in.button) == b) continue;
        buttonsDown_ &= ~ButtonBit(b);
        sink.MouseButtonChanged(b, false, at);
    }
}

RECT SdlBackend::WithinWorkArea(const RECT& logical, const RECT& frame) const {
    // Where window managers let windows be (the screen less panels and docks), in logical
    // pixels; a window larger than that is made to fit, as a window manager would, and one
    // partly off it is moved on.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return logical;
    const RECT area = ToLogical(RECT{usable.x + frame.left, usable.y + frame.top, usable.x + usable.w - frame.right,
                                     usable.y + usable.h - frame.bottom});
    if (area.right <= area.left || area.bottom <= area.top) return logical;
    const LONG width = std::min(logical.right - logical.left, area.right - area.left);
    const LONG height = std::min(logical.bottom - logical.top, area.bottom - area.top);
    const LONG left = std::clamp(logical.left, area.left, area.right - width);
    const LONG top = std::clamp(logical.top, area.top, area.bottom - height);
    return RECT{left, top, left + width, top + height};
}

bool SdlBackend::Deliver(const std::vector<SdlInput>& inputs, InputSink& sink) {
    bool delivered = false;
    // Windows made to fit the work area are told where they went, as after a window
    // manager's move.
    for (const HWND hwnd : std::exchange(refitted_, {}))
        if (const TopLevel* top = Find(hwnd)) {
            sink.TopLevelMoved(hwnd, top->screenRect);
            delivered = true;
        }
    for (const SdlInput& in : inputs) {
        const HWND hwnd = HandleOf(in.windowId);
        DeliverMissedReleases(in, sink);
        switch (in.kind) {
        case SdlInputKind::MouseMove: sink.MouseMoved(ToLogical(in.point)); break;
        case SdlInputKind::ButtonDown:
        case SdlInputKind::ButtonUp: {
            const MouseButton b = ButtonOf(in.button);
            const bool down = in.kind == SdlInputKind::ButtonDown;
            buttonsDown_ = down ? (buttonsDown_ | ButtonBit(b)) : (buttonsDown_ & ~ButtonBit(b));
            sink.MouseButtonChanged(b, down, ToLogical(in.point));
            break;
        }
        case SdlInputKind::Wheel: sink.MouseWheel(in.wheelDelta, ToLogical(in.point)); break;
        case SdlInputKind::MouseLeft:
            // The pointer is now over someone else's window: a move there ends
            // any hover and lets the window system route the next input right.
            sink.MouseMoved(ToLogical(session_->GlobalCursorPos()));
            break;
        case SdlInputKind::KeyDown:
        case SdlInputKind::KeyUp:
            sink.KeyChanged(in.virtualKey, in.kind == SdlInputKind::KeyDown, in.repeat);
            break;
        case SdlInputKind::Char: sink.CharTyped(in.character); break;
        case SdlInputKind::Close:
            if (hwnd == nullptr) continue;
            sink.CloseRequested(hwnd);
            break;
        case SdlInputKind::Expose:
            if (hwnd == nullptr) continue;
            sink.Exposed(hwnd);
            break;
        case SdlInputKind::Moved:
        case SdlInputKind::Resized: {
            TopLevel* top = Find(hwnd);
            SdlWindow* window = WindowOf(hwnd);
            if (top == nullptr || window == nullptr) continue;
            // SDL's current geometry, not the event's: our own moves of a moment
            // ago may still be in the queue and must not be sent back.
            const POINT at = window->Position();
            const SIZE size = window->Size();
            const RECT now = ToLogical(RECT{at.x, at.y, at.x + size.cx, at.y + size.cy});
            if (SameRect(now, top->screenRect)) continue;
            top->screenRect = now;
            sink.TopLevelMoved(hwnd, now);
            break;
        }
        case SdlInputKind::Wake:
            if (wakeHandler_ == nullptr) continue;
            // What it handled may have queued messages: the loop must look again.
            wakeHandler_->Woken();
            break;
        case SdlInputKind::FocusGained: {
            SdlWindow* window = WindowOf(hwnd);
            if (window == nullptr) continue;
            // Only news when it still holds: the focus our own requests moved since
            // this event was queued is already where the window system wants it.
            const unsigned long x = SdlX11::XWindowOf(window->Handle());
            const std::optional<SdlX11::Focus> focus = SdlX11::CurrentFocus(window->Handle());
            if (x != 0 && (!focus || focus->window != x)) continue;
            sink.TopLevelActivated(hwnd);
            break;
        }
        case SdlInputKind::FocusLost: {
            if (!KeyboardLeftUs()) continue;
            sink.DesktopFocusLeft();
            break;
        }
        case SdlInputKind::Quit:
            // With signal handling left alone SDL only asks to quit when all is over.
            continue;
        }
        delivered = true;
    }
    return delivered;
}

bool SdlBackend::KeyboardLeftUs() const {
    SdlWindow* any = nullptr;
    for (const auto& [hwnd, top] : topLevels_)
        if ((any = session_->Find(top.id)) != nullptr) break;
    if (any == nullptr) return false;
    const std::optional<SdlX11::Focus> focus = SdlX11::CurrentFocus(any->Handle());
    if (!focus) return SDL_GetKeyboardFocus() == nullptr;
    // Asked now, not when the event was queued: it may have come back to us since.
    for (const auto& [hwnd, top] : topLevels_)
        if (SdlWindow* w = session_->Find(top.id); w && SdlX11::XWindowOf(w->Handle()) == focus->window)
            return false;
    return true;
}

void SdlBackend::PollEvents(InputSink& sink) { Deliver(session_->Poll(), sink); }

bool SdlBackend::SetWakeHandler(WakeHandler* handler) {
    if (handler != nullptr && !session_->CanWake()) return false;
    wakeHandler_ = handler;
    return true;
}

void SdlBackend::Wake() { session_->Wake(); }

bool SdlBackend::WaitForEvents(std::optional<std::uint64_t> deadlineMs, InputSink& sink) {
    if (!refitted_.empty() && Deliver({}, sink)) return true;
    for (;;) {
        if (wakeHandler_ != nullptr) wakeHandler_->BeforeWait();
        std::optional<std::chrono::milliseconds> timeout;
        if (deadlineMs) {
            const std::uint64_t now = NowMs();
            if (now >= *deadlineMs) return true;
            timeout = std::chrono::milliseconds(*deadlineMs - now);
        }
        if (Deliver(session_->Wait(timeout), sink)) return true;
    }
}
