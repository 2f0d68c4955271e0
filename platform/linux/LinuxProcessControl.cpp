#include "platform/linux/LinuxProcessControl.h"

#include <signal.h>
#include <sys/types.h>

namespace tavrin {

bool LinuxProcessControl::terminate(qint64 pid)
{
    // 0 and negative numbers address whole process groups, -1 every process we may signal.
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

} // namespace tavrin
