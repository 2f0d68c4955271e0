#pragma once

#include <cerrno>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrin::test {

/// The user that tests run as when they need to be someone other than root.
constexpr uid_t NobodyId = 65534;

/// Starts \a body in a child process (as \a user when given and the test runs as root) and
/// returns its PID; the child ends with what \a body returns.
inline pid_t startForked(const std::function<int()>& body, uid_t user = uid_t(-1))
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (user != uid_t(-1) && ::geteuid() == 0 && (::setgid(user) != 0 || ::setuid(user) != 0))
        ::_exit(126);
    ::_exit(body());
}

/// Waits for the child \a pid and returns its exit status (-1 when it did not exit).
inline int waitForked(pid_t pid)
{
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    return got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs \a body in a child process as \a user and returns its exit status.
inline int runForked(const std::function<int()>& body, uid_t user = uid_t(-1))
{
    return waitForked(startForked(body, user));
}

} // namespace tavrin::test
