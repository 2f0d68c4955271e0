#pragma once

#include "platform/ActionResult.h"

#include <QDateTime>

#include <functional>

namespace tavrin {

/// Sets the computer's clock.
class ClockSetter {
public:
    /// Called on the user-interface thread once the system has answered.
    using Done = std::function<void(const ActionResult&)>;

    virtual ~ClockSetter() = default;

    /// Sets the clock to \a utc. The clock is stepped by the difference between \a utc and
    /// the clock at the moment of the call, so time the system spends asking the user for
    /// authorisation is not lost. \a interactive lets the system ask the user (a password
    /// prompt); a task passes false. \a done may run before the call returns.
    virtual void setTime(const QDateTime& utc, bool interactive, Done done) = 0;

    /// Whether the process may set the clock itself, without asking a system service.
    virtual bool canSetDirectly() const = 0;
};

} // namespace tavrin
