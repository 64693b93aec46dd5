/*
 * Feeds the application its messages one at a time and hands each to whoever handles it. Get picks
 * the next message by source, Process offers it to the watchers and the pre-translate walk, and
 * Dispatch delivers what is left. Run, RunModal and PumpMessages are loops over Get and Process
 * that share one queue, so they can nest; a quit met by an inner loop is posted again for the
 * outer one. Tasks and timers travel as ordinary messages that carry an id, which Dispatch checks
 * against the live tables before running anything.
 */
#include "platform/core/MessageLoop.h"

#include "platform/core/CWnd.h"
#include "platform/core/WindowSystem.h"

#include <algorithm>
#include <utility>

namespace {

// A thread message (no window) that runs the posted task numbered in wParam.
constexpr UINT kRunTask = WM_APP + 0x3FF0;

} // namespace

MessageLoop& MessageLoop::Instance() {
    // Never deleted, so code that runs during static destruction can still reach the loop.
    static MessageLoop* loop = new MessageLoop();
    return *loop;
}

// A null hwnd makes a thread message; any other handle must name a window that exists now, or
// nothing is queued.
bool MessageLoop::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !WindowSystem::Instance().Find(hwnd))
        return false;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(GetBackend().NowMs());
    msg.pt = GetBackend().CursorPos();
    posted_.push_back(msg);
    return true;
}

// A function does not fit in a MSG, so it waits in tasks_ and only its id travels in wParam.
void MessageLoop::PostTask(std::function<void()> task) {
    const WPARAM id = ++nextTask_;
    tasks_.emplace(id, std::move(task));
    Post(nullptr, kRunTask, id, 0);
}

void MessageLoop::PostQuit(int exitCode) {
    quitPending_ = true;
    exitCode_ = exitCode;
}

// Picks the timer longest due; equal due times go to the one set earlier, by order.
bool MessageLoop::NextDueTimer(MSG* msg, bool remove) {
    const std::uint64_t now = GetBackend().NowMs();
    Timer* best = nullptr;
    for (Timer& t : timers_)
        if (t.due <= now && (!best || t.due < best->due || (t.due == best->due && t.order < best->order)))
            best = &t;
    if (!best)
        return false;
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = static_cast<DWORD>(now);
    msg->pt = GetBackend().CursorPos();
    // Counted from now, not from the old due time, so missed periods collapse into one message:
    // with a period of 100, due at 1000 and taken at 1350, the next is due at 1450.
    if (remove)
        best->due = now + best->periodMs;
    return true;
}

// The order of the tests below is the priority of the sources, and the backend is polled afresh on
// each pass. When it returns false for want of messages, *msg is left as it was.
bool MessageLoop::Get(MSG* msg, bool wait, bool remove) {
    WindowSystem& ws = WindowSystem::Instance();
    for (;;) {
        GetBackend().PollEvents(ws);
        if (!posted_.empty()) {
            *msg = posted_.front();
            if (remove)
                posted_.pop_front();
            last_ = *msg;
            return true;
        }
        // Tested only once posted_ is empty, so messages posted before or after PostQuit are still
        // delivered ahead of WM_QUIT.
        if (quitPending_) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(exitCode_);
            if (remove)
                quitPending_ = false;
            last_ = *msg;
            return false;
        }
        if (ws.HasQueuedInput()) {
            ws.ClearDeferredPaints();
            if (ws.NextInputMessage(msg)) {
                last_ = *msg;
                return true;
            }
            // Queued input need not yield a message; start over with a fresh poll.
            continue;
        }
        // WM_PAINT is made up here and never sits in posted_; Dispatch answers it with PaintNow.
        if (HWND h = ws.NextWindowToPaint()) {
            *msg = MSG{};
            msg->hwnd = h;
            msg->message = WM_PAINT;
            msg->time = static_cast<DWORD>(GetBackend().NowMs());
            last_ = *msg;
            return true;
        }
        if (NextDueTimer(msg, remove)) {
            // What was painted is shown first: a timer that is always due (its handler
            // outlasting its period) must not keep the screen from ever seeing it.
            ws.PresentPending();
            last_ = *msg;
            return true;
        }
        // Nothing is left to do, so show what was painted before sleeping or returning.
        ws.PresentPending();
        if (!wait)
            return false;
        if (!GetBackend().WaitForEvents(NextTimerDue(), ws)) {
            // Nothing can ever arrive: end the loops rather than hang.
            PostQuit(exitCode_);
        }
        ws.ClearDeferredPaints();
    }
}

