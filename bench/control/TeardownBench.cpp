// Tearing down a window with many visible children, as the owner's window goes away with
// a control of many items: the parent is destroyed with 1,000 and with 10,000 visible
// child windows, alternately, and the counter x_1000 is the larger over the smaller
// (10 means linear). Only the destruction is timed.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

double TeardownNs(int children) {
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "teardown", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    RECT{0, 0, 400, 400}, nullptr, 0);
    std::vector<std::unique_ptr<CWnd>> windows;
    windows.reserve(static_cast<std::size_t>(children));
    const LPCSTR cls = AfxRegisterWndClass(0);
    for (int i = 0; i < children; ++i) {
        auto w = std::make_unique<CWnd>();
        w->Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{i % 40 * 10, i / 40 % 40 * 10, i % 40 * 10 + 10, i / 40 % 40 * 10 + 10},
                  &parent, static_cast<UINT>(100 + i));
        windows.push_back(std::move(w));
    }
    const auto t0 = std::chrono::steady_clock::now();
    parent.DestroyWindow();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TeardownVisibleChildren(benchmark::State& state) {
    MessageLoop::Instance().Reset();
    HeadlessBackend screen(SIZE{800, 800});
    SetBackend(&screen);
    std::vector<double> small, large;
    for (auto _ : state) {
        small.push_back(TeardownNs(1000));
        large.push_back(TeardownNs(10000));
    }
    SetBackend(nullptr);
    MessageLoop::Instance().Reset();
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double s = median(small), l = median(large);
    state.counters["ns_1000"] = s;
    state.counters["ns_10000"] = l;
    state.counters["x_1000"] = s > 0 ? l / s : 0.0;
}
BENCHMARK(BM_TeardownVisibleChildren)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
