#pragma once
// A control on a real (headless) window system for the window-side tests: a popup
// parent at the screen origin, the control at (20, 20) sized 200 x 400 with the
// worked examples' fixed metrics, and items whose windows are children of the
// control. Input is injected at screen points and the virtual clock is advanced.

#include "tests/control/CtrlRecorders.h"

#include "control/PelmoraTabCtrl.h"
#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/Backend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowRecord.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/GdiFunctions.h"

#include "tests/support/PngEncoder.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ctrltest {

// An in-memory screen with a virtual clock: input is handed to the window system as a
// desktop would hand it, at screen points, and time moves only when a test says so.
class VirtualScreen final : public Backend {
public:
    bool DecoratesTopLevels() const override { return false; }
    SIZE ScreenSize() const override { return SIZE{1280, 800}; }
    void CreateTopLevel(HWND, const TopLevelInfo&) override {}
    void DestroyTopLevel(HWND) override {}
    void ShowTopLevel(HWND, bool) override {}
    void MoveTopLevel(HWND, const RECT&) override {}
    void SetTitle(HWND, const std::string&) override {}
    void RaiseTopLevel(HWND) override {}
    void Present(HWND, cairo_surface_t*) override {}
    void SetCursorShape(const CursorShape&) override {}
    POINT CursorPos() const override { return cursor_; }
    void SetCursorPos(POINT p) override { cursor_ = p; }
    void SetMouseCapture(bool) override {}
    std::uint64_t NowMs() const override { return now_; }
    void PollEvents(InputSink&) override {}
    bool WaitForEvents(std::optional<std::uint64_t>, InputSink&) override { return false; }

    void Move(POINT screen) {
        cursor_ = screen;
        WindowSystem::Instance().MouseMoved(screen);
    }
    void Button(MouseButton b, bool down) { WindowSystem::Instance().MouseButtonChanged(b, down, cursor_); }
    void Advance(int ms) { now_ += static_cast<std::uint64_t>(ms); }

private:
    POINT cursor_{};
    std::uint64_t now_ = 1000000;
};

namespace headless {

inline VirtualScreen& Screen() {
    static VirtualScreen screen;
    return screen;
}
inline void Install() { SetBackend(&Screen()); }
// A hidden window that takes the activation before a test's windows go, so that no
// test destroys the active window (the window system mishandles that today).
inline HWND Anchor() {
    static HWND anchor = ::CreateWindowEx(0, AfxRegisterWndClass(0), "anchor", WS_POPUP, -100, -100, 1, 1,
                                          nullptr, nullptr, nullptr, nullptr);
    return anchor;
}
inline void Reset() { MessageLoop::Instance().Reset(); }
inline void Pump() {
    WindowSystem::Instance();
    MessageLoop::Instance().PumpMessages();
}
inline void MoveMouse(POINT screen) { Screen().Move(screen); }
inline void Button(MouseButton b, bool down) { Screen().Button(b, down); }
// Steps a millisecond at a time so that every due tick is delivered.
inline void Advance(int ms) {
    for (int i = 0; i < ms; ++i) {
        Screen().Advance(1);
        Pump();
    }
}

inline cairo_surface_t* SurfaceOf(HWND top) {
    WindowRecord* r = WindowSystem::Instance().Find(top);
    if (!r || !r->surface) return nullptr;
    cairo_surface_flush(r->surface.get());
    return r->surface.get();
}
// A pixel of the screen, read from the top-level window under it (at the origin).
inline COLORREF ScreenPixel(POINT screen) {
    for (HWND top : WindowSystem::Instance().TopLevels()) {
        const WindowRecord* r = WindowSystem::Instance().Find(top);
        cairo_surface_t* s = SurfaceOf(top);
        if (!r || !s || !PtInRect(&r->rect, screen)) continue;
        const int x = screen.x - r->rect.left, y = screen.y - r->rect.top;
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    return CLR_INVALID;
}
inline bool WindowScreenshot(HWND top, const std::string& path) {
    cairo_surface_t* s = SurfaceOf(top);
    if (!s) return false;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<std::uint32_t> argb;
    argb.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                 y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x) argb.push_back(row[x] | 0xFF000000u);
    }
    const std::vector<std::uint8_t> png = EncodeRgbaPng(w, h, argb);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out.good() && !png.empty();
}

} // namespace headless

