/*
 * Keeps one instance of the program per session on the D-Bus session bus and lets other processes
 * control it. claim asks for the well-known name without queueing or replacement. The first
 * instance then calls serve to export a DBusControlObject, whose generated adaptor passes each
 * call to the program's ControlRequests once the caller's account is checked. A later instance
 * calls handOver instead, which calls Activate on the running instance and retries while its
 * object is not yet on the bus. reportChanged passes run reports on as the StatusChanged signal,
 * and does so only after serve has made the object.
 */
#include "platform/linux/DBusInstanceLink.h"

#include "controladaptor.h"
#include "core/Log.h"
#include "core/StringTable.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>

#include <unistd.h>

namespace tavrin {

namespace {

// The error name for refusals that come from ControlRequests; handOverFailure recognises it and
// gives its message to the user unchanged.
const QString RefusedError = QStringLiteral("org.example.Tavrin.Error.Refused");

QDBusConnection sessionBus()
{
    return QDBusConnection::sessionBus();
}

} // namespace

const QString DBusInstanceLink::ServiceName = QStringLiteral("org.example.Tavrin");
const QString DBusInstanceLink::ObjectPath = QStringLiteral("/org/example/Tavrin");
const QString DBusInstanceLink::Interface = QStringLiteral("org.example.Tavrin.Control");

DBusControlObject::DBusControlObject(ControlRequests& requests, QObject* parent)
    : QObject(parent), m_requests(requests)
{
    // The adaptor gets this object as its parent, so it is deleted with it; serve exports it
    // through ExportAdaptors.
    new ControlAdaptor(this);
}

bool DBusControlObject::fromOwnAccount()
{
    // The session bus admits only its owner's account, unless it was set up otherwise; a run
    // that can shut the machine down is never started for anyone else.
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == ::getuid())
        return true;
    qCWarning(lcShell) << "Control call from" << message().service() << "of another account refused";
    // On the calling side, handOverFailure turns AccessDenied back into this same
    // ControlOtherAccount text.
    sendErrorReply(QDBusError::AccessDenied, LoadResText(Text::ControlOtherAccount));
    return false;
}

void DBusControlObject::answer(const QString& refusal)
{
    // An empty refusal means the request was accepted, and the adaptor then sends its normal empty
    // reply.
    if (!refusal.isEmpty())
        sendErrorReply(RefusedError, refusal);
}

bool DBusControlObject::Status(QString& method, qlonglong& remaining, qlonglong& elapsed, QStringList& tasks)
{
    if (!fromOwnAccount())
        return false;
    const RunReport r = m_requests.status();
    method = r.method;
    remaining = r.remaining;
    elapsed = r.elapsed;
    tasks = r.tasks;
    // This becomes the reply's first output value; for a refused caller, the error reply already
    // sent stands in its place.
    return r.active;
}

void DBusControlObject::Start(const QString& commandLine)
{
    if (fromOwnAccount())
        answer(m_requests.start(commandLine));
}

void DBusControlObject::Cancel()
{
    if (fromOwnAccount())
        answer(m_requests.cancel());
}

void DBusControlObject::RunTaskNow(const QString& task)
{
    if (fromOwnAccount())
        answer(m_requests.runTaskNow(task));
}

void DBusControlObject::Postpone(uint seconds)
{
    if (fromOwnAccount())
        answer(m_requests.postpone(qint64(seconds)));
}

void DBusControlObject::Activate(const QString& commandLine)
{
    if (!fromOwnAccount())
        return;
    // The answer may wait for the program's start-up; the caller waits for it meanwhile.
    setDelayedReply(true);
    // The call and the connection are captured by value because the callback may run after this
    // method has returned, when message() no longer refers to this call.
    m_requests.activate(commandLine, [call = message(), bus = connection()](const QString& refusal) mutable {
        bus.send(refusal.isEmpty() ? call.createReply() : call.createErrorReply(RefusedError, refusal));
    });
}

void DBusControlObject::report(const RunReport& r)
{
    emit StatusChanged(r.active, r.method, r.remaining, r.elapsed, r.tasks);
}

DBusInstanceLink::DBusInstanceLink() = default;

DBusInstanceLink::~DBusInstanceLink()
{
    // m_object exists only after serve, so a link that never served unregisters nothing.
    if (m_object)
        sessionBus().unregisterObject(ObjectPath);
}

InstanceLink::Claim DBusInstanceLink::claim()
{
    QDBusConnection bus = sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Claim::NoBus;
    // DontQueueService makes the request fail at once instead of waiting for the name.
    // DontAllowReplacement keeps a later process from taking the name over. Any answer other than
    // ServiceRegistered means another process holds it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(ServiceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCWarning(lcShell) << "Could not ask for" << ServiceName << ":" << reply.error().message();
        return Claim::NoBus;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::First : Claim::Running;
}

namespace {

// Maps a failed Activate reply to text for the user. The running instance's own refusal text
// passes through, access denial and timeouts get their own texts, and every other error counts as
// no connection.
QString handOverFailure(const QDBusMessage& reply)
{
    // The bus speaks English to programmers; the user reads what it means for the start.
    if (reply.errorName() == RefusedError)
        return reply.errorMessage();
    const QDBusError::ErrorType type = QDBusError(reply).type();
    if (type == QDBusError::AccessDenied)
        return LoadResText(Text::ControlOtherAccount);
    if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut)
        return LoadResText(Text::HandOverNoReply);
    return LoadResText(Text::HandOverNoConnection);
}

} // namespace

ActionResult DBusInstanceLink::handOver(const QString& commandLine)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(ServiceName, ObjectPath, Interface, QStringLiteral("Activate"));
    call << commandLine;
    // The instance that took the name may still be putting its object on the bus, and holds
    // the start while it is starting itself (at most two minutes, the login included).
    for (int attempt = 0;; ++attempt) {
        // The 150-second timeout is longer than the two minutes the running instance may hold the
        // start.
        const QDBusMessage reply = sessionBus().call(call, QDBus::Block, 150000);
        if (reply.type() != QDBusMessage::ErrorMessage)
            return ActionResult::success();
        // These two errors mean the name is owned but its object is not registered yet. Attempts 0
        // through 50 make 51 calls with 50 pauses of 100 ms, about five seconds of waiting.
        const bool notYet = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
                            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod");
        if (!notYet || attempt >= 50) {
            qCWarning(lcShell) << "Handing over to the running instance failed:" << reply.errorName()
                               << reply.errorMessage();
            return ActionResult::failure(handOverFailure(reply));
        }
        QThread::msleep(100);
    }
}

void DBusInstanceLink::serve(ControlRequests& requests)
{
    if (m_object)
        return;
    // The object keeps a reference to requests, so requests must live as long as this link.
    m_object = std::make_unique<DBusControlObject>(requests);
    if (!sessionBus().registerObject(ObjectPath, m_object.get(), QDBusConnection::ExportAdaptors))
        qCWarning(lcShell) << "Could not put the control object on the session bus:"
                           << sessionBus().lastError().message();
}

void DBusInstanceLink::reportChanged(const RunReport& report)
{
    if (m_object)
        m_object->report(report);
}

} // namespace tavrin
