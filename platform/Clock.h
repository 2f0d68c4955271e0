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

    /// Milliseconds since 1970-01-01 UTC. Zone offsets are whole seconds, so this tells the
    /// phase of the local second without the zone lookup that now() makes.
    virtual qint64 epochMs() const { return now().toMSecsSinceEpoch(); }
};

/// The phase of \a clock's second for a SecondTimer: milliseconds into the present second.
/// The clock must outlive the timer.
inline std::function<qint64()> ClockPhase(const Clock& clock)
{
    return [&clock] { return clock.epochMs() % 1000; };
}

} // namespace tavrin
