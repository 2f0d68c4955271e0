#pragma once

#include <QDateTime>

namespace tavrin {

/// The seconds of the present minute that one schedule tick answers for. A tick normally
/// answers for its own second; a late tick also answers for the seconds of the same minute
/// that passed since the previous tick, so a busy moment never skips a firing. Seconds of
/// earlier minutes (a suspended machine) are never caught up.
struct ScheduleTick {
    /// The present moment, whole seconds.
    QDateTime now;
    /// First and last second of now's minute that this tick answers for (empty when
    /// first > last: the same second was already seen).
    int firstSecond = 0;
    int lastSecond = 0;

    /// \a previous is the moment of the previous tick (invalid: none yet).
    static ScheduleTick between(const QDateTime& previous, const QDateTime& now);
    bool covers(int second) const { return second >= firstSecond && second <= lastSecond; }
    bool isEmpty() const { return firstSecond > lastSecond; }
};

} // namespace tavrin
