// The pump that runs GLib's main context beside the window system's loop, with a stand-in for
// poll(2) that forces the one order of events a real run meets only by chance.

#include "platform/atk/GlibMainContextPump.h"

#include <gtest/gtest.h>

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace {

// Woken from the helper thread, as the backend's wait would be.
struct Waker {
    std::mutex mutex;
    std::condition_variable cv;
    int wakes = 0;

    void Wake() {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        cv.notify_all();
    }
    // True when a wake came within a second.
    bool WaitForWake() {
        std::unique_lock<std::mutex> lock(mutex);
        const bool woken = cv.wait_for(lock, std::chrono::seconds(1), [&] { return wakes > 0; });
        wakes = 0;
        return woken;
    }
};

int g_dispatched = 0;

gboolean ReadOneByte(gint fd, GIOCondition, gpointer) {
    char byte = 0;
    if (read(fd, &byte, 1) == 1) ++g_dispatched;
    return G_SOURCE_CONTINUE;
}

// The helper's poll returns for a GLib descriptor, and just then, before the helper has
// looked, the main thread's interruption arrives (a Refresh racing the wake). The next
// descriptor that becomes ready must still wake the main thread and be dispatched.
TEST(GlibMainContextPump, AnInterruptionRightAfterAPollDoesNotSwallowTheNextWake) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    g_dispatched = 0;
    const guint watch = g_unix_fd_add(pipeFds[0], G_IO_IN, ReadOneByte, nullptr);

    Waker waker;
    std::atomic<int> racedPolls{0};
    auto poll = [&](pollfd* fds, unsigned long count, int timeout) {
        const int ready = ::poll(fds, count, timeout);
        // The interruption descriptor is the last; it is written once, after the first poll
        // that returned for the pipe, as the main thread's Refresh would.
        bool pipeReady = false;
        for (unsigned long i = 0; i + 1 < count; ++i)
            pipeReady = pipeReady || (fds[i].fd == pipeFds[0] && (fds[i].revents & POLLIN));
        if (pipeReady && racedPolls.fetch_add(1) == 0) {
            const std::uint64_t one = 1;
            EXPECT_EQ(write(fds[count - 1].fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
        }
        return ready;
    };
    {
        GlibMainContextPump pump([&] { waker.Wake(); }, poll);
        ASSERT_TRUE(pump.Start());
        for (int round = 1; round <= 3; ++round) {
            ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
            // Wakes that find nothing new are allowed; the byte must come through.
            for (int tries = 0; tries < 5 && g_dispatched < round; ++tries) {
                if (!waker.WaitForWake()) break;
                pump.Dispatch();
            }
            EXPECT_EQ(g_dispatched, round) << "round " << round;
        }
        EXPECT_GE(racedPolls.load(), 1);
    }
    g_source_remove(watch);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// Work on the main thread that adds a source (MarkChanged, Refresh) interrupts the helper's
// poll, and the new source is waited on from then on.
TEST(GlibMainContextPump, ASourceAddedOnTheMainThreadIsWaitedOnAfterARefresh) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    g_dispatched = 0;
    Waker waker;
    {
        GlibMainContextPump pump([&] { waker.Wake(); });
        ASSERT_TRUE(pump.Start());
        const guint watch = g_unix_fd_add(pipeFds[0], G_IO_IN, ReadOneByte, nullptr);
        pump.MarkChanged();
        pump.Refresh();
        ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
        for (int tries = 0; tries < 5 && g_dispatched < 1; ++tries) {
            if (!waker.WaitForWake()) break;
            pump.Dispatch();
        }
        EXPECT_EQ(g_dispatched, 1);
        g_source_remove(watch);
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
}

} // namespace
