// A full repaint of the pane as the demonstration shows it (eight items, the demo's fonts and
// image strips, two of the items buttons, the items' windows list views): the control and the
// selected item's list view with its header are invalidated and repainted together, in each
// style at two sizes. Baseline: one memset and one memcpy of a buffer of the control's whole
// size, the physical floor of composing a frame off-screen and copying it out.
//
// Also: the same repaint in the demo's style with 8 to 10,000 items, all but two of them
// stripes (the windows area gives way, so about a dozen stripes show instead of six; the
// rest lie outside the client area and should cost nothing), and a hover change (a move
// onto the next stripe and the one repaint it asks for) against the floor of the area it
// repaints.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/HeapCounter.h"

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include "platform/core/WindowApi.h"
#include "platform/gfx/KeptDrawingCache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

double FrameBaseline(int width, int height) {
    return Baseline::MeasureClearAndCopy(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

double RectBytes(const RECT& r) { return 4.0 * (r.right - r.left) * (r.bottom - r.top); }

template <class Style> void FullPaint(benchmark::State& state, int width, int height, int items) {
    Style style;
    BenchPane::Options o = BenchPane::Styled(style, width, height);
    o.items = items;
    o.listChildren = true;
    BenchPane pane(o);
    // Hover one stripe, so the frame has every look in it: normal, hovered, selected.
    pane.MoveTo(BenchPane::Center(pane.Item(3)->rect));
    pane.Pump();
    const std::vector<HWND> tree = pane.SelectedWindowTree();
    if (tree.empty()) state.SkipWithError("no selected list view");

    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) pane.RepaintAll(tree);
    loop.Stop();
    loop.Report(FrameBaseline(width, height));

    constexpr int paints = 10;
    HeapCounter counter;
    for (int i = 0; i < paints; ++i) pane.RepaintAll(tree);
    state.counters["allocs"] = counter.Count() < 0 ? -1.0 : static_cast<double>(counter.Count()) / paints;
}

template <class Style> void BM_FullPaint(benchmark::State& state) {
    FullPaint<Style>(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 8);
}
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom1)->Args({200, 400})->Args({1200, 900});
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom2)->Args({200, 400})->Args({1200, 900});
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom3)->Args({200, 400})->Args({1200, 900});
BENCHMARK_TEMPLATE(BM_FullPaint, PelmoraTabCtrlCustom4)->Args({200, 400})->Args({1200, 900});

// The demo's style at 200 x 400 with more and more items. The counter x_8 is the time
// over the same paint's with eight items, the two measured in interleaved rounds.
void BM_FullPaintItems(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    PelmoraTabCtrlCustom2 style;
    BenchPane::Options o = BenchPane::Styled(style);
    o.listChildren = true;
    o.items = items;
    BenchPane many(o);
    o.items = 8;
    BenchPane eight(o);
    for (BenchPane* pane : {&many, &eight}) {
        pane->MoveTo(BenchPane::Center(pane->Item(3)->rect));
        pane->Pump();
    }
    const std::vector<HWND> manyTree = many.SelectedWindowTree(), eightTree = eight.SelectedWindowTree();
    for (auto _ : state) many.RepaintAll(manyTree);
    const Baseline::Pair medians =
        Baseline::MeasureInterleaved([&] { many.RepaintAll(manyTree); }, [&] { eight.RepaintAll(eightTree); });
    state.counters["ns"] = medians.a;
    state.counters["ns_8"] = medians.b;
    state.counters["x_8"] = medians.b > 0 ? medians.a / medians.b : 0.0;
    constexpr int paints = 10;
    HeapCounter counter;
    for (int i = 0; i < paints; ++i) many.RepaintAll(manyTree);
    state.counters["allocs"] = counter.Count() < 0 ? -1.0 : static_cast<double>(counter.Count()) / paints;
}
BENCHMARK(BM_FullPaintItems)->Arg(8)->Arg(100)->Arg(1000)->Arg(10000);

// The full repaint in the demo's style at 200 x 400 on a screen of 1.5 and 2 device pixels per
// point, beside the same at scale 1: the scale is the screen's, so the two panes take turns, five
// rounds of each, and x_1 is the ratio of the medians (per device pixel it is that over the scale
// squared). `kept` counts the labels and pictures copied from kept pixels per repaint.
struct ScaledPane {
    PelmoraTabCtrlCustom2 style;
    BenchPane pane;
    std::vector<HWND> tree;
    static BenchPane::Options Options(PelmoraTabCtrlCustom2& style, double scale, bool mirrored) {
        BenchPane::Options o = BenchPane::Styled(style);
        o.listChildren = true;
        o.scale = scale;
        o.mirrored = mirrored;
        return o;
    }
    explicit ScaledPane(double scale, bool mirrored = false) : pane(Options(style, scale, mirrored)) {
        tree = pane.SelectedWindowTree();
        pane.MoveTo(BenchPane::Center(pane.Item(3)->rect));
        pane.Pump();
    }
    void Repaint() { pane.RepaintAll(tree); }
};

