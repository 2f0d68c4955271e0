#pragma once

#include "platform/ClockSetter.h"

namespace tavrin {

/// Sets the clock with clock_settime when the process holds CAP_SYS_TIME, otherwise through
/// systemd-timedated (org.freedesktop.timedate1 SetTime) on the system bus, where polkit
/// decides and, when asked to be interactive, may prompt for a password.
class TimedateClockSetter final : public ClockSetter {
public:
    void setTime(const QDateTime& utc, bool interactive, Done done) override;
    bool canSetDirectly() const override;

private:
    void askTimedated(qint64 offsetUs, bool interactive, Done done);
};

} // namespace tavrin
