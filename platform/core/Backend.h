#pragma once
// The small interface between the window system and what shows its windows: the headless
// backend (an in-memory screen for tests and screenshots) or a real desktop (SDL).
//
// The window system keeps every window, message and pixel itself; a backend only shows the
// top-level windows' pixel buffers, reports input in screen coordinates, tells the time and
// the pointer position, and waits for input.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TopLevelKind {
    Frame,   // a window with a caption (dialogs, main windows)
    Popup,   // a plain popup window without a caption
    Menu,    // a popup menu
    Tooltip, // a tooltip
};

// What a backend is told about a new top-level window.
struct TopLevelInfo {
    TopLevelKind kind = TopLevelKind::Frame; // what the desktop is to treat it as
    // Where the window's whole pixel buffer goes on the screen.
    RECT screenRect{};
    bool resizable = false;
    // A captioned window the user may minimise or maximise (its style has the box).
    bool minimizable = false;
    bool maximizable = false;
    bool topmost = false;
    std::string title;
    // The top-level window this one belongs to (a dialog's or a menu's owner), or null.
    HWND owner = nullptr;
    // The owner is disabled while this window is up: the desktop keeps it above the owner.
    bool modal = false;
};

enum class MouseButton { Left, Right, Middle };

// What a cursor looks like: a system shape, or an image with a hot spot.
struct CursorShape {
    // The standard shapes a desktop draws itself.
    enum class System { None, Arrow, IBeam, Wait, Cross, SizeNS, SizeWE, SizeNWSE, SizeNESW, SizeAll, No, Hand };
    System system = System::Arrow; // None when the cursor is an image
    int width = 0;   // the image's size in pixels
    int height = 0;  // the image's size in pixels
    POINT hotSpot{}; // the pixel of the image that points
    std::vector<std::uint32_t> argb; // straight 0xAARRGGBB, row after row
    // The same cursor drawn at twice the pixels, for desktops at scale 1.5 and above; may be null.
    std::shared_ptr<const CursorShape> doubled;
};

// Where a backend delivers input; the window system implements it. All points are screen points.
class PELMORA_API InputSink {
public:
    // The pointer moved to `screen`; a button went down or up there.
    virtual void MouseMoved(POINT screen) = 0;
    virtual void MouseButtonChanged(MouseButton button, bool down, POINT screen) = 0;
    // delta in WHEEL_DELTA units (120 a notch), positive away from the user.
    virtual void MouseWheel(int delta, POINT screen) = 0;
    // A key (VK_ code) went down, auto-repeated, or up.
    virtual void KeyChanged(UINT virtualKey, bool down, bool repeat) = 0;
    // A character the keys typed.
    virtual void CharTyped(char32_t codePoint) = 0;
    // The user asked to close a top-level window (its close box or the window manager).
    virtual void CloseRequested(HWND topLevel) = 0;
    // The user moved or resized a top-level window; screenRect is its new place.
    virtual void TopLevelMoved(HWND topLevel, const RECT& screenRect) = 0;
    // The window needs its pixels shown again (no repaint needed: the buffer persists).
    virtual void Exposed(HWND topLevel) = 0;
    // The desktop gave `topLevel` the keyboard (a window manager, the user switching windows).
    virtual void TopLevelActivated(HWND topLevel) = 0;
    // The desktop gave the keyboard to a window that is not ours: none of ours is active.
    virtual void DesktopFocusLeft() = 0;

protected:
    ~InputSink() = default;
};

// Work another thread asks the main thread to do: the accessibility bus's main loop waits
// for its connections on a thread of its own and has the main thread handle what arrived.
class PELMORA_API WakeHandler {
public:
    // On the main thread, soon after Backend::Wake was called on any thread.
    virtual void Woken() = 0;
    // On the main thread, each time before the backend blocks waiting for input.
    virtual void BeforeWait() = 0;

protected:
    ~WakeHandler() = default;
};

class PELMORA_API Backend {
public:
    virtual ~Backend() = default;

    // True when the desktop draws captions and frames itself: top-level windows then have
    // no non-client area of their own and their buffer is their client area.
    virtual bool DecoratesTopLevels() const = 0;
    // The screen's size in pixels.
    virtual SIZE ScreenSize() const = 0;
    // Device pixels per logical pixel on this desktop (see DisplayScale); everything the
    // window system is told and tells is in logical pixels.
    virtual double Scale() const = 0;

    // A top-level window of the window system begins (hidden) and ends.
    virtual void CreateTopLevel(HWND hwnd, const TopLevelInfo& info) = 0;
    virtual void DestroyTopLevel(HWND hwnd) = 0;
    // Showing a window leaves the keyboard where it was; ActivateTopLevel moves it.
    virtual void ShowTopLevel(HWND hwnd, bool show) = 0;
    // The window system moved or sized the window; it retitled it.
    virtual void MoveTopLevel(HWND hwnd, const RECT& screenRect) = 0;
    virtual void SetTitle(HWND hwnd, const std::string& title) = 0;
    // Z-order changed: `hwnd` is now above every other top-level window.
    virtual void RaiseTopLevel(HWND hwnd) = 0;
    // `hwnd` became the active window: the desktop raises it and gives it the keyboard.
    virtual void ActivateTopLevel(HWND hwnd) = 0;
    // Shows the window's buffer (ARGB32, as large as its screenRect). The window system
    // keeps the surface alive until the next Present or DestroyTopLevel of that window.
    virtual void Present(HWND hwnd, cairo_surface_t* surface) = 0;
    // The same when only `changed` (the surface's pixels, at its scale) differs from what
    // was shown last: a backend that can show a part does only that.
    virtual void PresentChanged(HWND hwnd, cairo_surface_t* surface, const RECT& changed) {
        (void)changed;
        Present(hwnd, surface);
    }

    // The pointer's look and its place on the screen.
    virtual void SetCursorShape(const CursorShape& shape) = 0;
    virtual POINT CursorPos() const = 0;
    virtual void SetCursorPos(POINT screen) = 0;
    // Keeps reporting the pointer outside our windows while a window holds the capture.
    virtual void SetMouseCapture(bool captured) = 0;

    // Milliseconds of a monotonic clock.
    virtual std::uint64_t NowMs() const = 0;

    // Hands every input that has arrived to `sink` without waiting.
    virtual void PollEvents(InputSink& sink) = 0;
    // Called when nothing is queued and no timer is due: returns once input was handed to
    // `sink` or the clock reached `deadlineMs` (no deadline: wait for input). Returns
    // false when nothing can ever arrive (a headless screen with nobody driving it), so
    // that loops waiting for input can give up instead of hanging.
    virtual bool WaitForEvents(std::optional<std::uint64_t> deadlineMs, InputSink& sink) = 0;

    // Installs the handler of wake-ups (null removes it). False, and nothing installed, when
    // this backend cannot be woken from another thread (the headless screen).
    virtual bool SetWakeHandler(WakeHandler* /*handler*/) { return false; }
    // Safe on any thread: the wait for input ends and the handler's Woken runs.
    virtual void Wake() {}
};

// The backend the window system uses; installing one replaces the previous one (which must
// have no top-level windows left). Until one is installed a null backend is used: it shows
// nothing, keeps the real clock and never delivers input.
PELMORA_API void SetBackend(Backend* backend);
PELMORA_API Backend& GetBackend();
