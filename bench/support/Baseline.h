#pragma once
// Figures next to a baseline measured in the same run: on a loaded machine absolute times
// drift, the ratio between two things measured moments apart much less.
//
//   Timed loop(state);
//   for (auto _ : state) loop.Step(...);   // or: for (auto _ : state) { ... }
//   loop.Report(Baseline::Measure([&] { ... }));
//
// adds the counters base_ns (the baseline's time per call), ns (this figure's) and
// x_base (their ratio) to the benchmark's line.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace Baseline {

// Nanoseconds per call of `fn`: the median of five batches, each long enough (about a
// millisecond, at least `minCalls` calls) for the clock's resolution not to matter.
double Measure(const std::function<void()>& fn, int minCalls = 16);

// Nanoseconds per call of `a` and of `b`, each the median of `rounds` batches taken in turn
// (a batch of `a`, one of `b`, again), so that a changing load falls on both alike. A batch
// lasts about `batchNs` of the slower one.
struct Pair {
    double a = 0;
    double b = 0;
};
Pair MeasureInterleaved(const std::function<void()>& a, const std::function<void()>& b, int rounds = 15,
                        double batchNs = 2e6);

// The memset plus memcpy of a buffer of `bytes`: the least any full repaint of that many
// pixels costs (clear the off-screen buffer, copy it to the window).
double MeasureClearAndCopy(std::size_t bytes);

} // namespace Baseline

// Wall time of a benchmark's loop, measured outside the library so that the ratio can be
// reported on the same line.
class TimedLoop {
public:
    explicit TimedLoop(benchmark::State& state) : state_(state) {}
    // Call right before and right after the `for (auto _ : state)` loop.
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() { stop_ = std::chrono::steady_clock::now(); }
    double NsPerIteration() const;
    // Sets ns, base_ns and x_base.
    void Report(double baselineNs);

private:
    benchmark::State& state_;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point stop_{};
};
