// Creating many visible child windows, as a control with many items makes their windows:
// 1,000 and 10,000 children of one parent, alternately, fifteen times each; x_1000 is the
// larger over the smaller (10 means linear). The creation is timed, and apart from it
// the first paint that follows (paint_x_1000 the same ratio for it).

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

// Each CreateNs call builds a parent and its children, takes three clock readings around the
// creation and the message pump that follows, and returns the two spans in nanoseconds as a Times.
// BM_CreateVisibleChildren collects these per size and reduces them to medians and ratios in the
// counters. The benchmark's own time per iteration covers both sizes along with parent setup and
// teardown, so only the counters separate them.
struct Times {
    double create = 0;
    double paint = 0;
};

Times CreateNs(int children) {
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "create", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    RECT{0, 0, 400, 400}, nullptr, 0);
    // Drains the parent's own pending messages first, so that they don't count towards the
    // children's paint time.
    MessageLoop::Instance().PumpMessages();
    std::vector<std::unique_ptr<CWnd>> windows;
    windows.reserve(static_cast<std::size_t>(children));
    const LPCSTR cls = AfxRegisterWndClass(0);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < children; ++i) {
        auto w = std::make_unique<CWnd>();
        // Cells of 10 by 10 fill the 400 by 400 parent, 40 to a row, and start over after 1,600:
        // child 1,643 lands at x 30, y 10, on top of child 43.
        w->Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{i % 40 * 10, i / 40 % 40 * 10, i % 40 * 10 + 10, i / 40 % 40 * 10 + 10},
                  &parent, static_cast<UINT>(100 + i));
        windows.push_back(std::move(w));
    }
    const auto t1 = std::chrono::steady_clock::now();
    MessageLoop::Instance().PumpMessages();
    const auto t2 = std::chrono::steady_clock::now();
    parent.DestroyWindow();
    return Times{std::chrono::duration<double, std::nano>(t1 - t0).count(),
                 std::chrono::duration<double, std::nano>(t2 - t1).count()};
}

void BM_CreateVisibleChildren(benchmark::State& state) {
    MessageLoop::Instance().Reset();
    HeadlessBackend screen(SIZE{800, 800});
    SetBackend(&screen);
    std::vector<double> small, large, smallPaint, largePaint;
    for (auto _ : state) {
        const Times s = CreateNs(1000);
        const Times l = CreateNs(10000);
        small.push_back(s.create);
        large.push_back(l.create);
        smallPaint.push_back(s.paint);
        largePaint.push_back(l.paint);
    }
    // The backend is a local object, so it is unset before it goes out of scope.
    SetBackend(nullptr);
    MessageLoop::Instance().Reset();
    auto median = [](std::vector<double>& v) {
        // Sorts in place; with 15 samples the median is the one at index 7.
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double s = median(small), l = median(large);
    state.counters["ns_1000"] = s;
    state.counters["ns_10000"] = l;
    state.counters["x_1000"] = s > 0 ? l / s : 0.0;
    const double sp = median(smallPaint), lp = median(largePaint);
    state.counters["paint_ns_1000"] = sp;
    state.counters["paint_ns_10000"] = lp;
    state.counters["paint_x_1000"] = sp > 0 ? lp / sp : 0.0;
}
BENCHMARK(BM_CreateVisibleChildren)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
