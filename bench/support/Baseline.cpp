/*
 * Times callables with a steady clock and reports medians, so that one disturbed batch does not
 * decide a figure. Measure sizes its batches by trial, while MeasureInterleaved sizes them from a
 * short warm-up and alternates two callables; MeasureClearAndCopy feeds a memory workload to
 * Measure. TimedLoop turns the time between Start and Stop into counters, so both must have run
 * before Report.
 */
#include "bench/support/Baseline.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

namespace Baseline {

double Measure(const std::function<void()>& fn, int minCalls) {
    using Clock = std::chrono::steady_clock;
    // Calibrate the batch size to about a millisecond.
    long calls = std::max(1, minCalls);
    for (;;) {
        const auto t0 = Clock::now();
        for (long i = 0; i < calls; ++i) fn();
        const auto ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        // The cap ends calibration for a callable too cheap to fill a millisecond.
        if (ns >= 1e6 || calls >= (1L << 24)) break;
        // Grows tenfold while far from the target, then doubles to limit overshoot. At 100 ns a
        // call, 16 calls become 160, 1600, 3200, 6400 and 12800, which takes 1.28 ms and stops.
        calls *= ns < 1e5 ? 10 : 2;
    }
    std::array<double, 5> batches{};
    for (double& b : batches) {
        const auto t0 = Clock::now();
        for (long i = 0; i < calls; ++i) fn();
        b = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(calls);
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

Pair MeasureInterleaved(const std::function<void()>& a, const std::function<void()>& b, int rounds, double batchNs) {
    using Clock = std::chrono::steady_clock;
    auto batch = [](const std::function<void()>& fn, long calls) {
        const auto t0 = Clock::now();
        for (long i = 0; i < calls; ++i) fn();
        return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(calls);
    };
    // Warm both up, and size the batches by the slower one.
    const double slower = std::max(batch(a, 20), batch(b, 20));
    // Both callables get the same number of calls. With 2e6 ns and a slower call of 50,000 ns that
    // is 40; at 1 ms it would be 2, so the minimum of 4 applies. The inner max avoids dividing by
    // zero.
    const long calls = std::max(4L, static_cast<long>(batchNs / std::max(1.0, slower)));
    std::vector<double> as, bs;
    for (int r = 0; r < rounds; ++r) {
        as.push_back(batch(a, calls));
        bs.push_back(batch(b, calls));
    }
    // Sorts in place and takes the upper middle for an even count; it reads an element, so rounds
    // must be at least 1.
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return Pair{median(as), median(bs)};
}

double MeasureClearAndCopy(std::size_t bytes) {
    std::vector<unsigned char> back(bytes), front(bytes);
    unsigned char value = 0;
    return Measure([&] {
        // The fill byte changes on every call and wraps after 255, so successive passes write
        // different contents.
        std::memset(back.data(), ++value, bytes);
        std::memcpy(front.data(), back.data(), bytes);
        benchmark::DoNotOptimize(front.data());
        benchmark::ClobberMemory();
    });
}

} // namespace Baseline

double TimedLoop::NsPerIteration() const {
    const double ns = std::chrono::duration<double, std::nano>(stop_ - start_).count();
    // A loop that ran no iterations yields 0 instead of a division by zero.
    return state_.iterations() > 0 ? ns / static_cast<double>(state_.iterations()) : 0.0;
}

void TimedLoop::Report(double baselineNs) {
    const double ns = NsPerIteration();
    state_.counters["ns"] = ns;
    state_.counters["base_ns"] = baselineNs;
    state_.counters["x_base"] = baselineNs > 0 ? ns / baselineNs : 0.0;
}
