#pragma once

#include "platform/ActionResult.h"

namespace tavrin {

/// Power and session actions of the machine and of the user's own session.
/// Each call asks the system without letting it ask the user (no interactive authorisation).
class Power {
public:
    virtual ~Power() = default;

    /// Switches the machine off.
    virtual ActionResult powerOff() = 0;
    /// Restarts the machine.
    virtual ActionResult reboot() = 0;
    /// Ends the user's own session, closing its programs.
    virtual ActionResult logOff() = 0;
    /// Suspends to memory; returns once the machine resumes (or at once, as the system decides).
    virtual ActionResult suspend() = 0;
    /// Suspends to disk.
    virtual ActionResult hibernate() = 0;
    /// Locks the user's own session.
    virtual ActionResult lock() = 0;

    /// Whether the system reports the action as available at all ("na" means not).
    virtual bool canPowerOff() const = 0;
    virtual bool canReboot() const = 0;
    virtual bool canSuspend() const = 0;
    virtual bool canHibernate() const = 0;
};

} // namespace tavrin
