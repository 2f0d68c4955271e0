#pragma once

#include <QDateTime>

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

} // namespace tavrin
