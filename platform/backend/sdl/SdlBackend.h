#pragma once
// The window system on a real desktop: every top-level window is an SDL window
// that shows the window's pixel buffer, and SDL's input comes back as screen
// input. The window manager draws captions and frames.

#include "platform/base/Export.h"
#include "platform/backend/sdl/SdlSession.h"
#include "platform/core/Backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PELMORA_API SdlBackend final : public Backend {
public:
    // Null (and `error` set) when there is no display or SDL cannot open it.
    static std::unique_ptr<SdlBackend> Create(std::string* error = nullptr);
    ~SdlBackend() override;

    // Without a window manager nobody draws frames: the window system draws its own, so
    // that a dialog never blends into the window under it.
    bool DecoratesTopLevels() const override { return managed_; }
    SIZE ScreenSize() const override;
    double Scale() const override { return scale_; }

    void CreateTopLevel(HWND hwnd, const TopLevelInfo& info) override;
    void DestroyTopLevel(HWND hwnd) override;
    void ShowTopLevel(HWND hwnd, bool show) override;
    void MoveTopLevel(HWND hwnd, const RECT& screenRect) override;
    void SetTitle(HWND hwnd, const std::string& title) override;
    void RaiseTopLevel(HWND hwnd) override;
    void ActivateTopLevel(HWND hwnd) override;
    void Present(HWND hwnd, cairo_surface_t* surface) override;
    void PresentChanged(HWND hwnd, cairo_surface_t* surface, const RECT& changed) override;

    void SetCursorShape(const CursorShape& shape) override;
    POINT CursorPos() const override;
    void SetCursorPos(POINT screen) override;
    void SetMouseCapture(bool captured) override;

    std::uint64_t NowMs() const override;

    void PollEvents(InputSink& sink) override;
    bool WaitForEvents(std::optional<std::uint64_t> deadlineMs, InputSink& sink) override;
    bool SetWakeHandler(WakeHandler* handler) override;
    void Wake() override;

    // The SDL window showing `hwnd`, for tests; null when there is none.
    SdlWindow* WindowOf(HWND hwnd) const;

    // For Create only: the constructor is public for make_unique, the tag keeps it to Create.
    struct CreateTag {
        explicit CreateTag() = default;
    };
    // `managed`: a window manager runs (see DecoratesTopLevels); `scale`: see Scale.
    SdlBackend(CreateTag, std::unique_ptr<SdlSession> session, bool managed, double scale);

private:
    // The SDL window of the first window of `hwnd`'s ownership chain (`hwnd`'s own when it has
    // no owner); null when there is none.
    SDL_Window* LeaderOf(HWND hwnd) const;
    // `logical` made to fit the display's work area with a frame of `frame`'s widths (device
    // pixels) around it: no larger, and moved onto it.
    RECT WithinWorkArea(const RECT& logical, const RECT& frame = {}) const;
    // The whole buffer, or only its part `changed` (logical pixels) when given.
    void PresentSurface(HWND hwnd, cairo_surface_t* surface, const RECT* changed);
    struct TopLevel {
        std::uint32_t id = 0;
        // Where the window system believes the window is; user moves that differ
        // from it are reported, our own moves are not echoed back.
        RECT screenRect{};
        HWND owner = nullptr;
    };
    // Windows WithinWorkArea changed, to be told at the next delivery.
    std::vector<HWND> refitted_;
    struct CachedCursor {
        CursorShape shape;
        std::uintptr_t key = 0;
    };

    TopLevel* Find(HWND hwnd);
    // Screen points and rectangles between the window system's logical pixels and SDL's.
    POINT ToDevice(POINT logical) const;
    RECT ToDevice(const RECT& logical) const;
    POINT ToLogical(POINT device) const;
    RECT ToLogical(const RECT& device) const;
    HWND HandleOf(std::uint32_t id) const;
    // Hands inputs to the sink; false when none of them meant anything to it.
    bool Deliver(const std::vector<SdlInput>& inputs, InputSink& sink);
    bool SetImageCursor(const CursorShape& shape);
    // Releases the server no longer holds but that never reached us (released
    // outside our windows while SDL held no grab) are handed over before `input`.
    void DeliverMissedReleases(const SdlInput& input, InputSink& sink);
    // True when the X server's keyboard focus is on no window of ours.
    bool KeyboardLeftUs() const;

    std::unique_ptr<SdlSession> session_;
    std::map<HWND, TopLevel> topLevels_;
    std::vector<CachedCursor> cursors_;
    std::uintptr_t nextCursorKey_ = 1;
    bool cursorHidden_ = false;
    // A window manager runs (or the display is not X11, whose compositors decorate).
    bool managed_ = true;
    double scale_ = 1.0;
    // The buttons the window system was told are down (bits: left, middle, right).
    unsigned buttonsDown_ = 0;
    WakeHandler* wakeHandler_ = nullptr;
};
