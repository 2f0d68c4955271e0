#pragma once

#include "platform/Power.h"

#include <QString>

namespace tavrin {

/// Power and session actions through systemd-logind on the system bus. Polkit decides; the
/// calls never ask interactively.
class LogindPower final : public Power {
public:
    ActionResult powerOff() override;
    ActionResult reboot() override;
    ActionResult logOff() override;
    ActionResult suspend() override;
    ActionResult hibernate() override;
    ActionResult lock() override;
    bool canPowerOff() const override;
    bool canReboot() const override;
    bool canSuspend() const override;
    bool canHibernate() const override;

private:
    ActionResult callManager(const char* method);
    ActionResult callSession(const char* method);
    bool can(const char* method) const;
};

} // namespace tavrin
