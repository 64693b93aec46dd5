#pragma once
// GLib's default main context run beside the window system's loop, without polling: a helper
// thread sleeps in poll() on the context's file descriptors (with its timeout) and, when one
// is ready, calls `wake`, which makes the backend's wait for input end; the main thread then
// checks and dispatches the context and hands the descriptors back for the next wait. The
// context is acquired, checked and dispatched on the main thread only, so every GLib callback
// (the accessibility bridge's D-Bus traffic) runs there, between messages.
//
// Work done on the main thread may add sources the helper does not yet wait on (a D-Bus reply
// read early, a write that must wait): after such work MarkChanged, and Refresh (called
// before the main thread blocks) interrupts the helper's poll and asks the context anew.

#include <functional>
#include <memory>

struct pollfd;

class GlibMainContextPump {
public:
    // poll(2) or a stand-in with its contract (tests force orders of events with one).
    using PollFunction = std::function<int(pollfd*, unsigned long, int)>;
    // `wake` is called on the helper thread after every poll; `poll` defaults to poll(2).
    explicit GlibMainContextPump(std::function<void()> wake, PollFunction poll = nullptr);
    ~GlibMainContextPump();
    GlibMainContextPump(const GlibMainContextPump&) = delete;
    GlibMainContextPump& operator=(const GlibMainContextPump&) = delete;

    // Main thread: acquires the default context and starts the helper. False when the
    // context belongs to another thread or the helper cannot start.
    bool Start();
    // Main thread, after a wake: dispatches what is ready and waits again.
    void Dispatch();
    // Main thread: the context's sources may have changed.
    void MarkChanged() { changed_ = true; }
    // Main thread, before blocking: when sources may have changed, dispatch and wait anew.
    void Refresh();

private:
    struct Shared;
    void Arm();
    void CheckAndDispatch();
    void HelperLoop();

    std::function<void()> wake_;
    PollFunction poll_;
    std::unique_ptr<Shared> shared_;
    bool started_ = false;
    bool changed_ = false;
    bool dispatching_ = false;
};
