// The per-user profile at its size limit: a start (reading the arrangement) and a close
// (saving it) of a program whose profile is a file of 16 MB, the most it accepts. Three
// shapes of such a file: blank lines only (the worst for a reader that keeps a record per line;
// the first save adds the arrangement at the end), entries only, and one long comment
// line, both with the arrangement at the end. Time per start-and-close against the durable write of
// a text as long; peak memory (`peak_MB`) measured in a fresh process that does one
// start and one close, as its rise over where that process started.
//
// Targets: under 0.5 s and under 100 MB each.

#include "bench/support/Baseline.h"
#include "bench/support/ScratchFolder.h"

#include "platform/app/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum Shape { BlankLines, Entries, OneLine };

std::string LargeText(Shape shape) {
    // The arrangement as the demo saves it, the rest filled up to just under the limit.
    std::string state = "[PelmoraTabCtrl]\nState=";
    state.append(112, 'A').append("\n");
    const std::size_t fill = ProfileStore::kMaxFileBytes - state.size() - 64;
    std::string text;
    text.reserve(ProfileStore::kMaxFileBytes);
    switch (shape) {
    case BlankLines: text.assign(fill, '\n'); return text;  // room left for the arrangement
    case Entries:
        text = "[Other]\n";
        for (int i = 0; text.size() + 16 < fill; ++i) text.append("k").append(std::to_string(i)).append("=v\n");
        break;
    case OneLine: text.append("; ").append(fill - 3, 'x').append("\n"); break;
    }
    return text.append(state);
}

void WriteFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, text.data(), text.size());
    ::fsync(fd);
    ::close(fd);
}

const std::vector<std::uint8_t> kValue(56, 0x42);

// What a program does with its profile in one run: read the arrangement, save it.
bool StartAndClose(ProfileStore& store) {
    const auto read = store.GetBinary("PelmoraTabCtrl", "State");
    benchmark::DoNotOptimize(read);
    return store.WriteBinary("PelmoraTabCtrl", "State", kValue.data(), kValue.size());
}

long StatusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}

// How far the resident memory of a child process rises above where it started while it
// runs `work`, in kB. The child inherits its parent's peak and free heap, so it gives
// the free memory back, fixes where large blocks come from (fresh pages, as in a new
// process) and resets its peak first.
long ChildPeakKb(const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        ::malloc_trim(0);
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long start = StatusKb("VmRSS:");
        work();
        const long rise = StatusKb("VmHWM:") - start;
        (void)!::write(fds[1], &rise, sizeof rise);
        ::_exit(0);
    }
    ::close(fds[1]);
    long rise = -1;
    if (pid < 0 || ::read(fds[0], &rise, sizeof rise) != sizeof rise) rise = -1;
    ::close(fds[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return rise;
}

void BM_LargeProfile(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    ScratchFolder scratch;
    const std::string path = (scratch.Path() / "profile.ini").string();
    const std::string text = LargeText(shape);
    WriteFile(path, text);
    // The first start and close, in a process of its own for its memory.
    const long rise = ChildPeakKb([&] {
        ProfileStore fresh(path);
        StartAndClose(fresh);
    });
    state.counters["peak_MB"] = static_cast<double>(rise) / 1024.0;
    WriteFile(path, text);
    ProfileStore store(path);

    TimedLoop loop(state);
    loop.Start();
    for (auto _ : state)
        if (!StartAndClose(store)) state.SkipWithError("the save failed");
    loop.Stop();

    state.counters["file_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    const std::string copy = (scratch.Path() / "baseline").string();
    loop.Report(Baseline::Measure([&] { WriteFile(copy, text); }, 1));
}
BENCHMARK(BM_LargeProfile)->ArgName("shape")->Arg(BlankLines)->Arg(Entries)->Arg(OneLine)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
