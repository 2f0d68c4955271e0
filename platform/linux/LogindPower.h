#pragma once

#include "platform/Power.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tavrin {

/// Hears logind's PrepareForSleep on the system bus.
class LogindSleepWatch final : public QObject {
    Q_OBJECT
public:
    explicit LogindSleepWatch(std::function<void(bool sleeping)> sleeping);

private slots:
    void prepareForSleep(bool sleeping);

private:
    std::function<void(bool)> m_sleeping;
};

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
    std::vector<Inhibitor> inhibitors() const override;
    void watchSleep(std::function<void(bool sleeping)> sleeping) override;

private:
    ActionResult callManager(const char* method);
    ActionResult callSession(const char* method);
    bool can(const char* method) const;

    std::unique_ptr<LogindSleepWatch> m_sleepWatch;
};

} // namespace tavrin
