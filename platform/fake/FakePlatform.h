#pragma once

#include "platform/Platform.h"
#include "platform/fake/FakeAutoLogon.h"
#include "platform/fake/FakeClockSetter.h"
#include "platform/fake/FakeHotkeys.h"
#include "platform/fake/FakeIdleSource.h"
#include "platform/fake/FakeOpticalDrives.h"
#include "platform/fake/FakeSound.h"
#include "platform/fake/FakeTimeServerLink.h"
#include "platform/fake/FakeWindows.h"

#include <QHash>
#include <QStringList>

namespace tavrin {

/// A clock that stands still until a test moves it.
class FakeClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    qint64 uptimeMs() const override { return m_uptimeMs; }

    void setNow(const QDateTime& now) { m_now = now; }
    void setUptimeMs(qint64 ms) { m_uptimeMs = ms; }
    void advanceSeconds(int seconds)
    {
        m_now = m_now.addSecs(seconds);
        m_uptimeMs += seconds * 1000LL;
    }

private:
    QDateTime m_now{QDate(2026, 12, 12), QTime(21, 0, 0)};
    qint64 m_uptimeMs = 0;
};

/// Records every action asked of the machine, in order, as "PowerOff", "Lock", ...
class FakeMachine final : public Power, public Monitor, public Dialup, public Launcher {
public:
    ActionResult powerOff() override { return record(QStringLiteral("PowerOff")); }
    ActionResult reboot() override { return record(QStringLiteral("Reboot")); }
    ActionResult logOff() override { return record(QStringLiteral("Terminate")); }
    ActionResult suspend() override { return record(QStringLiteral("Suspend")); }
    ActionResult hibernate() override { return record(QStringLiteral("Hibernate")); }
    ActionResult lock() override { return record(QStringLiteral("Lock")); }
    bool canPowerOff() const override { return true; }
    bool canReboot() const override { return true; }
    bool canSuspend() const override { return true; }
    bool canHibernate() const override { return true; }
    std::vector<Inhibitor> inhibitors() const override { return heldLocks; }
    void watchSleep(std::function<void(bool sleeping)> sleeping) override
    {
        sleepWatcher = std::move(sleeping);
    }
    /// What inhibitors() answers.
    std::vector<Inhibitor> heldLocks;
    /// What watchSleep() was given: a test plays the machine sleeping and waking with it.
    std::function<void(bool sleeping)> sleepWatcher;

    bool canMonitorOff() const override { return true; }
    ActionResult monitorOff() override { return record(QStringLiteral("MonitorOff")); }

    int hangUpAll() override
    {
        record(QStringLiteral("HangUp"));
        return 0;
    }

    void openFile(const QString& path, const QString& folder, std::function<void(OpenResult)> done) override
    {
        record(QStringLiteral("Open %1 in %2").arg(path, folder));
        done(openResults.value(path));
    }

    void openLink(const QString& link, const QString& folder, std::function<void(OpenResult)> done) override
    {
        record(QStringLiteral("Link %1 in %2").arg(link, folder));
        done(openResults.value(link));
    }

    /// What the opener answers for a path or a link; Opened when not listed.
    QHash<QString, OpenResult> openResults;

    /// Makes the named action fail with \a error from now on.
    void refuse(const QString& action, const QString& error) { m_refused.insert(action, error); }

    QStringList calls;

private:
    ActionResult record(const QString& action);

    QHash<QString, QString> m_refused;
};

/// The whole fake backend, owned by a test.
class FakePlatform final {
public:
    FakeClock clock;
    FakeMachine machine;
    FakeIdleSource idle{clock};
    FakeOpticalDrives opticalDrives;
    FakeWindowSystem windows{machine.calls};
    FakeProcessControl processes{machine.calls};
    FakeClockSetter clockSetter;
    FakeSound sound;
    FakeHotkeys hotkeys;
    FakeDesktopSession desktopSession;
    FakeTimeServerLink timeServers;
    FakeAutoLogon autoLogon;

    Platform platform()
    {
        return Platform{clock, machine,       machine,        machine,     machine,
                        idle,  opticalDrives, windows,        processes,   clockSetter,
                        sound, hotkeys,       desktopSession, timeServers, autoLogon};
    }
};

} // namespace tavrin
