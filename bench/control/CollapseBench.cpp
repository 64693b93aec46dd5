// The collapsible pane on the demo's pane: a collapse and an expand, each with its one layout
// and repaint (the owner resizes the pane as the demo does); opening the flyout with the
// selected list view in it, painted (and closing it again, untimed); a hover move between two
// buttons of the bar with its repaint. Baseline: memset plus memcpy of the pixels each step
// must produce at least (the whole pane; the flyout's list; two bar buttons).

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/DemoPane.h"

#include "control/PelmoraTabCtrlCollapseNotify.h"

#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

namespace {

// Gives the pane the width it asks for, keeping its left edge.
struct Resizer : PelmoraTabCtrl::Notify, PelmoraTabCtrlCollapseNotify {
    void OnCollapsedChanged(PelmoraTabCtrl* ctrl, bool, int width) override {
        RECT r{};
        ::GetWindowRect(ctrl->GetSafeHwnd(), &r);
        ctrl->MoveWindow(0, 0, width, r.bottom - r.top, TRUE);
    }
};

void Collapsible(BenchPane& pane, Resizer& resizer) {
    pane.ctrl.SetNotify(&resizer);
    pane.ctrl.SetCollapsible(true);
    pane.ctrl.Update();
    pane.Pump();
}

void BM_CollapseExpand(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    Resizer resizer;
    Collapsible(pane, resizer);
    bool collapsed = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        collapsed = !collapsed;
        pane.ctrl.SetCollapsed(collapsed);
        pane.Pump();
    }
    loop.Stop();
    loop.Report(Baseline::MeasureClearAndCopy(200u * 400u * 4u));
}
BENCHMARK(BM_CollapseExpand);

void BM_FlyoutOpen(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    Resizer resizer;
    Collapsible(pane, resizer);
    pane.ctrl.SetCollapsed(true);
    pane.Pump();
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        pane.ctrl.OpenFlyout();
        pane.Pump();
        state.PauseTiming();
        if (!pane.ctrl.IsFlyoutOpen()) state.SkipWithError("the flyout did not open");
        pane.ctrl.CloseFlyout();
        pane.Pump();
        state.ResumeTiming();
    }
    loop.Stop();
    loop.Report(Baseline::MeasureClearAndCopy(200u * 400u * 4u));
}
BENCHMARK(BM_FlyoutOpen)->Unit(benchmark::kMicrosecond);

void BM_BarHover(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    Resizer resizer;
    Collapsible(pane, resizer);
    pane.ctrl.SetCollapsed(true);
    pane.Pump();
    const RECT a = pane.Item(2)->rect;
    const RECT b = pane.Item(3)->rect;
    bool flip = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        flip = !flip;
        pane.MoveTo(BenchPane::Center(flip ? a : b));
        pane.Pump();
    }
    loop.Stop();
    const std::size_t bytes = 2u * static_cast<std::size_t>(a.right - a.left) *
                              static_cast<std::size_t>(a.bottom - a.top) * 4u;
    loop.Report(Baseline::MeasureClearAndCopy(bytes));
}
BENCHMARK(BM_BarHover);

} // namespace
