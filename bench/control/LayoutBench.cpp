// The layout runs on every size change and every splitter-drag step: these measure an
// unchanged Update, a resize and a drag step on a control with eight items.

#include "control/PelmoraTabCtrl.h"

#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Pane {
public:
    explicit Pane(int items) {
        const LPCSTR cls = AfxRegisterWndClass(0);
        parent.CreateEx(0, cls, "bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 600}, nullptr, 0);
        ctrl.Create(&parent, WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 400}, 1000);
        for (int i = 0; i < items; ++i) {
            auto w = std::make_unique<CWnd>();
            w->Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &ctrl, 100 + i);
            ctrl.AddItem(w->GetSafeHwnd(), "Item text", i % 7, i % 7);
            windows.push_back(std::move(w));
        }
        ctrl.SetStripeCount(items - 2);
        ctrl.Update();
    }

    CWnd parent;
    PelmoraTabCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;
};

void UnchangedUpdate(benchmark::State& state) {
    Pane pane(8);
    for (auto _ : state) pane.ctrl.Update();
}
BENCHMARK(UnchangedUpdate);

void ResizeStep(benchmark::State& state) {
    Pane pane(8);
    int height = 400;
    for (auto _ : state) {
        height = height == 400 ? 401 : 400;
        pane.ctrl.MoveWindow(0, 0, 200, height, TRUE); // lays out through the size handling
        benchmark::DoNotOptimize(pane.ctrl.GetWindowsRect());
    }
}
BENCHMARK(ResizeStep);

void DragStep(benchmark::State& state) {
    Pane pane(8);
    int stripes = 6;
    for (auto _ : state) {
        stripes = stripes == 6 ? 5 : 6;
        pane.ctrl.SetStripeCount(stripes);
        pane.ctrl.Update();
    }
}
BENCHMARK(DragStep);

} // namespace
