// What the mouse costs between repaints: hit testing, a move over the element already
// hovered (no repaint), and a splitter-drag step that leaves the stripe count as it is
// (no layout, no repaint). Input is injected on the in-memory screen and travels the
// whole way a user's does: the backend, the window system's hit test and cursor query,
// the control's handler. The control wears the demo's style (its metrics and tooltips
// too) and its items' windows are list views, as in the demo. Baseline for the moves: the
// same move delivered to a plain window that does nothing with it, the window system's
// own share.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/DemoPane.h"

#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

namespace {

// A plain top-level window beside the control, for the baseline moves.
class PlainWindow {
public:
    PlainWindow() {
        wnd.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, RECT{1000, 0, 1200, 400},
                     nullptr, 0);
    }
    ~PlainWindow() { wnd.DestroyWindow(); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    // Moves the pointer between two points inside the window.
    double MeasureMoves(HeadlessBackend& screen) {
        bool flip = false;
        return Baseline::Measure([&] {
            flip = !flip;
            screen.MoveMouse(POINT{1100, flip ? 200 : 201});
        });
    }

    CWnd wnd;
};

void BM_HitTest(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    const POINT pt = BenchPane::Center(pane.Item(3)->rect);
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) benchmark::DoNotOptimize(pane.ctrl.HitTest(pt));
    loop.Stop();

    // The bare search: the splitter, the menu button, then the items' rectangles in order.
    const RECT& splitter = pane.ctrl.GetSplitterRect();
    const RECT& menuButton = pane.ctrl.GetMenuButtonRect();
    const std::vector<PelmoraTabCtrl::Item*> items = pane.Items();
    loop.Report(Baseline::Measure([&] {
        const void* found = nullptr;
        if (!PtInRect(&splitter, pt) && !PtInRect(&menuButton, pt))
            for (const PelmoraTabCtrl::Item* item : items)
                if (item->visible && PtInRect(&item->rect, pt)) {
                    found = item;
                    break;
                }
        benchmark::DoNotOptimize(found);
    }));
}
BENCHMARK(BM_HitTest);

void BM_MouseMoveSameElement(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    PlainWindow plain;
    const POINT a = BenchPane::Center(pane.Item(3)->rect);
    const POINT b{a.x + 1, a.y + 1};
    pane.MoveTo(a);
    pane.Pump();
    bool flip = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        flip = !flip;
        pane.MoveTo(flip ? b : a);
    }
    loop.Stop();
    if (pane.ctrl.GetHover() != pane.Item(3) || ::GetUpdateRect(pane.ctrl.GetSafeHwnd(), nullptr, FALSE))
        state.SkipWithError("the move repainted or lost the hover");
    loop.Report(plain.MeasureMoves(*pane.screen));
}
BENCHMARK(BM_MouseMoveSameElement);

void BM_DragStepSameCount(benchmark::State& state) {
    DemoPane demo;
    BenchPane& pane = demo.pane;
    PlainWindow plain;
    const POINT start = BenchPane::Center(pane.ctrl.GetSplitterRect());
    pane.MoveTo(start);
    pane.screen->Press();
    pane.Pump();
    const int stripes = pane.ctrl.GetStripeCount();
    bool flip = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        flip = !flip;
        // Well within half a stripe of the start: the count stays.
        pane.MoveTo(POINT{start.x, start.y + (flip ? 3 : -3)});
    }
    loop.Stop();
    const bool repainted = ::GetUpdateRect(pane.ctrl.GetSafeHwnd(), nullptr, FALSE) != FALSE;
    pane.screen->Release();
    if (pane.ctrl.GetStripeCount() != stripes || repainted)
        state.SkipWithError("the drag step changed the count or repainted");
    loop.Report(plain.MeasureMoves(*pane.screen));
}
BENCHMARK(BM_DragStepSameCount);

} // namespace
