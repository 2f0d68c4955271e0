#pragma once

#include "platform/ActionResult.h"

#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

/// A lock a program holds on the machine's shut-down or sleep.
struct Inhibitor {
    /// What it holds back, colon-separated: "shutdown", "sleep", "idle", ...
    QString what;
    /// The program, and why, in its own words.
    QString who;
    QString why;
    /// "block" (the action waits until the lock goes) or "delay" (a few seconds).
    QString mode;
    qint64 pid = 0;
};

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

    /// The locks other programs hold on shut-down and sleep now; none when unknown.
    virtual std::vector<Inhibitor> inhibitors() const = 0;
    /// From now on \a sleeping is called with true before the machine sleeps and with false
    /// once it woke.
    virtual void watchSleep(std::function<void(bool sleeping)> sleeping) = 0;
};

} // namespace tavrin
