// A full repaint of the control through the window system, as the demonstration shows
// it (eight items, the demo's fonts and image strips, two of the items buttons), in each
// style at two sizes, and a hover change: a move onto another stripe and the one repaint
// it asks for. Baseline: one memset and one memcpy of a buffer of the control's size, the
// physical floor of composing a frame off-screen and copying it out.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/HeapCounter.h"

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

namespace {

template <class Style> BenchPane::Options Styled(Style& style, int width, int height) {
    BenchPane::Options o;
    o.width = width;
    o.height = height;
    o.draw = &style;
    o.recalc = &style;
    o.toolTip = &style;
    return o;
}

double FrameBaseline(int width, int height) {
    return Baseline::MeasureClearAndCopy(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

template <class Style> void BM_FullPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Style style;
    BenchPane pane(Styled(style, width, height));
    // Hover one stripe, so the frame has every look in it: normal, hovered, selected.
    pane.MoveTo(BenchPane::Center(pane.Item(3)->rect));
    pane.Pump();
    const HWND hwnd = pane.ctrl.GetSafeHwnd();

    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        ::InvalidateRect(hwnd, nullptr, FALSE);
        ::UpdateWindow(hwnd);
    }
    loop.Stop();
    loop.Report(FrameBaseline(width, height));

    constexpr int paints = 10;
    HeapCounter counter;
    for (int i = 0; i < paints; ++i) {
        ::InvalidateRect(hwnd, nullptr, FALSE);
        ::UpdateWindow(hwnd);
    }
    state.counters["allocs"] = counter.Count() < 0 ? -1.0 : static_cast<double>(counter.Count()) / paints;
}
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom1)->Args({200, 400})->Args({1200, 900});
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom2)->Args({200, 400})->Args({1200, 900});
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom3)->Args({200, 400})->Args({1200, 900});
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom4)->Args({200, 400})->Args({1200, 900});

// The demo's own style: the pointer goes from one stripe to the next and the control
// repaints once.
void BM_HoverChange(benchmark::State& state) {
    PelmoraTabCtrlCustom2 style;
    BenchPane pane(Styled(style, 200, 400));
    const POINT a = BenchPane::Center(pane.Item(2)->rect);
    const POINT b = BenchPane::Center(pane.Item(3)->rect);
    const HWND hwnd = pane.ctrl.GetSafeHwnd();
    pane.MoveTo(a);
    pane.Pump();
    bool flip = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        flip = !flip;
        pane.MoveTo(flip ? b : a);
        ::UpdateWindow(hwnd);
    }
    loop.Stop();
    if (pane.ctrl.GetHover() != (flip ? pane.Item(3) : pane.Item(2)))
        state.SkipWithError("the hover did not follow the pointer");
    loop.Report(FrameBaseline(200, 400));
}
BENCHMARK(BM_HoverChange);

} // namespace
