#include "timing/ScheduleTick.h"

namespace tavrin {

namespace {
QDateTime wholeSecond(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}
} // namespace

ScheduleTick ScheduleTick::between(const QDateTime& previous, const QDateTime& now)
{
    ScheduleTick tick;
    tick.now = wholeSecond(now);
    const int second = tick.now.time().second();
    tick.lastSecond = second;
    tick.firstSecond = second;
    if (!previous.isValid())
        return tick;
    const qint64 gap = wholeSecond(previous).secsTo(tick.now);
    if (gap <= 0) {
        // The same second again answers for nothing; a clock set back answers for its own second.
        if (gap == 0)
            tick.firstSecond = second + 1;
        return tick;
    }
    // Only the seconds of the present minute are caught up.
    tick.firstSecond = int(std::max<qint64>(0, second - gap + 1));
    return tick;
}

} // namespace tavrin
