// A reorder drag's pointer moves on the demo's pane, each with the repaint it causes: the
// picture following the pointer within one place (its old and new places repaint), and the
// pointer crossing into the next place (the mark's old and new places too). With 8 and with
// 10,000 items: the place under the pointer is a search over the places in order and the
// paint walks only the places in the repainted area, so the figure stays flat. Baseline:
// memset plus memcpy of the repainted pixels (two stripes' worth).

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/DemoPane.h"

#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReorderDragMove(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const bool crossing = state.range(1) != 0;
    DemoPane demo(items);
    BenchPane& pane = demo.pane;
    pane.ctrl.SetReorder(true);
    pane.ctrl.Update();
    pane.Pump();
    // The last stripes, just above the buttons: with 10,000 items the first ones lie far
    // outside the client area.
    const RECT first = pane.Item(items - 3)->rect;
    const RECT next = pane.Item(items - 4)->rect;
    const POINT press = BenchPane::Center(first);
    pane.MoveTo(press);
    pane.screen->Press();
    pane.MoveTo(POINT{press.x, press.y + 6});
    pane.Pump();
    if (!pane.ctrl.IsDraggingItem()) {
        state.SkipWithError("the drag did not start");
        return;
    }
    const POINT a{press.x, press.y + 2};
    const POINT b = crossing ? BenchPane::Center(next) : POINT{press.x + 1, press.y + 3};
    bool flip = false;
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) {
        flip = !flip;
        pane.MoveTo(flip ? b : a);
        pane.Pump();
    }
    loop.Stop();
    const bool dragging = pane.ctrl.IsDraggingItem();
    pane.screen->Key(VK_ESCAPE);
    pane.screen->Release();
    pane.Pump();
    if (!dragging) state.SkipWithError("the drag ended on the way");
    const std::size_t bytes = 2u * static_cast<std::size_t>(first.right - first.left) *
                              static_cast<std::size_t>(first.bottom - first.top) * 4u;
    loop.Report(Baseline::MeasureClearAndCopy(bytes));
}
BENCHMARK(BM_ReorderDragMove)->ArgNames({"items", "crossing"})->ArgsProduct({{8, 10000}, {0, 1}});

} // namespace
