// A screen reader's walk of the pane's page tabs on the accessibility bus, without the bus:
// the calls the AT-SPI bridge makes for each child (the child by index, its name, role,
// states, index in its parent and extents), through ATK's own entry points on the bridge's
// objects, with 8 to 10,000 items. What D-Bus and the reader add comes on top.
//
//   BM_ReaderWalk/items/first   first:1 is a reader's first walk (every object made, every
//                               node seen), first:0 a walk again over the objects it made
//
// Baseline: reading each item's text and rectangle from the control, the least a walk of the
// items needs. The goal: the first walk of 10,000 tabs within 50 ms.

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"

#include "platform/atk/AtkEventQueue.h"
#include "platform/atk/AtkObjectRegistry.h"
#include "platform/core/Accessibility.h"

#include <atk/atk.h>

namespace {

// One reader's walk; returns a sum so that nothing is optimised away.
long Walk(AtkObject* pane) {
    long sum = 0;
    const gint n = atk_object_get_n_accessible_children(pane);
    for (gint i = 0; i < n; ++i) {
        AtkObject* child = atk_object_ref_accessible_child(pane, i);
        if (!child) continue;
        const gchar* name = atk_object_get_name(child);
        sum += name ? name[0] : 0;
        sum += atk_object_get_role(child);
        AtkStateSet* states = atk_object_ref_state_set(child);
        sum += atk_state_set_contains_state(states, ATK_STATE_SELECTED);
        g_object_unref(states);
        sum += atk_object_get_index_in_parent(child);
        if (ATK_IS_COMPONENT(child)) {
            gint x = 0, y = 0, w = 0, h = 0;
            atk_component_get_extents(ATK_COMPONENT(child), &x, &y, &w, &h, ATK_XY_SCREEN);
            sum += x + y + w + h;
        }
        g_object_unref(child);
    }
    return sum;
}

void BM_ReaderWalk(benchmark::State& state) {
    BenchPane::Options options;
    options.items = static_cast<int>(state.range(0));
    options.height = 800;
    BenchPane pane(options);
    const bool first = state.range(1) != 0;
    AtkEventQueue events;
    auto start = [&] {
        Accessibility::SetSink(&events);
        AtkObjectRegistry::Instance().Start("bench");
        return AtkObjectRegistry::Instance().For(Accessibility::NodeOf(pane.ctrl.GetSafeHwnd()));
    };
    auto stop = [&] {
        Accessibility::SetSink(nullptr);
        events.Drop();
        AtkObjectRegistry::Instance().Stop();
    };
    AtkObject* object = start();
    benchmark::DoNotOptimize(Walk(object));
    double ns = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            stop();
            object = start();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Walk(object));
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    stop();
    const double base = Baseline::Measure([&] {
        long sum = 0;
        for (int i = 0; i < pane.ctrl.GetItemCount(); ++i) {
            PelmoraTabCtrl::Item* item = pane.ctrl.GetItem(static_cast<unsigned>(i));
            sum += static_cast<long>(pane.ctrl.GetItemText(item).size()) + item->rect.top;
        }
        benchmark::DoNotOptimize(sum);
    });
    const double perWalk = ns / static_cast<double>(state.iterations());
    state.counters["ns"] = perWalk;
    state.counters["base_ns"] = base;
    state.counters["x_base"] = base > 0 ? perWalk / base : 0;
    state.counters["ms"] = perWalk / 1e6;
}

BENCHMARK(BM_ReaderWalk)
    ->ArgsProduct({{8, 1000, 10000}, {1, 0}})
    ->ArgNames({"items", "first"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
