#include "platform/atk/GlibMainContextPump.h"

#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A context with sources ready at once (idle handlers) is dispatched this often in a row
// before the helper gets a turn, so that the window system's loop keeps running.
constexpr int kReadyRounds = 8;

} // namespace

struct GlibMainContextPump::Shared {
    enum class Phase { Idle, Polling, Ready, Stop };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Idle;
    std::vector<GPollFD> fds;
    int timeout = -1;
    int priority = 0;
    int interruptFd = -1; // written by the main thread to end the helper's poll early
    std::thread helper;
};

GlibMainContextPump::GlibMainContextPump(std::function<void()> wake, PollFunction poll)
    : wake_(std::move(wake)), poll_(poll ? std::move(poll) : PollFunction(::poll)), shared_(std::make_unique<Shared>()) {}

GlibMainContextPump::~GlibMainContextPump() {
    if (shared_->helper.joinable()) {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->phase = Shared::Phase::Stop;
        }
        const std::uint64_t one = 1;
        // The helper may be in poll or waiting on the condition, so it is woken both ways; without
        // this write a poll with no timeout would not return and join would hang.
        [[maybe_unused]] const ssize_t n = write(shared_->interruptFd, &one, sizeof one);
        shared_->changed.notify_all();
        shared_->helper.join();
    }
    if (shared_->interruptFd >= 0) close(shared_->interruptFd);
    if (started_) g_main_context_release(g_main_context_default());
}

bool GlibMainContextPump::Start() {
    if (started_) return true;
    // Fails when another thread owns the default context, which then cannot be driven from here.
    if (!g_main_context_acquire(g_main_context_default())) return false;
    started_ = true;
    shared_->interruptFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared_->interruptFd < 0) return false;
    try {
        shared_->helper = std::thread([this] { HelperLoop(); });
    } catch (...) {
        return false;
    }
    Arm();
    return true;
}

void GlibMainContextPump::HelperLoop() {
    Shared& s = *shared_;
    std::vector<pollfd> polled;
    for (;;) {
        int timeout = -1;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&] { return s.phase == Shared::Phase::Polling || s.phase == Shared::Phase::Stop; });
            if (s.phase == Shared::Phase::Stop) return;
            polled.clear();
            for (const GPollFD& f : s.fds) polled.push_back(pollfd{f.fd, static_cast<short>(f.events), 0});
            polled.push_back(pollfd{s.interruptFd, POLLIN, 0});
            timeout = s.timeout;
        }
        int ready = 0;
        do {
            ready = poll_(polled.data(), polled.size(), timeout);
        } while (ready < 0 && errno == EINTR);
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.phase == Shared::Phase::Stop) return;
            for (std::size_t i = 0; i < s.fds.size() && i < polled.size(); ++i)
                s.fds[i].revents = static_cast<gushort>(polled[i].revents);
            // Always emptied: an interruption written just after the poll returned for a
            // GLib descriptor would otherwise end the next poll at once and hide its wake.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(s.interruptFd, &count, sizeof count);
            s.phase = Shared::Phase::Ready;
        }
        s.changed.notify_all();
        // Also after an interruption: a wake the main thread does not need finds nothing to
        // dispatch (Dispatch checks the phase), a missing one would leave GLib waiting.
        wake_();
    }
}

void GlibMainContextPump::CheckAndDispatch() {
    GMainContext* context = g_main_context_default();
    std::vector<GPollFD> fds;
    int priority = 0;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        fds = shared_->fds;
        priority = shared_->priority;
    }
    // Handlers may run nested loops that call Dispatch or Refresh; the flag makes both return at
    // once instead of re-entering the context.
    dispatching_ = true;
    if (g_main_context_check(context, priority, fds.data(), static_cast<gint>(fds.size())))
        g_main_context_dispatch(context);
    dispatching_ = false;
}

void GlibMainContextPump::Arm() {
    GMainContext* context = g_main_context_default();
    Shared& s = *shared_;
    std::vector<GPollFD> fds(8);
    int priority = 0;
    int timeout = -1;
    for (int round = 0;; ++round) {
        const bool ready = g_main_context_prepare(context, &priority);
        gint count = 0;
        // The query returns how many descriptors it needs, even if they did not fit: with 8 slots
        // and 11 needed, the vector grows to 11 and the query is repeated.
        while ((count = g_main_context_query(context, priority, &timeout, fds.data(), static_cast<gint>(fds.size()))) >
               static_cast<gint>(fds.size()))
            fds.resize(static_cast<std::size_t>(count));
        fds.resize(static_cast<std::size_t>(count));
        // Rounds 0 to 7 may dispatch here. If sources are still ready in round 8, the rest goes to
        // the helper, whose poll with timeout 0 returns at once and wakes the main loop.
        if (!(ready || timeout == 0) || round == kReadyRounds) break;
        // Ready without waiting: dispatch here and ask again.
        dispatching_ = true;
        if (g_main_context_check(context, priority, fds.data(), count)) g_main_context_dispatch(context);
        dispatching_ = false;
        fds.resize(8);
    }
    changed_ = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.fds = std::move(fds);
        s.priority = priority;
        s.timeout = timeout;
        s.phase = Shared::Phase::Polling;
    }
    s.changed.notify_all();
}

void GlibMainContextPump::Dispatch() {
    if (!started_ || dispatching_) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // A wake from before a refresh: what it was for has been dispatched already.
        if (shared_->phase != Shared::Phase::Ready) return;
    }
    CheckAndDispatch();
    Arm();
}

void GlibMainContextPump::Refresh() {
    if (!started_ || !changed_ || dispatching_) return;
    Shared& s = *shared_;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.phase == Shared::Phase::Polling) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = write(s.interruptFd, &one, sizeof one);
            // Waits until the helper has left poll and stored its results, because Arm is about to
            // replace the descriptors.
            s.changed.wait(lock, [&] { return s.phase != Shared::Phase::Polling; });
        }
    }
    CheckAndDispatch();
    Arm();
}
