#include "platform/linux/SystemClock.h"

#include <time.h>

namespace tavrin {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::uptimeMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 SystemClock::epochMs() const
{
    // Read a few times a second; now() reads the zone file each time.
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace tavrin
