/*
 * Carries out power and session actions through systemd-logind on the system D-Bus. Machine-wide
 * actions go to the Manager object through callManager(). Log-off and lock go to the caller's own
 * Session object through callSession(), which finds it first by process ID and then by
 * XDG_SESSION_ID. can() turns the Can* answers into a bool, inhibitors() lists the locks held by
 * others, and watchSleep() installs a LogindSleepWatch that forwards PrepareForSleep. The calls
 * are blocking D-Bus calls, and each failure is logged.
 */
#include "platform/linux/LogindPower.h"

#include "core/Log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace tavrin {

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Prefers the readable message and falls back to the error's name when the message is empty.
QString errorText(const QDBusError& error)
{
    return error.message().isEmpty() ? error.name() : error.message();
}

// An error reply becomes a failure that carries its message, or its name when the message is
// empty; any other reply counts as success.
ActionResult fromReply(const QDBusMessage& reply, const char* method)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCWarning(lcPower) << "login1" << method << "failed:" << reply.errorName() << reply.errorMessage();
    if (reply.type() == QDBusMessage::ErrorMessage)
        return ActionResult::failure(reply.errorMessage().isEmpty() ? reply.errorName()
                                                                    : reply.errorMessage());
    return ActionResult::success();
}

} // namespace

ActionResult LogindPower::callManager(const char* method)
{
    QDBusInterface manager(Service, ManagerPath, ManagerInterface, QDBusConnection::systemBus());
    if (!manager.isValid()) {
        qCWarning(lcPower) << "No login1 manager for" << method << ":" << manager.lastError().name()
                           << manager.lastError().message();
        return ActionResult::failure(errorText(manager.lastError()));
    }
    // interactive = false: never let polkit pop up a question at the moment of the task.
    return fromReply(manager.call(QString::fromLatin1(method), false), method);
}

ActionResult LogindPower::callSession(const char* method)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    QDBusInterface manager(Service, ManagerPath, ManagerInterface, bus);
    if (!manager.isValid()) {
        qCWarning(lcPower) << "No login1 manager for" << method << ":" << manager.lastError().name()
                           << manager.lastError().message();
        return ActionResult::failure(errorText(manager.lastError()));
    }
    // GetSessionByPID returns the object path of the session that contains this process.
    QDBusReply<QDBusObjectPath> session =
        manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(::getpid()));
    if (!session.isValid()) {
        qCWarning(lcPower) << "login1 GetSessionByPID" << ::getpid() << "failed:" << session.error().name()
                           << session.error().message();
        // A program started outside the session's process tree (for example by a launcher
        // service) still belongs to the session the desktop told it about.
        const QString id = qEnvironmentVariable("XDG_SESSION_ID");
        // When no session ID is set either, the failure reported is the one from the PID lookup.
        if (id.isEmpty())
            return ActionResult::failure(errorText(session.error()));
        session = manager.call(QStringLiteral("GetSession"), id);
        if (!session.isValid()) {
            qCWarning(lcPower) << "login1 GetSession" << id << "failed:" << session.error().name()
                               << session.error().message();
            return ActionResult::failure(errorText(session.error()));
        }
    }
    // The session object is reached at the path the manager returned, on the same bus connection.
    QDBusInterface own(Service, session.value().path(), SessionInterface, bus);
    // Terminate and Lock are called without arguments, unlike the manager's actions, which are
    // given the interactive flag.
    return fromReply(own.call(QString::fromLatin1(method)), method);
}

bool LogindPower::can(const char* method) const
{
    QDBusInterface manager(Service, ManagerPath, ManagerInterface, QDBusConnection::systemBus());
    // The Can* methods answer with strings such as "yes", "no", "challenge" or "na".
    const QDBusReply<QString> answer = manager.call(QString::fromLatin1(method));
    if (!answer.isValid())
        qCWarning(lcPower) << "login1" << method << "failed:" << answer.error().name()
                           << answer.error().message();
    // Only "na" or a failed call counts as unavailable. "no" and "challenge" still return true, so
    // the action is offered and may then fail when it runs.
    return answer.isValid() && answer.value() != QLatin1String("na");
}

ActionResult LogindPower::powerOff()
{
    return callManager("PowerOff");
}
ActionResult LogindPower::reboot()
{
    return callManager("Reboot");
}
ActionResult LogindPower::suspend()
{
    return callManager("Suspend");
}
ActionResult LogindPower::hibernate()
{
    return callManager("Hibernate");
}
ActionResult LogindPower::logOff()
{
    return callSession("Terminate");
}
ActionResult LogindPower::lock()
{
    return callSession("Lock");
}
bool LogindPower::canPowerOff() const
{
    return can("CanPowerOff");
}
bool LogindPower::canReboot() const
{
    return can("CanReboot");
}
bool LogindPower::canSuspend() const
{
    return can("CanSuspend");
}
bool LogindPower::canHibernate() const
{
    return can("CanHibernate");
}

std::vector<Inhibitor> LogindPower::inhibitors() const
{
    QDBusInterface manager(Service, ManagerPath, ManagerInterface, QDBusConnection::systemBus());
    const QDBusMessage reply = manager.call(QStringLiteral("ListInhibitors"));
    std::vector<Inhibitor> held;
    // An error reply, or one without arguments, yields an empty list.
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
        qCWarning(lcPower) << "login1 ListInhibitors failed:" << reply.errorName() << reply.errorMessage();
        return held;
    }
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    // Each entry must be a (what, who, why, mode, uid, pid) structure. Any other signature yields
    // an empty list rather than a misread one.
    if (list.currentSignature() != QLatin1String("a(ssssuu)"))
        return held;
    list.beginArray();
    while (!list.atEnd()) {
        Inhibitor lock;
        uint uid = 0;
        uint pid = 0;
        list.beginStructure();
        // uid is read only to step past it, because the structure's fields must be taken in order.
        list >> lock.what >> lock.who >> lock.why >> lock.mode >> uid >> pid;
        list.endStructure();
        lock.pid = pid;
        // The program's own lock on the session's end holds nothing back from its tasks.
        if (pid != uint(::getpid()))
            held.push_back(lock);
    }
    list.endArray();
    return held;
}

LogindSleepWatch::LogindSleepWatch(std::function<void(bool sleeping)> sleeping)
    : m_sleeping(std::move(sleeping))
{
    // The slot is bound by name. If the connection fails, this is only logged and the callback
    // never fires.
    if (!QDBusConnection::systemBus().connect(Service, ManagerPath, ManagerInterface,
                                              QStringLiteral("PrepareForSleep"), this,
                                              SLOT(prepareForSleep(bool))))
        qCWarning(lcPower) << "Cannot listen for login1 PrepareForSleep:"
                           << QDBusConnection::systemBus().lastError().message();
}

void LogindSleepWatch::prepareForSleep(bool sleeping)
{
    qCInfo(lcPower) << (sleeping ? "The machine is going to sleep" : "The machine woke");
    // An empty callback is allowed, and the change is still logged.
    if (m_sleeping)
        m_sleeping(sleeping);
}

void LogindPower::watchSleep(std::function<void(bool sleeping)> sleeping)
{
    // Replaces any earlier watch; destroying it also drops its D-Bus connection.
    m_sleepWatch = std::make_unique<LogindSleepWatch>(std::move(sleeping));
}

} // namespace tavrin
