#pragma once

#include "platform/ActionResult.h"

#include <QString>

namespace tavrin {

/// The desktop's automatic log-on: the display manager logs one user on at boot, without
/// asking. Only the program's own user can be switched on or off, and no password is needed
/// or kept.
class AutoLogon {
public:
    virtual ~AutoLogon() = default;

    /// Whether the display manager running here is one whose automatic log-on can be set.
    virtual bool supported() const = 0;
    /// The user the program runs as: the only one it may set.
    virtual QString ownUser() const = 0;
    /// Whether the display manager logs \a user on automatically now, as far as its settings
    /// can be read without extra rights.
    virtual bool isOn(const QString& user) const = 0;
    /// Switches the automatic log-on of \a user on or off. Changing it needs the
    /// administrator's consent, which the system may ask for (the call then waits for the
    /// answer while the windows keep painting); a refusal or failure comes back as its text.
    virtual ActionResult set(bool on, const QString& user) = 0;
};

} // namespace tavrin
