// The demonstration program as a user starts it: a fresh process each time.
//
// StartUp: headless, from exec to exit with a script that closes the dialog at its first
// tick, which comes only after the first frame is painted; so it is start-up, first frame
// and shut-down together, an upper bound of the start-up. Peak resident memory of that
// run. Baseline: the same program printing its version (process start, loading and
// linking the libraries, no window).
//
// IdleCpu: the program on a private X display (Xvfb) with nothing happening, CPU time
// over five seconds; it should sleep in its loop. Baseline: the X server's own CPU time
// over the same seconds. Skipped when Xvfb is not installed.
//
// StartUpSharedBesideStatic: the same start-up of the program as installed, on the shared
// library, beside the same program linked to the static archives (the baseline), in turns.
//
// StartUpOnTheBus and IdleCpuOnTheBus: the same on a private X display with a private
// session bus, so that the accessibility bridge starts (the bus answers): exec to exit of a
// script that closes the dialog, with the bridge beside the same run with NO_AT_BRIDGE=1
// (the baseline); and the idle CPU with the bridge up after a reader walked the tree once.
// Skipped when Xvfb or dbus-daemon is not installed.

#include "bench/support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* DemoPath() { return PELMORA_DEMO_PATH; }
const char* StaticDemoPath() { return PELMORA_DEMO_STATIC_PATH; }

// Starts `argv` with `extraEnv` added to the environment, output to /dev/null; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
            int stdoutFd = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

struct RunResult {
    bool ok = false;
    double ms = 0;
    long peakKb = 0;
};

