/*
 * Sets the system clock to a given UTC time: first with clock_settime when the process's effective
 * capabilities include CAP_SYS_TIME, otherwise by asking systemd-timedated over the system bus.
 * setTime measures the change as an offset from the realtime clock, so a delay before the change
 * lands does not shift the result. askTimedated sends that offset asynchronously and reports
 * through the Done callback, whose failures carry the text chosen by reasonText.
 */
#include "platform/linux/TimedateClockSetter.h"

#include "core/Log.h"
#include "core/StringTable.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavrin {

namespace {

const QString Service = QStringLiteral("org.freedesktop.timedate1");
const QString ObjectPath = QStringLiteral("/org/freedesktop/timedate1");

// A password prompt may stand open for a while; a call without one answers at once.
constexpr int InteractiveTimeoutMs = 5 * 60 * 1000;
constexpr int QuietTimeoutMs = 25 * 1000;

// Wall-clock time in microseconds: tv_sec 1 with tv_nsec 250000000 gives 1250000.
qint64 realtimeUs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

/// The system's answer in the user's words where we know it, else the system's own text.
QString reasonText(const QDBusError& error)
{
    const QString name = error.name();
    if (name == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return LoadResText(Text::ClockSyncedBySystem);
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
        name == QLatin1String("org.freedesktop.PolicyKit1.Error.NotAuthorized"))
        return LoadResText(Text::NoClockRight);
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Disconnected"))
        return LoadResText(Text::TimeServiceUnavailable);
    return error.message().isEmpty() ? name : error.message();
}

} // namespace

bool TimedateClockSetter::canSetDirectly() const
{
    // Asks capget about this process (pid 0) using the version 3 layout, whose capability bits
    // span _LINUX_CAPABILITY_U32S_3 data entries.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // CAP_TO_INDEX picks the 32-bit entry holding CAP_SYS_TIME and CAP_TO_MASK picks its bit; only
    // the effective set is tested.
    return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

void TimedateClockSetter::setTime(const QDateTime& utc, bool interactive, Done done)
{
    // The step, not the absolute time: asking for 12:00:05.000 while the clock reads 12:00:00.000
    // gives +5000000 µs.
    const qint64 offsetUs = utc.toMSecsSinceEpoch() * 1000 - realtimeUs();
    if (canSetDirectly()) {
        // The clock is read again so that time spent in the capability check still counts toward
        // the step.
        const qint64 target = realtimeUs() + offsetUs;
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(target / 1000000);
        // Splits microseconds into seconds and nanoseconds: 5250000 µs gives 5 s and 250000000 ns.
        ts.tv_nsec = static_cast<long>(target % 1000000) * 1000;
        if (::clock_settime(CLOCK_REALTIME, &ts) == 0) {
            done(ActionResult::success());
            return;
        }
        // A container or a security policy may still say no; the time service may be allowed.
        const int error = errno;
        qCWarning(lcTimeSync) << "clock_settime failed:" << qt_error_string(error);
        // Only EPERM falls through to the time service; any other error ends here, reported in the
        // system's own words.
        if (error != EPERM) {
            done(ActionResult::failure(QString::fromLocal8Bit(std::strerror(error))));
            return;
        }
    }
    // Reached without CAP_SYS_TIME, or after clock_settime answered EPERM.
    askTimedated(offsetUs, interactive, std::move(done));
}

void TimedateClockSetter::askTimedated(qint64 offsetUs, bool interactive, Done done)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a system bus, the failure text comes from the connection's last error, passed
    // through reasonText.
    if (!bus.isConnected()) {
        qCWarning(lcTimeSync) << "No system bus for timedate1 SetTime:" << bus.lastError().name()
                              << bus.lastError().message();
        done(ActionResult::failure(reasonText(bus.lastError())));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, ObjectPath, Service, QStringLiteral("SetTime"));
    // Relative: the step is right however long the user takes to authorise it.
    call << offsetUs << true << interactive;
    // The message flag matches the last SetTime argument, so polkit may only prompt when the
    // caller allowed it.
    call.setInteractiveAuthorizationAllowed(interactive);
    // Asynchronous, so the window stays alive while polkit asks for a password.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, interactive ? InteractiveTimeoutMs : QuietTimeoutMs));
    // The watcher is its own context and deletes itself once the reply or the timeout arrives.
    // done is moved into the lambda and gets either success or the mapped failure.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<> reply = *finished;
                         finished->deleteLater();
                         if (reply.isError()) {
                             qCWarning(lcTimeSync) << "timedate1 SetTime failed:" << reply.error().name()
                                                   << reply.error().message();
                             done(ActionResult::failure(reasonText(reply.error())));
                         } else {
                             done(ActionResult::success());
                         }
                     });
}

} // namespace tavrin
