// The layout runs on every size change and every splitter-drag step. On the pane as the
// demo shows it (style, metrics, tooltips, list views as the items' windows):
//   UnchangedUpdate  an Update that changes nothing (layout and the repaint it asks for)
//   ResizeStep       the control one pixel taller or shorter: the size handling's layout and
//                    the repaint of the control and of the selected list view
//   DragStep         a splitter drag by one stripe's pitch, so that one item moves between
//                    the stripes and the bar: the drag step, its layout and its repaint
// Baseline: memset and memcpy of the control's pixels, the floor of any repaint of it.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/DemoPane.h"


#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

double Floor() { return Baseline::MeasureClearAndCopy(200 * 400 * 4); }

void UnchangedUpdate(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    const HWND hwnd = pane.ctrl.GetSafeHwnd();
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        pane.ctrl.Update();
        ::UpdateWindow(hwnd);
    }
    loop.Stop();
    loop.Report(Floor());
}
BENCHMARK(UnchangedUpdate);

void ResizeStep(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    const std::vector<HWND> tree = pane.SelectedWindowTree();
    int height = 400;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        height = height == 400 ? 401 : 400;
        pane.ctrl.MoveWindow(20, 20, 200, height, TRUE); // lays out through the size handling
        ::UpdateWindow(pane.ctrl.GetSafeHwnd());
        for (HWND h : tree) ::UpdateWindow(h);
    }
    loop.Stop();
    if (::GetUpdateRect(pane.ctrl.GetSafeHwnd(), nullptr, FALSE)) state.SkipWithError("a repaint was left over");
    loop.Report(Floor());
}
BENCHMARK(ResizeStep);

void DragStep(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    const HWND hwnd = pane.ctrl.GetSafeHwnd();
    const POINT start = BenchPane::Center(pane.ctrl.GetSplitterRect());
    const int pitch = pane.Item(0)->rect.bottom - pane.Item(0)->rect.top;
    pane.MoveTo(start);
    pane.screen->Press();
    pane.Pump();
    const int stripes = pane.ctrl.GetStripeCount();
    bool flip = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        flip = !flip;
        // One pitch down hands the last stripe to the bar; back to the start takes it back.
        pane.MoveTo(POINT{start.x, start.y + (flip ? pitch : 0)});
        ::UpdateWindow(hwnd);
    }
    loop.Stop();
    const int after = pane.ctrl.GetStripeCount();
    pane.screen->Release();
    pane.Pump();
    if (after != (flip ? stripes - 1 : stripes)) state.SkipWithError("the drag did not move an item");
    loop.Report(Floor());
}
BENCHMARK(DragStep);

} // namespace
