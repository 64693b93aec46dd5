// Update lays out the whole control on every option change, size change and drag step.
// Its cost should grow linearly with the items (flat per item) and, once the control has
// settled, allocate nothing. The control's own default metrics are used: they measure the
// three fonts at every layout, the costliest case. Baseline: one pass writing a rectangle
// into every item record, the least any layout of that many items does.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/HeapCounter.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Update(benchmark::State& state) {
    BenchPane::Options o;
    o.items = static_cast<int>(state.range(0));
    BenchPane pane(o);
    pane.ctrl.Update();

    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state) pane.ctrl.Update();
    loop.Stop();

    const std::vector<PelmoraTabCtrl::Item*> items = pane.Items();
    int y = 0;
    loop.Report(Baseline::Measure([&] {
        ++y;
        for (PelmoraTabCtrl::Item* item : items) item->rect = RECT{0, y, 100, y + 30};
        benchmark::ClobberMemory();
    }));

    constexpr int calls = 10;
    long allocations = 0;
    {
        HeapCounter counter;
        for (int i = 0; i < calls; ++i) pane.ctrl.Update();
        allocations = counter.Count();
    }
    state.counters["allocs"] = allocations < 0 ? -1.0 : static_cast<double>(allocations) / calls;
    state.counters["ns_per_item"] = loop.NsPerIteration() / static_cast<double>(o.items);
}
BENCHMARK(BM_Update)->Arg(8)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
