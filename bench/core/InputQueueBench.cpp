// Typing a long text at once, as a script's `type` step does: every character is queued
// before the loop takes the first, then the loop delivers them all to the focused window.
// 10,000 and 100,000 characters alternately, fifteen times each; x_10000 is the larger
// over the smaller (10 means linear). Queueing and delivery are timed together.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

std::size_t g_received = 0;

LRESULT CountChars(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        ++g_received;
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

double TypeNs(HWND target, std::size_t characters) {
    g_received = 0;
    const auto t0 = std::chrono::steady_clock::now();
    WindowSystem& ws = WindowSystem::Instance();
    for (std::size_t i = 0; i < characters; ++i)
        ws.CharTyped(U'a' + static_cast<char32_t>(i % 26));
    MessageLoop::Instance().PumpMessages();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (g_received != characters || ::GetFocus() != target)
        return -1; // not every character arrived: no figure
    return ns;
}

void BM_TypeCharacters(benchmark::State& state) {
    MessageLoop::Instance().Reset();
    HeadlessBackend screen(SIZE{800, 600});
    SetBackend(&screen);
    WNDCLASS wc{};
    wc.lpfnWndProc = CountChars;
    wc.lpszClassName = "TypeTarget";
    ::RegisterClass(&wc);
    const HWND target = ::CreateWindowEx(0, "TypeTarget", "type", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                         nullptr, nullptr, nullptr, nullptr);
    ::SetFocus(target);
    MessageLoop::Instance().PumpMessages();
    std::vector<double> small, large;
    for (auto _ : state) {
        small.push_back(TypeNs(target, 10'000));
        large.push_back(TypeNs(target, 100'000));
    }
    ::DestroyWindow(target);
    ::UnregisterClass("TypeTarget", nullptr);
    SetBackend(nullptr);
    MessageLoop::Instance().Reset();
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double s = median(small), l = median(large);
    if (s < 0 || l < 0 || *std::min_element(small.begin(), small.end()) < 0 ||
        *std::min_element(large.begin(), large.end()) < 0) {
        state.SkipWithError("characters were lost");
        return;
    }
    state.counters["ns_10000"] = s;
    state.counters["ns_100000"] = l;
    state.counters["x_10000"] = s > 0 ? l / s : 0.0;
}
BENCHMARK(BM_TypeCharacters)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
