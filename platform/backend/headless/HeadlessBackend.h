#pragma once
// The backend without a display: the screen, the pointer and the clock live in memory.
// Tests (and the demo without a display) drive it: they move and press the mouse at
// screen points, type keys, advance a virtual clock so that due timers fire in order,
// read pixels of a window and write PNG screenshots.
//
// Every input call is handled at once (the messages it causes are dispatched before it
// returns), except inside the idle handler, where it is only queued for the loop that
// is waiting.

#include "platform/base/Export.h"
#include "platform/core/Backend.h"
#include "platform/gfx/CairoPtr.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class PELMORA_API HeadlessBackend : public Backend {
public:
    // An empty screen of `screen` pixels with the pointer at (0, 0) and the clock stopped;
    // `scale` is the device pixels per logical pixel the screen claims (tests of HiDPI).
    explicit HeadlessBackend(SIZE screen = SIZE{1280, 800}, double scale = 1.0);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- Input (screen coordinates) ---
    // Queues the pointer's move, or a button going down or up where the pointer is; the
    // window system sees them at its next look at the input.
    void MoveMouse(POINT screen);
    void Press(MouseButton button = MouseButton::Left);
    void Release(MouseButton button = MouseButton::Left);
    // Move there, press and release.
    void Click(POINT screen, MouseButton button = MouseButton::Left);
    // Two clicks there, close enough in time to count as a double click.
    void DoubleClick(POINT screen, MouseButton button = MouseButton::Left);
    // A wheel turn where the pointer is, in WHEEL_DELTA units (120 a notch).
    void Wheel(int delta);
    // A key (VK_ code) going down (an auto-repeat with `repeat`), going up, or both.
    void KeyDown(UINT virtualKey, bool repeat = false);
    void KeyUp(UINT virtualKey);
    void Key(UINT virtualKey);
    // UTF-8 text, one character per code point; a byte of no well-formed character arrives
    // as U+FFFD.
    void Type(const std::string& utf8);
    // The desktop asking a top-level window to close (its close box).
    void RequestClose(HWND topLevel);

    // --- Time ---
    // Moves the virtual clock on by `ms`, stopping at every timer that falls due on the way
    // and dispatching whatever results.
    void Advance(std::uint64_t ms);
    // Dispatches everything pending now, paints and due timers included.
    void Pump();
    // Called when a loop waits and nothing is queued: a test answers modal loops here
    // (clicks the button of a message box, ...). Empty removes it.
    void SetIdleHandler(std::function<void()> handler) { idle_ = std::move(handler); }

    // --- Looking ---
    // A client pixel of a window as shown (0xFFFFFFFF outside the window or before it was shown).
    COLORREF Pixel(HWND hwnd, POINT client) const;
    // The screen as a user would see it: every visible top-level window over the desktop,
    // Scale() device pixels per screen point.
    bool SaveScreenshot(const std::string& path) const;
    gfx::SurfacePtr ScreenPicture() const;
    // One window's pixels where they lie on a screen.
    struct ScreenLayer {
        cairo_surface_t* surface = nullptr; // the window's buffer, not owned
        RECT screenRect{};                  // where its top-left pixel and its size go
    };
    // A PNG of a `size` screen: the desktop's colour under `layers`, the front one first;
    // at a device `scale` the picture has that many pixels per screen point.
    static bool WriteScreen(SIZE size, const std::vector<ScreenLayer>& layers, const std::string& path,
                            double scale = 1.0);
    // The same picture as a surface (in an error state when it cannot be made).
    static gfx::SurfacePtr ComposeScreen(SIZE size, const std::vector<ScreenLayer>& layers, double scale = 1.0);
    // One window, frame included, as it looks inside its top-level window.
    bool SaveWindowScreenshot(HWND hwnd, const std::string& path) const;
    // The cursor shown now.
    const CursorShape& CurrentCursor() const { return cursor_; }
    // Whether a window holds the mouse capture.
    bool MouseCaptured() const { return captured_; }
    // Top-level windows as the backend knows them, front first.
    struct TopLevel {
        HWND hwnd = nullptr;       // the window system's window
        TopLevelInfo info;         // as created, with later moves and titles
        bool visible = false;      // shown
        int presents = 0;          // how often its pixels were handed over
        // What the screen shows of it: the window system's buffer as presented, copied
        // whole at the first present and after a size change, else only the part each
        // present reports as changed, as a desktop window gets it. Owned.
        cairo_surface_t* surface = nullptr;
    };
    // One window, null when the backend does not know it; every window, front first.
    const TopLevel* FindTopLevel(HWND hwnd) const;
    std::vector<const TopLevel*> TopLevels() const;

    // --- Backend ---
    bool DecoratesTopLevels() const override { return false; }
    SIZE ScreenSize() const override { return screen_; }
    double Scale() const override { return scale_; }
    void CreateTopLevel(HWND hwnd, const TopLevelInfo& info) override;
    void DestroyTopLevel(HWND hwnd) override;
    void ShowTopLevel(HWND hwnd, bool show) override;
    void MoveTopLevel(HWND hwnd, const RECT& screenRect) override;
    void SetTitle(HWND hwnd, const std::string& title) override;
    void RaiseTopLevel(HWND hwnd) override;
    // The in-memory screen has one keyboard that always goes to the window system.
    void ActivateTopLevel(HWND) override {}
    void Present(HWND hwnd, cairo_surface_t* surface) override;
    void PresentChanged(HWND hwnd, cairo_surface_t* surface, const RECT& changed) override;
    void SetCursorShape(const CursorShape& shape) override { cursor_ = shape; }
    POINT CursorPos() const override { return pointer_; }
    void SetCursorPos(POINT screen) override { pointer_ = screen; }
    void SetMouseCapture(bool captured) override { captured_ = captured; }
    std::uint64_t NowMs() const override { return now_; }
    void PollEvents(InputSink& sink) override;
    bool WaitForEvents(std::optional<std::uint64_t> deadlineMs, InputSink& sink) override;

private:
    struct Event {
        enum class Kind { Move, Button, Wheel, Key, Char, Close } kind = Kind::Move;
        POINT point{};
        MouseButton button = MouseButton::Left;
        bool down = false;
        bool repeat = false;
        int delta = 0;
        UINT key = 0;
        char32_t codePoint = 0;
        HWND hwnd = nullptr;
    };
    void Queue(const Event& e);
    void QueueButton(MouseButton button, bool down);
    void QueueKey(UINT virtualKey, bool down, bool repeat);
    TopLevel* Find(HWND hwnd);
    // Copies `changed` (surface pixels; null for all) of `surface` to what the window shows.
    void Show(HWND hwnd, cairo_surface_t* surface, const RECT* changed);

    SIZE screen_;
    double scale_ = 1.0;
    std::uint64_t now_ = 1000;  // not 0, so that no event ever carries time 0
    POINT pointer_{};
    bool captured_ = false;
    CursorShape cursor_;
    std::vector<Event> events_;
    // The list the last poll handed on, emptied: the next poll's queue, so that queueing
    // and polling allocate nothing once both lists have room.
    std::vector<Event> spareEvents_;
    std::vector<TopLevel> windows_;  // front first
    std::function<void()> idle_;
    int idleDepth_ = 0;
};