LRESULT MessageLoop::Dispatch(const MSG& msg) {
    WindowSystem& ws = WindowSystem::Instance();
    if (msg.message == WM_TIMER && msg.lParam) {
        // The timer may have been killed between Get and here; its callback must not run then.
        if (!HasTimer(msg.hwnd, msg.wParam))
            return 0;
        reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam,
                                                static_cast<DWORD>(GetBackend().NowMs()));
        return 0;
    }
    if (msg.message == WM_TIMER && !HasTimer(msg.hwnd, msg.wParam))
        return 0; // killed after it was taken from the queue
    if (!msg.hwnd && msg.message == kRunTask) {
        auto it = tasks_.find(msg.wParam);
        if (it == tasks_.end())
            return 0;
        // Moved out and erased before the call: the task may post others, run a nested loop or
        // call Reset without touching the entry it runs from.
        std::function<void()> task = std::move(it->second);
        tasks_.erase(it);
        task();
        return 0;
    }
    // Other thread messages have no receiver; only a watcher can act on them.
    if (!msg.hwnd)
        return 0;
    if (msg.message == WM_PAINT) {
        ws.PaintNow(msg.hwnd);
        return 0;
    }
    return ws.Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

std::uint64_t MessageLoop::AddWatcher(std::function<bool(const MSG&)> watcher) {
    // Ids start at 1, so 0 can stand for no watcher.
    watchers_.emplace_back(++nextWatcherId_, std::move(watcher));
    return nextWatcherId_;
}

void MessageLoop::RemoveWatcher(std::uint64_t id) {
    std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

void MessageLoop::Process(MSG& msg) {
    if (!watchers_.empty()) {
        // A copy: a watcher may add or remove watchers.
        const auto watchers = watchers_;
        for (const auto& [id, watch] : watchers) {
            // The copy may hold watchers that an earlier one has just removed; those are skipped.
            // Ones added during the pass first see the next message.
            const bool still = std::any_of(watchers_.begin(), watchers_.end(), [id = id](const auto& w) { return w.first == id; });
            if (still && watch(msg))
                return;
        }
    }
    if (msg.hwnd && msg.message != WM_PAINT && CWnd::WalkPreTranslateTree(nullptr, &msg))
        return;
    Dispatch(msg);
}

// Setting a window timer again under the same id restarts it in place. A thread timer ignores the
// id passed in and gets a fresh one, so the caller must keep the result to kill it.
UINT_PTR MessageLoop::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !WindowSystem::Instance().Find(hwnd))
        return 0;
    if (!hwnd)
        id = ++nextThreadTimerId_;
    const UINT period = std::max<UINT>(elapseMs, 10); // the shortest period desktops allow
    const std::uint64_t due = GetBackend().NowMs() + period;
    for (Timer& t : timers_)
        if (t.hwnd == hwnd && t.id == id) {
            t.periodMs = period;
            t.due = due;
            t.proc = proc;
            t.order = ++timerOrder_;
            return id == 0 ? 1 : id;
        }
    timers_.push_back(Timer{hwnd, id, period, due, ++timerOrder_, proc});
    // 0 means failure to the caller, so a window timer with id 0 reports 1 while it stays stored
    // under 0.
    return id == 0 ? 1 : id;
}

bool MessageLoop::KillTimer(HWND hwnd, UINT_PTR id) {
    const auto before = timers_.size();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                  timers_.end());
    return timers_.size() != before;
}

void MessageLoop::KillTimersOf(HWND hwnd) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

std::optional<std::uint64_t> MessageLoop::NextTimerDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer& t : timers_)
        if (!next || t.due < *next)
            next = t.due;
    // Empty without timers, and possibly already past; Get passes it on as the limit of its wait.
    return next;
}

bool MessageLoop::HasTimer(HWND hwnd, UINT_PTR id) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

// `done` is asked only between messages, so a change made elsewhere is noticed after the next
// message has been processed.
bool MessageLoop::RunModal(const std::function<bool()>& done) {
    MSG msg;
    while (!done()) {
        if (!Get(&msg, true)) {
            PostQuit(static_cast<int>(msg.wParam)); // for the enclosing loop
            return false;
        }
        Process(msg);
    }
    return true;
}

int MessageLoop::Run() {
    MSG msg;
    while (Get(&msg, true))
        Process(msg);
    // A waiting Get returns false only for WM_QUIT, so wParam holds the exit code.
    return static_cast<int>(msg.wParam);
}

bool MessageLoop::PumpMessages() {
    MSG msg;
    // The cap ends the call when handlers keep posting new messages; it then returns true with
    // messages possibly still queued.
    for (int guard = 0; guard < 100000; ++guard) {
        if (!Get(&msg, false)) {
            // Get returns false for an empty queue too; only the message tells the two apart.
            if (msg.message == WM_QUIT) {
                PostQuit(static_cast<int>(msg.wParam));
                return false;
            }
            return true;
        }
        Process(msg);
    }
    return true;
}

// The id counters keep running, so an id handed out earlier does not match a later task, watcher
// or thread timer.
void MessageLoop::Reset() {
    posted_.clear();
    tasks_.clear();
    watchers_.clear();
    timers_.clear();
    quitPending_ = false;
    exitCode_ = 0;
}
