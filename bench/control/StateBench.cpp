// Saving and loading the arrangement with 8 and 10,000 items. The profile write is
// durable (a temporary file flushed to disk, renamed over the old one, the folder
// flushed), so the baseline does exactly that with a text of the same length; the load's
// baseline reads that file back. The ratio is what the control and the profile's text
// handling add on top of the disk. The save's wall time is mostly the disk's flushes, which
// swing with the machine's load; cpu_ns, the process's CPU time per save, is what the
// program itself spends (base_cpu_ns the same for the baseline's write).

#include "bench/support/Baseline.h"
#include "bench/support/BenchPane.h"
#include "bench/support/ScratchFolder.h"

#include "platform/app/CWinApp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <ctime>
#include <unistd.h>

namespace {

double ProcessCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A profile in a scratch folder.
struct TempProfile {
    TempProfile() { app.SetProfilePath((scratch.Path() / "profile.ini").string()); }
    ScratchFolder scratch;
    CWinApp app{"PelmoraBench"};
};

// The value as the profile holds it: two hexadecimal digits a byte, plus its line.
std::string ValueText(int items) {
    return "[PelmoraTabCtrl]\nState=" + std::string(2 * (8 + 6 * static_cast<std::size_t>(items)), 'A') + "\n";
}

bool DurableWrite(const std::filesystem::path& folder, const std::string& text) {
    const std::string temp = (folder / "baseline.tmp").string();
    const std::string target = (folder / "baseline.ini").string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
}

std::size_t ReadBack(const std::filesystem::path& folder, std::string& buffer) {
    const int fd = ::open((folder / "baseline.ini").c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return total;
}

void BM_SaveState(benchmark::State& state) {
    BenchPane::Options o;
    o.items = static_cast<int>(state.range(0));
    BenchPane pane(o);
    TempProfile profile;
    TimedLoop loop(state);
    const double cpu0 = ProcessCpuNs();
    loop.Start();
    for (auto _ : state)
        if (!pane.ctrl.SaveState(&profile.app)) state.SkipWithError("SaveState failed");
    loop.Stop();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpu_ns"] = (ProcessCpuNs() - cpu0) / iterations;
    const std::string text = ValueText(o.items);
    constexpr int writes = 8;
    const double baseCpu0 = ProcessCpuNs();
    for (int i = 0; i < writes; ++i) DurableWrite(profile.scratch.Path(), text);
    state.counters["base_cpu_ns"] = (ProcessCpuNs() - baseCpu0) / writes;
    loop.Report(Baseline::Measure([&] { DurableWrite(profile.scratch.Path(), text); }, 4));
}
BENCHMARK(BM_SaveState)->Arg(8)->Arg(10000);

void BM_LoadState(benchmark::State& state) {
    BenchPane::Options o;
    o.items = static_cast<int>(state.range(0));
    BenchPane pane(o);
    TempProfile profile;
    if (!pane.ctrl.SaveState(&profile.app)) state.SkipWithError("SaveState failed");
    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state)
        if (!pane.ctrl.LoadState(&profile.app)) state.SkipWithError("LoadState failed");
    loop.Stop();
    const std::string text = ValueText(o.items);
    DurableWrite(profile.scratch.Path(), text);
    std::string buffer(64 * 1024, '\0');
    loop.Report(Baseline::Measure([&] { benchmark::DoNotOptimize(ReadBack(profile.scratch.Path(), buffer)); }));
}
BENCHMARK(BM_LoadState)->Arg(8)->Arg(10000);

} // namespace
