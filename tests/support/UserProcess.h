#pragma once
// A piece of a test run as another real user, for the cases that take two (the user
// whose files are at stake and another one sharing the machine): the superuser makes
// their files, then each acts in a child process of its own with that user's ids and
// no other groups, so the kernel's permission checks apply as they would to them.

#include <functional>
#include <string>
#include <sys/types.h>

class UserProcess {
public:
    // The user whose profile is saved, and the one who tries to get at it.
    static constexpr uid_t kUser = 65534;
    static constexpr uid_t kOther = 65533;

    // Why such cases cannot run in this process (empty when they can).
    static std::string WhyNot();

    struct Outcome {
        int status = -1;  // what `body` returned; -1 when the child did not end normally
        std::string err;  // what it wrote on stderr
    };
    // Runs `body` as `uid` and waits for it.
    static Outcome Run(uid_t uid, const std::function<int()>& body);

    // Runs `body` as `uid`; once it has returned (Status()) the process stays, holding
    // whatever it opened, until this object goes.
    UserProcess(uid_t uid, const std::function<int()>& body);
    ~UserProcess();
    UserProcess(const UserProcess&) = delete;
    UserProcess& operator=(const UserProcess&) = delete;
    int Status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_hold = -1;  // the child waits until this end of the pipe closes
    int m_status = -1;
};
