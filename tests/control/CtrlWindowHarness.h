#pragma once
// A control on a real (headless) window system for the window-side tests: a popup
// parent at the screen origin, the control at (20, 20) sized 200 x 400 with fixed
// metrics (FixedMetrics), and items whose windows are children of the control. Input is
// injected at screen points and the virtual clock is advanced.

#include "tests/control/CtrlRecorders.h"

#include "control/PelmoraTabCtrl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/SysColors.h"

#include <memory>
#include <string>
#include <vector>

namespace ctrltest {

class CtrlWindowHarness {
public:
    static constexpr RECT kCtrlRect{20, 20, 220, 420};
    static constexpr int kFirstId = 100;

    // A fresh headless screen per harness: no test sees another's windows or timers.
    std::unique_ptr<HeadlessBackend> screen = InstallScreen();
    CWnd parent;
    FixedMetrics metrics;
    RecordingOwner owner;
    PelmoraTabCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;

    // `itemCount` items named "Item 0", "Item 1", ... with window ids 100, 101, ...;
    // the first `stripeCount` visible ones are stripes. Item 0 ends up selected.
    explicit CtrlWindowHarness(int itemCount = 8, int stripeCount = 6) {
        parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "harness", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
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
        // Closed from inside its own message, the way a user closes it.
        parent.SendMessage(WM_CLOSE);
        screen.reset();
        MessageLoop::Instance().Reset();
    }
    CtrlWindowHarness(const CtrlWindowHarness&) = delete;
    CtrlWindowHarness& operator=(const CtrlWindowHarness&) = delete;

    PelmoraTabCtrl::Item* Item(int index) { return ctrl.GetItem(static_cast<unsigned>(index)); }
    std::string SelectedText() { return ctrl.GetSelected() ? ctrl.GetSelected()->text : "-"; }

    POINT ToScreen(POINT client) {
        ctrl.ClientToScreen(&client);
        return client;
    }
    static POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Input at control client points (converted to the screen).
    void MoveTo(POINT client) { screen->MoveMouse(ToScreen(client)); }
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
    void Advance(int ms) { screen->Advance(static_cast<std::uint64_t>(ms)); }
    void Pump() { screen->Pump(); }

    // The colour of a pixel of the control's client area on the screen.
    COLORREF ClientPixel(POINT client) {
        Pump();
        return screen->Pixel(ctrl.GetSafeHwnd(), client);
    }
    bool Screenshot(const std::string& path) {
        Pump();
        return screen->SaveWindowScreenshot(parent.GetSafeHwnd(), path);
    }

private:
    static std::unique_ptr<HeadlessBackend> InstallScreen() {
        MessageLoop::Instance().Reset();
        auto s = std::make_unique<HeadlessBackend>();
        SetBackend(s.get());
        return s;
    }
    void Button(MouseButton b, bool down) {
        if (down)
            screen->Press(b);
        else
            screen->Release(b);
    }
};

} // namespace ctrltest
