/*
 * Runs a function in a forked child under another user id. Run collects the child's stderr and
 * exit status and returns when it has ended. The constructor returns once the child has reported
 * its result through one pipe, and the child then lives on until the destructor closes the other.
 * Both go through BecomeAndRun.
 */
#include "support/UserProcess.h"

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void BecomeAndRun(uid_t uid, const std::function<int()>& body, int report, int hold) {
    const gid_t gid = static_cast<gid_t>(uid);
    // Groups go first and the user id last, because giving up the superuser's id also gives up the
    // right to change groups. Code 125 means the ids could not be taken and the body never ran.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
        ::_exit(125);
    // Only the low eight bits survive: -1 arrives as 255 and 256 as 0.
    const unsigned char status = static_cast<unsigned char>(body());
    if (report >= 0) {
        (void)!::write(report, &status, 1);
        ::close(report);
        char c = 0;
        while (::read(hold, &c, 1) < 0 && errno == EINTR) {
        }
    }
    ::_exit(status);
}

} // namespace

std::string UserProcess::WhyNot() {
    if (::geteuid() != 0)
        return "needs the superuser, to make files of two other users and to act as each of them "
               "(tools/unprivileged/run-permission-tests.sh runs these cases as root)";
    return "";
}

UserProcess::Outcome UserProcess::Run(uid_t uid, const std::function<int()>& body) {
    Outcome o;
    int err[2];
    if (::pipe(err) != 0)
        return o;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        BecomeAndRun(uid, body, -1, -1);
    }
    ::close(err[1]);
    char buf[4096];
    // Stderr is drained before waitpid; a child blocked on a full pipe would otherwise never exit.
    for (;;) {
        const ssize_t n = ::read(err[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        o.err.append(buf, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int raw = 0;
    if (pid > 0 && ::waitpid(pid, &raw, 0) == pid && WIFEXITED(raw))
        o.status = WEXITSTATUS(raw);
    return o;
}

UserProcess::UserProcess(uid_t uid, const std::function<int()>& body) {
    int report[2], hold[2];
    if (::pipe(report) != 0)
        return;
    if (::pipe(hold) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        BecomeAndRun(uid, body, report[1], hold[0]);
    }
    ::close(report[1]);
    ::close(hold[0]);
    m_hold = hold[1];
    unsigned char status = 0;
    ssize_t n = 0;
    while ((n = ::read(report[0], &status, 1)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    // A child that ends before reporting gives end of file, and the status stays -1.
    if (n == 1)
        m_status = status;
}

UserProcess::~UserProcess() {
    // Closing comes before waiting, since the child exits only after its read sees the pipe
    // closed.
    if (m_hold >= 0)
        ::close(m_hold);
    if (m_pid > 0) {
        int raw = 0;
        ::waitpid(m_pid, &raw, 0);
    }
}