RunResult RunToExit(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    RunResult r;
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(argv, env);
    if (pid < 0) return r;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.peakKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Each iteration times `run` (the figure) and `base` (its baseline) once; the counters are
// their mean times, the ratio and the peak resident memories.
template <class Run, class Base>
void TimePaired(benchmark::State& state, Run run, Base base, const char* failure) {
    double totalMs = 0, baseMs = 0;
    long peakKb = 0, basePeakKb = 0;
    for (auto _ : state) {
        const RunResult r = run();
        const RunResult b = base();
        if (!r.ok || !b.ok) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(r.ms / 1000.0);
        totalMs += r.ms;
        baseMs += b.ms;
        peakKb = std::max(peakKb, r.peakKb);
        basePeakKb = std::max(basePeakKb, b.peakKb);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["ms"] = totalMs / n;
        state.counters["base_ms"] = baseMs / n;
        state.counters["x_base"] = baseMs > 0 ? totalMs / baseMs : 0;
        state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
        state.counters["base_peak_MB"] = static_cast<double>(basePeakKb) / 1024.0;
    }
}

// A script of one step that closes the dialog, in `folder`; its path.
std::string CloseScript(const ScratchFolder& folder) {
    const std::string script = (folder.Path() / "close.txt").string();
    std::ofstream(script) << "close\n";
    return script;
}

void BM_DemoStartUp(benchmark::State& state) {
    ScratchFolder folder;
    const std::string script = CloseScript(folder);
    const std::vector<std::string> demo{DemoPath(), "--headless", "--profile", folder.Path().string(), "--script", script};
    const std::vector<std::string> version{DemoPath(), "--version"};

    TimePaired(state, [&] { return RunToExit(demo); }, [&] { return RunToExit(version); },
               "the demo did not start and end cleanly");
}
BENCHMARK(BM_DemoStartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_DemoStartUpSharedBesideStatic(benchmark::State& state) {
    ScratchFolder folder;
    const std::string script = CloseScript(folder);
    auto startUp = [&](const char* program) {
        return std::vector<std::string>{program, "--headless", "--profile", folder.Path().string(), "--script", script};
    };
    const std::vector<std::string> shared = startUp(DemoPath());
    const std::vector<std::string> linkedStatic = startUp(StaticDemoPath());

    TimePaired(state, [&] { return RunToExit(shared); }, [&] { return RunToExit(linkedStatic); },
               "a demo did not start and end cleanly");
}
BENCHMARK(BM_DemoStartUpSharedBesideStatic)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// User plus system CPU time of a process in seconds, from /proc; negative when gone.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return -1;
    // Fields after the command name (which may hold spaces) start behind its ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) {
            stime = std::stoul(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

// A private X server; its display number comes back through a pipe (-displayfd).
struct Xvfb {
    pid_t pid = -1;
    std::string display;

    bool Start() {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp"},
                    {}, -1);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (pid < 0 || number.empty()) return false;
        display = ":" + number;
        return true;
    }
    ~Xvfb() { Stop(pid); }
};

// A private session bus; the accessibility bus and registry start on it when first asked.
struct SessionBus {
    pid_t pid = -1;
    std::string address;

    bool Start() {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=" + std::to_string(fds[1])},
                    {}, -1);
        ::close(fds[1]);
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') address += c;
        ::close(fds[0]);
        return pid >= 0 && !address.empty();
    }
    ~SessionBus() { Stop(pid); }
};

// Starts both; false, with the benchmark skipped, when either cannot start.
bool StartDisplayAndBus(benchmark::State& state, Xvfb& x, SessionBus& bus) {
    if (x.Start() && bus.Start()) return true;
    state.SkipWithError("Xvfb or dbus-daemon is not installed or did not start");
    return false;
}

void BM_DemoStartUpOnTheBus(benchmark::State& state) {
    Xvfb x;
    SessionBus bus;
    if (!StartDisplayAndBus(state, x, bus)) return;
    ScratchFolder folder;
    const std::string script = CloseScript(folder);
    const std::vector<std::string> demo{DemoPath(), "--profile", folder.Path().string(), "--script", script};
    const std::vector<std::string> withBridge{"DISPLAY=" + x.display, "DBUS_SESSION_BUS_ADDRESS=" + bus.address};
    std::vector<std::string> without = withBridge;
    without.push_back("NO_AT_BRIDGE=1");
    // The first run starts the accessibility bus and its registry, which then stay.
    if (!RunToExit(demo, withBridge).ok) {
        state.SkipWithError("the demo did not start and end cleanly on the display");
        return;
    }
    TimePaired(state, [&] { return RunToExit(demo, withBridge); }, [&] { return RunToExit(demo, without); },
               "the demo did not start and end cleanly on the display");
}
BENCHMARK(BM_DemoStartUpOnTheBus)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Reading the desktop's colour scheme at start-up over a session bus (no portal runs, so
// GSettings answers), beside the same start-up on the same bus told the scheme by
// PELMORA_COLOR_SCHEME, which reads nothing; both without the bridge.
void BM_DemoStartUpReadingTheAppearance(benchmark::State& state) {
    Xvfb x;
    SessionBus bus;
    if (!StartDisplayAndBus(state, x, bus)) return;
    ScratchFolder folder;
    const std::string script = CloseScript(folder);
    const std::vector<std::string> demo{DemoPath(), "--profile", folder.Path().string(), "--script", script};
    const std::vector<std::string> reading{"DISPLAY=" + x.display, "DBUS_SESSION_BUS_ADDRESS=" + bus.address,
                                           "NO_AT_BRIDGE=1"};
    std::vector<std::string> told = reading;
    told.push_back("PELMORA_COLOR_SCHEME=light");
    TimePaired(state, [&] { return RunToExit(demo, reading); }, [&] { return RunToExit(demo, told); },
               "the demo did not start and end cleanly on the display");
}
BENCHMARK(BM_DemoStartUpReadingTheAppearance)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Five seconds of a started demo doing nothing: its CPU time, and the X server's beside it.
// Ends the demo; false (with the benchmark's error set) when it had ended by itself.
bool MeasureIdle(benchmark::State& state, pid_t demo, pid_t server) {
    const double demo0 = CpuSeconds(demo), x0 = CpuSeconds(server);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double demo1 = CpuSeconds(demo), x1 = CpuSeconds(server);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    Stop(demo);
    if (demo0 < 0 || demo1 < 0) {
        state.SkipWithError("the demo ended by itself");
        return false;
    }
    state.SetIterationTime(demo1 - demo0);
    state.counters["cpu_pct"] = 100.0 * (demo1 - demo0) / wall;
    state.counters["base_cpu_pct"] = 100.0 * (x1 - x0) / wall;
    state.counters["cpu_ms"] = 1000.0 * (demo1 - demo0);
    return true;
}

void BM_DemoIdleCpuOnTheBus(benchmark::State& state) {
    Xvfb x;
    SessionBus bus;
    if (!StartDisplayAndBus(state, x, bus)) return;
    ScratchFolder folder;
    const std::vector<std::string> env{"DISPLAY=" + x.display, "DBUS_SESSION_BUS_ADDRESS=" + bus.address};
    for (auto _ : state) {
        const pid_t demo = Spawn({DemoPath(), "--profile", folder.Path().string()}, env);
        if (demo < 0) {
            state.SkipWithError("the demo did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up, the bus, first frames
        // A reader walks the whole tree once, as a screen reader does when it starts.
        if (::access("/usr/bin/python3", X_OK) == 0) {
            const pid_t reader = Spawn({"/usr/bin/python3", "-c",
                                        "import pyatspi\n"
                                        "def walk(o):\n"
                                        "    [walk(c) for c in o]\n"
                                        "[walk(a) for a in pyatspi.Registry.getDesktop(0)]\n"},
                                       env);
            int status = 0;
            if (reader > 0) ::waitpid(reader, &status, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!MeasureIdle(state, demo, x.pid))
            break;
    }
}
BENCHMARK(BM_DemoIdleCpuOnTheBus)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DemoIdleCpu(benchmark::State& state) {
    Xvfb x;
    if (!x.Start()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    ScratchFolder folder;
    for (auto _ : state) {
        const pid_t demo = Spawn({DemoPath(), "--profile", folder.Path().string()}, {"DISPLAY=" + x.display});
        if (demo < 0) {
            state.SkipWithError("the demo did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up and first frames
        if (!MeasureIdle(state, demo, x.pid))
            break;
    }
}
BENCHMARK(BM_DemoIdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
