#include "platform/linux/LinuxProcessControl.h"

#include "core/Log.h"
#include "core/ProcFile.h"
#include "core/ProcStat.h"

#include <cerrno>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace tavrin {

namespace {

/// Whether /proc says \a pid belongs to \a uid and, given \a startTime, started then.
bool isExpected(pid_t pid, uid_t uid, quint64 startTime)
{
    const QString folder = QStringLiteral("/proc/%1/").arg(pid);
    const std::optional<QByteArray> status = readWholeFile(folder + QStringLiteral("status"));
    const std::optional<uint> owner = status ? statusRealUid(*status) : std::nullopt;
    if (!owner || *owner != uid)
        return false;
    if (startTime == 0)
        return true;
    const std::optional<QByteArray> stat = readWholeFile(folder + QStringLiteral("stat"));
    const std::optional<quint64> started = stat ? statStartTime(*stat) : std::nullopt;
    return started && *started == startTime;
}

} // namespace

bool LinuxProcessControl::terminate(qint64 pid, quint64 startTime)
{
    // 0 and negative numbers address whole process groups, -1 every process we may signal;
    // 1 is init. Ending ourselves would leave the rest of the work undone.
    if (pid <= 1 || pid != qint64(pid_t(pid)) || pid == qint64(::getpid()))
        return false;
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (pidfd < 0) {
        if (errno != ENOSYS)
            return false; // ended already
        // A kernel older than 5.3: check, then signal by number.
        return isExpected(pid_t(pid), ::getuid(), startTime) && ::kill(pid_t(pid), SIGKILL) == 0;
    }
    bool ended = false;
    if (isExpected(pid_t(pid), ::getuid(), startTime)) {
        ended = ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0;
        if (const int error = errno; !ended)
            qCWarning(lcWindows) << "Cannot end process" << pid << ":" << qt_error_string(error);
    } else {
        qCWarning(lcWindows) << "Not ending process" << pid
                             << ": another user's, or no longer the one listed";
    }
    ::close(pidfd);
    return ended;
}

qint64 LinuxProcessControl::ownPid() const
{
    return qint64(::getpid());
}

quint32 LinuxProcessControl::ownUid() const
{
    return quint32(::getuid());
}

} // namespace tavrin