void FullPaintScale(benchmark::State& state, bool mirrored) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    {
        ScaledPane p(scale, mirrored);
        if (p.tree.empty()) state.SkipWithError("no selected list view");
        for (auto _ : state) p.Repaint();
    }
    constexpr int kRounds = 5;
    std::vector<double> scaled, one;
    for (int round = 0; round < kRounds; ++round) {
        for (const double s : {scale, 1.0}) {
            ScaledPane p(s, mirrored);
            (s == 1.0 ? one : scaled).push_back(Baseline::Measure([&] { p.Repaint(); }));
        }
    }
    std::sort(scaled.begin(), scaled.end());
    std::sort(one.begin(), one.end());
    state.counters["ns"] = scaled[kRounds / 2];
    state.counters["ns_1"] = one[kRounds / 2];
    state.counters["x_1"] = one[kRounds / 2] > 0 ? scaled[kRounds / 2] / one[kRounds / 2] : 0.0;

    ScaledPane p(scale, mirrored);
    for (int i = 0; i < 3; ++i) p.Repaint();
    constexpr int paints = 10;
    const std::uint64_t hits = gfx::KeptDrawingCache::Instance().Hits();
    HeapCounter counter;
    for (int i = 0; i < paints; ++i) p.Repaint();
    state.counters["allocs"] = counter.Count() < 0 ? -1.0 : static_cast<double>(counter.Count()) / paints;
    state.counters["kept"] = static_cast<double>(gfx::KeptDrawingCache::Instance().Hits() - hits) / paints;
}
void BM_FullPaintScale(benchmark::State& state) { FullPaintScale(state, false); }
BENCHMARK(BM_FullPaintScale)->Arg(150)->Arg(200);
// The same laid out right to left, beside itself at scale 1 right to left.
void BM_FullPaintScaleMirrored(benchmark::State& state) { FullPaintScale(state, true); }
BENCHMARK(BM_FullPaintScaleMirrored)->Arg(150)->Arg(200);

// The demo's own style: the pointer goes from one stripe to the next and the control
// repaints once. Baseline: memset and memcpy of the two stripes' pixels.
void BM_HoverChange(benchmark::State& state) {
    PelmoraTabCtrlCustom2 style;
    BenchPane::Options o = BenchPane::Styled(style);
    o.listChildren = true;
    BenchPane pane(o);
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
    loop.Report(Baseline::MeasureClearAndCopy(
        static_cast<std::size_t>(RectBytes(pane.Item(2)->rect) + RectBytes(pane.Item(3)->rect))));

    constexpr int moves = 10;
    HeapCounter counter;
    for (int i = 0; i < moves; ++i) {
        flip = !flip;
        pane.MoveTo(flip ? b : a);
        ::UpdateWindow(hwnd);
    }
    state.counters["allocs"] = counter.Count() < 0 ? -1.0 : static_cast<double>(counter.Count()) / moves;
}
BENCHMARK(BM_HoverChange);

} // namespace

namespace {

// The two halves of BM_FullPaint in the demo's style at 200 x 400: the control alone
// (range 0) and the selected list view with its header alone (range 1).
void BM_FullPaintPart(benchmark::State& state) {
    PelmoraTabCtrlCustom2 style;
    BenchPane::Options o = BenchPane::Styled(style);
    o.listChildren = true;
    BenchPane pane(o);
    pane.MoveTo(BenchPane::Center(pane.Item(3)->rect));
    pane.Pump();
    std::vector<HWND> windows = pane.SelectedWindowTree();
    if (state.range(0) == 0) windows = {pane.ctrl.GetSafeHwnd()};
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        for (HWND h : windows) ::InvalidateRect(h, nullptr, TRUE);
        for (HWND h : windows) ::UpdateWindow(h);
    }
    loop.Stop();
    loop.Report(FrameBaseline(200, 400));
}
BENCHMARK(BM_FullPaintPart)->Arg(0)->Arg(1);

} // namespace
