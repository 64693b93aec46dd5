#pragma once
// The application's message queue, its timers and its loops. Posted messages come first,
// then input, then paints, then due timers, as on the desktop systems this mimics; a loop
// with nothing to do waits in the backend until input arrives or the next timer is due.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class PELMORA_API MessageLoop {
public:
    static MessageLoop& Instance();

    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);
    // Runs `task` from the loop in its turn among the posted messages: for work that must
    // not run where it is asked for (an action from the accessibility bus may open a modal
    // loop, which cannot run inside the bus's own dispatch).
    void PostTask(std::function<void()> task);
    // The next message; false when none is available (and `wait` is false) or it is WM_QUIT
    // (then msg->message is WM_QUIT).
    bool Get(MSG* msg, bool wait, bool remove = true);
    LRESULT Dispatch(const MSG& msg);
    // Pre-translates (the PreTranslateMessage walk), translates and dispatches.
    void Process(MSG& msg);
    // A watcher sees every message a loop processes before the PreTranslateMessage walk, in
    // every loop, modal ones included (how a popup learns of a press outside it); true from
    // it swallows the message. AddWatcher gives the id RemoveWatcher takes; a watcher may
    // remove itself or another while it runs.
    std::uint64_t AddWatcher(std::function<bool(const MSG&)> watcher);
    void RemoveWatcher(std::uint64_t id);

    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);
    std::optional<std::uint64_t> NextTimerDue() const;
    bool HasTimer(HWND hwnd, UINT_PTR id) const;

    // Runs until `done` returns true (checked before each message) or WM_QUIT arrives; in the
    // second case WM_QUIT is posted again for the enclosing loop and false is returned.
    bool RunModal(const std::function<bool()>& done);
    // Runs until WM_QUIT; returns its exit code.
    int Run();
    // Processes everything pending, paints and due timers included, without waiting.
    // Returns false when WM_QUIT was met (it stays pending for the enclosing loop).
    bool PumpMessages();

    // Drops every posted message, timer and pending quit (tests).
    void Reset();
    int ExitCode() const { return exitCode_; }
    bool QuitPending() const { return quitPending_; }
    const MSG& LastMessage() const { return last_; }

private:
    MessageLoop() = default;
    struct Timer {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        UINT periodMs = 0;
        std::uint64_t due = 0;
        std::uint64_t order = 0;
        TIMERPROC proc = nullptr;
    };
    bool NextDueTimer(MSG* msg, bool remove);

    std::deque<MSG> posted_;
    std::vector<std::pair<std::uint64_t, std::function<bool(const MSG&)>>> watchers_;
    std::uint64_t nextWatcherId_ = 0;
    std::map<WPARAM, std::function<void()>> tasks_;
    WPARAM nextTask_ = 0;
    std::vector<Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    UINT_PTR nextThreadTimerId_ = 0x7F00;
    bool quitPending_ = false;
    int exitCode_ = 0;
    MSG last_{};
};
