/*
 * Holds the one installed backend pointer and falls back to a do-nothing backend while it is null,
 * so GetBackend can return a reference at any time. SetBackend swaps the pointer and then tells
 * the window system which backend was in use before.
 */
#include "platform/core/Backend.h"

#include "platform/core/WindowSystem.h"

#include <chrono>

namespace {

// Shows nothing and never delivers input; the clock is the real one.
class NullBackend final : public Backend {
public:
    bool DecoratesTopLevels() const override { return false; }
    SIZE ScreenSize() const override { return SIZE{1280, 800}; }
    double Scale() const override { return 1.0; }
    void CreateTopLevel(HWND, const TopLevelInfo&) override {}
    void DestroyTopLevel(HWND) override {}
    void ShowTopLevel(HWND, bool) override {}
    void MoveTopLevel(HWND, const RECT&) override {}
    void SetTitle(HWND, const std::string&) override {}
    void RaiseTopLevel(HWND) override {}
    void ActivateTopLevel(HWND) override {}
    void Present(HWND, cairo_surface_t*) override {}
    void SetCursorShape(const CursorShape&) override {}
    POINT CursorPos() const override { return cursor_; }
    // Only remembered, so that CursorPos gives back the last point set; it starts at 0, 0.
    void SetCursorPos(POINT p) override { cursor_ = p; }
    void SetMouseCapture(bool) override {}
    std::uint64_t NowMs() const override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void PollEvents(InputSink&) override {}
    bool WaitForEvents(std::optional<std::uint64_t>, InputSink&) override { return false; }

private:
    POINT cursor_{};
};

Backend*& Installed() {
    static Backend* backend = nullptr;
    return backend;
}

} // namespace

void SetBackend(Backend* backend) {
    if (Installed() == backend)
        return;
    // Must be read before the swap, because GetBackend follows the same pointer. With none
    // installed it is the null backend, so BackendChanged gets a real object even the first time.
    Backend* previous = &GetBackend();
    Installed() = backend;
    WindowSystem::Instance().BackendChanged(previous);
}

Backend& GetBackend() {
    static NullBackend null;
    Backend* b = Installed();
    return b ? *b : null;
}
