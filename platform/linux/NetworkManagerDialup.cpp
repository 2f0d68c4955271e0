/*
 * Finds NetworkManager's active connections whose type is one of the dial-up kinds and asks
 * NetworkManager to deactivate each of them, all over the system bus. property() reads one D-Bus
 * property through the standard Properties interface, objectPaths() turns the active-connection
 * list into object paths, and hangUpAll() ties them together.
 */
#include "platform/linux/NetworkManagerDialup.h"

#include "core/Log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace tavrin {

namespace {

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString Path = QStringLiteral("/org/freedesktop/NetworkManager");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

// Connection types that dial: PPP over Ethernet, mobile broadband, ADSL, Bluetooth DUN.
bool isDialup(const QString& type)
{
    static const QStringList types = {QStringLiteral("pppoe"),     QStringLiteral("gsm"),
                                      QStringLiteral("cdma"),      QStringLiteral("adsl"),
                                      QStringLiteral("bluetooth"), QStringLiteral("ppp")};
    return types.contains(type);
}

// Any failed Get is logged and yields an invalid QVariant, so callers see an empty string or an
// empty list rather than an error.
QVariant property(const QString& path, const QString& interface, const QString& name)
{
    QDBusInterface props(Service, path, Properties, QDBusConnection::systemBus());
    const QDBusReply<QDBusVariant> reply = props.call(QStringLiteral("Get"), interface, name);
    if (!reply.isValid())
        qCWarning(lcPower) << "NetworkManager Get" << name << "on" << path
                           << "failed:" << reply.error().name() << reply.error().message();
    return reply.isValid() ? reply.value().variant() : QVariant();
}

QList<QDBusObjectPath> objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    // A property read through QDBusVariant usually arrives still marshalled as a QDBusArgument and
    // must be streamed out; otherwise qdbus_cast converts the plain value.
    if (value.canConvert<QDBusArgument>()) {
        const auto arg = value.value<QDBusArgument>();
        arg >> paths;
    } else {
        paths = qdbus_cast<QList<QDBusObjectPath>>(value);
    }
    return paths;
}

} // namespace

int NetworkManagerDialup::hangUpAll()
{
    const QList<QDBusObjectPath> active =
        objectPaths(property(Path, Service, QStringLiteral("ActiveConnections")));
    QDBusInterface manager(Service, Path, Service, QDBusConnection::systemBus());
    int count = 0;
    for (const QDBusObjectPath& connection : active) {
        // The active connection's Type comes from its Connection.Active interface; a failed read
        // gives an empty string, which isDialup rejects, so that connection is skipped.
        const QString type = property(connection.path(), Service + QStringLiteral(".Connection.Active"),
                                      QStringLiteral("Type"))
                                 .toString();
        if (!isDialup(type))
            continue;
        const QDBusMessage reply =
            manager.call(QStringLiteral("DeactivateConnection"), QVariant::fromValue(connection));
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCWarning(lcPower) << "NetworkManager DeactivateConnection" << connection.path()
                               << "failed:" << reply.errorName() << reply.errorMessage();
        // Counted once the deactivation has been asked for, whether or not NetworkManager answered
        // with an error.
        ++count;
    }
    return count;
}

} // namespace tavrin
