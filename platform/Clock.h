#pragma once

#include <QDateTime>

#include <functional>

namespace tavrin {

/// Where the program reads the time of day and the machine's uptime.
class Clock {
public:
    virtual ~Clock() = default;

    /// The local date and time now.
    virtual QDateTime now() const = 0;

    /// Milliseconds since the system started, including time spent suspended.
    virtual qint64 uptimeMs() const = 0;
};

/// The phase of \a clock's second for a SecondTimer: milliseconds into the present second.
/// The clock must outlive the timer.
inline std::function<qint64()> ClockPhase(const Clock& clock)
{
    return [&clock] { return clock.now().time().msec(); };
}

} // namespace tavrin
