#pragma once
// A control with eight items (five stripes) on a fresh headless screen, counting the
// capture changes it hears of, with a second top-level window to take the capture or
// the focus away. For the fault and re-entrancy tables.

#include "tests/control/CtrlRecorders.h"

#include "control/PelmoraTabCtrl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"

#include <memory>
#include <string>
#include <vector>

namespace ctrltest {

class CountingCtrl : public PelmoraTabCtrl {
public:
    int captureChanges = 0;

protected:
    void OnCaptureChanged(CWnd* wnd) override {
        ++captureChanges;
        PelmoraTabCtrl::OnCaptureChanged(wnd);
    }
};

// Eight items, five of them stripes, on a fresh headless screen.
struct Pane {
    std::unique_ptr<HeadlessBackend> screen = [] {
        MessageLoop::Instance().Reset();
        auto s = std::make_unique<HeadlessBackend>();
        SetBackend(s.get());
        return s;
    }();
    CWnd parent;
    CWnd other;
    FixedMetrics metrics;
    RecordingOwner owner;
    CountingCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;

    Pane() {
        const LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
        parent.CreateEx(0, cls, "pane", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 600}, nullptr, 0);
        other.CreateEx(0, cls, "other", WS_POPUP | WS_VISIBLE, RECT{500, 0, 600, 100}, nullptr, 0);
        ctrl.Create(&parent, WS_VISIBLE, RECT{20, 20, 220, 420}, 1000);
        ctrl.SetRecalc(&metrics);
        ctrl.SetAbility(&owner);
        ctrl.SetNotify(&owner);
        for (int i = 0; i < 8; ++i) {
            auto w = std::make_unique<CWnd>();
            w->Create(cls, "", WS_CHILD, RECT{0, 0, 10, 10}, &ctrl, static_cast<UINT>(100 + i));
            ctrl.AddItem(w->GetSafeHwnd(), ("Item " + std::to_string(i)).c_str(), i, i);
            windows.push_back(std::move(w));
        }
        ctrl.SetStripeCount(5);
        ctrl.Update();
        screen->Pump();
        owner.calls.clear();
    }
    ~Pane() {
        screen->SetIdleHandler(nullptr);
        for (auto& w : windows) w->DestroyWindow();
        if (::IsWindow(ctrl.GetSafeHwnd())) ctrl.DestroyWindow();
        other.DestroyWindow();
        parent.DestroyWindow();
        screen.reset();
        MessageLoop::Instance().Reset();
    }
    void MoveTo(POINT client) {
        ::ClientToScreen(ctrl.GetSafeHwnd(), &client);
        screen->MoveMouse(client);
    }
};

inline POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

} // namespace ctrltest