class CtrlWindowHarness {
public:
    static constexpr RECT kCtrlRect{20, 20, 220, 420};
    static constexpr int kFirstId = 100;

    CWnd parent;
    FixedMetrics metrics;
    RecordingOwner owner;
    PelmoraTabCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;

    // `itemCount` items named "Item 0", "Item 1", ... with window ids 100, 101, ...;
    // the first `stripeCount` visible ones are stripes. Item 0 ends up selected.
    explicit CtrlWindowHarness(int itemCount = 8, int stripeCount = 6) {
        headless::Install();
        parent.CreateEx(0, AfxRegisterWndClass(0), "harness", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        RECT{0, 0, 400, 600}, nullptr, 0);
        ctrl.Create(&parent, WS_VISIBLE, kCtrlRect, 1000);
        ctrl.SetRecalc(&metrics);
        ctrl.SetAbility(&owner);
        ctrl.SetNotify(&owner);
        for (int i = 0; i < itemCount; ++i) {
            auto w = std::make_unique<CWnd>();
            // Item windows erase to white, so the selected one shows in screenshots.
            w->Create(AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "",
                      WS_CHILD, RECT{0, 0, 10, 10}, &ctrl,
                      static_cast<UINT>(kFirstId + i));
            const std::string text = "Item " + std::to_string(i);
            ctrl.AddItem(w->GetSafeHwnd(), text.c_str(), i, i);
            windows.push_back(std::move(w));
        }
        ctrl.SetStripeCount(stripeCount);
        ctrl.Update();
        parent.SetFocus();
        Pump();
        owner.calls.clear();
    }
    ~CtrlWindowHarness() {
        ctrl.SetDraw(nullptr);
        for (auto& w : windows) w->DestroyWindow();
        ctrl.DestroyWindow();
        ::SetActiveWindow(headless::Anchor());
        parent.DestroyWindow();
        headless::Reset();
    }
    CtrlWindowHarness(const CtrlWindowHarness&) = delete;
    CtrlWindowHarness& operator=(const CtrlWindowHarness&) = delete;

    PelmoraTabCtrl::Private& P() { return *ctrl.GetPrivate(); }
    PelmoraTabCtrl::Item* Item(int index) { return ctrl.GetItem(static_cast<unsigned>(index)); }
    std::string SelectedText() { return ctrl.GetSelected() ? ctrl.GetSelected()->text : "-"; }

    POINT ToScreen(POINT client) {
        ctrl.ClientToScreen(&client);
        return client;
    }
    static POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Input at control client points (converted to the screen).
    void MoveTo(POINT client) {
        headless::MoveMouse(ToScreen(client));
        Pump();
    }
    void LeftDown() { Button(MouseButton::Left, true); }
    void LeftUp() { Button(MouseButton::Left, false); }
    void RightDown() { Button(MouseButton::Right, true); }
    void RightUp() { Button(MouseButton::Right, false); }
    void MiddleDown() { Button(MouseButton::Middle, true); }
    void MiddleUp() { Button(MouseButton::Middle, false); }
    void Click(POINT client) {
        MoveTo(client);
        LeftDown();
        LeftUp();
    }
    // Runs due timers over `ms` milliseconds of virtual time.
    void Advance(int ms) {
        headless::Advance(ms);
        Pump();
    }
    void Pump() { headless::Pump(); }

    // The colour of a pixel of the control's client area on the screen.
    COLORREF ClientPixel(POINT client) { return headless::ScreenPixel(ToScreen(client)); }
    bool Screenshot(const std::string& path) { return headless::WindowScreenshot(parent.GetSafeHwnd(), path); }

private:
    void Button(MouseButton b, bool down) {
        headless::Button(b, down);
        Pump();
    }
};

} // namespace ctrltest
