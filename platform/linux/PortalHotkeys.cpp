/*
 * Binds the program's hotkeys as shortcuts of the desktop portal's GlobalShortcuts interface on
 * the session bus. registerHotkey and unregisterHotkey only edit the wanted map and arm a
 * zero-delay timer; when it fires, any old session is closed and, if keys are still wanted,
 * CreateSession is sent. Its Response carries the session handle, after which BindShortcuts sends
 * every wanted id at once. The portal's Activated signal, filtered by the current session and the
 * "hotkey-" prefix, is turned into pressed(id).
 */
#include "platform/linux/PortalHotkeys.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "platform/linux/X11Hotkeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTimer>

#include <X11/Xlib.h>

namespace tavrin {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Shortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString Request = QStringLiteral("org.freedesktop.portal.Request");

// One entry of the array BindShortcuts takes: an id string and a dictionary of properties, here
// description and preferred_trigger.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s)
{
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s)
{
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

QString shortcutId(int id)
{
    // Example: id 3 gives "hotkey-3"; activated() strips the same prefix to get the id back.
    return QStringLiteral("hotkey-%1").arg(id);
}

// What each id does, for the portal's dialog where the user confirms or changes the keys.
QString description(int id)
{
    // Id 0 shows or hides the main window; ids 1 to 12 run the tasks, named from 170 on.
    if (id == 0)
        return LoadResText(Text::HotkeyShowHideMain);
    // Id 1 gives TaskShutDown, id 12 the eleventh text after it; any other id shows its shortcut
    // id, such as "hotkey-20".
    return id > 0 && id < 13 ? LoadResText(Text::TaskShutDown - 1 + id) : shortcutId(id);
}

} // namespace

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::PortalShortcut)

namespace tavrin {

PortalHotkeys::PortalHotkeys()
{
    // Both the struct and the list must be registered before a QList<PortalShortcut> can be
    // marshalled into BindShortcuts.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_bindTimer = new QTimer(this);
    m_bindTimer->setSingleShot(true);
    m_bindTimer->setInterval(0);
    // Rebinding means a new session: the old one is closed first, and with nothing wanted none is
    // created.
    connect(m_bindTimer, &QTimer::timeout, this, [this] {
        closeSession();
        if (!m_wanted.isEmpty())
            createSession();
    });
    // Activated is heard for every session on this bus; activated() drops those not from
    // m_session.
    QDBusConnection::sessionBus().connect(PortalService, PortalPath, Shortcuts, QStringLiteral("Activated"),
                                          this, SLOT(activated(QDBusMessage)));
}

PortalHotkeys::~PortalHotkeys()
{
    closeSession();
}

bool PortalHotkeys::canRegister() const
{
    // The answer is cached in m_available, so only the first call can block, for at most 3000 ms.
    if (m_available < 0) {
        QDBusMessage get = QDBusMessage::createMethodCall(PortalService, PortalPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << Shortcuts << QStringLiteral("version");
        // The portal may be started on demand: give it a moment, once.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 3000);
        m_available = reply.type() == QDBusMessage::ReplyMessage ? 1 : 0;
        if (!m_available)
            qCWarning(lcHotkeys) << "No GlobalShortcuts portal:" << reply.errorName() << reply.errorMessage();
    }
    return m_available == 1;
}

QString PortalHotkeys::unavailableReason() const
{
    if (canRegister())
        return {};
    return LoadResText(Text::PortalHotkeysUnsupported);
}

QString PortalHotkeys::triggerText(const HotkeyCombo& combo)
{
    QStringList parts;
    if (combo.ctrl)
        parts << QStringLiteral("CTRL");
    if (combo.alt)
        parts << QStringLiteral("ALT");
    if (combo.shift)
        parts << QStringLiteral("SHIFT");
    const unsigned long sym = X11Hotkeys::keysymFor(combo.vk);
    const char* name = sym ? XKeysymToString(sym) : nullptr;
    parts << (name ? QString::fromLatin1(name) : QString::number(combo.vk));
    return parts.join(u'+');
}

GlobalHotkeys::Result PortalHotkeys::registerHotkey(int id, const HotkeyCombo& combo)
{
    if (!canRegister())
        return Result::Unsupported;
    // Registered means only that the id is wanted; the portal binds it later and the user may give
    // it other keys there.
    m_wanted.insert(id, combo);
    bindLater();
    return Result::Registered;
}

void PortalHotkeys::unregisterHotkey(int id)
{
    if (m_wanted.remove(id))
        bindLater();
}

bool PortalHotkeys::isKeyDown(int) const
{
    return false;
}

void PortalHotkeys::bindLater()
{
    // Registering thirteen ids is one binding: the portal shows its dialog once.
    m_bindTimer->start();
}

// Uses the caller's unique bus name without its leading colon and with dots as underscores:
// ":1.42" and token "tavrin3" give ".../request/1_42/tavrin3".
QString PortalHotkeys::requestPath(const QString& token) const
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void PortalHotkeys::createSession()
{
    // A second creation while one is pending is dropped; the pending reply binds whatever m_wanted
    // holds when it arrives.
    if (m_creating)
        return;
    m_creating = true;
    const QString token = QStringLiteral("tavrin%1").arg(++m_token);
    // Subscribed before the call, so a Response that arrives quickly is not missed.
    QDBusConnection::sessionBus().connect(PortalService, requestPath(token), Request,
                                          QStringLiteral("Response"), this,
                                          SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, Shortcuts, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), token}};
    QDBusConnection::sessionBus().asyncCall(call);
}

void PortalHotkeys::sessionCreated(uint response, const QVariantMap& results)
{
    m_creating = false;
    // Nonzero means the request did not succeed; no session is kept and nothing is bound.
    if (response != 0) {
        qCWarning(lcHotkeys) << "The portal's CreateSession answered" << response;
        return;
    }
    m_session = results.value(QStringLiteral("session_handle")).toString();
    // Keys may have been removed while the session was being created; then the session stays open
    // without shortcuts.
    if (m_session.isEmpty() || m_wanted.isEmpty())
        return;
    QList<PortalShortcut> list;
    for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
        list << PortalShortcut{shortcutId(it.key()),
                               {{QStringLiteral("description"), description(it.key())},
                                {QStringLiteral("preferred_trigger"), triggerText(it.value())}}};
    }
    const QString token = QStringLiteral("tavrin%1").arg(++m_token);
    QDBusConnection::sessionBus().connect(PortalService, requestPath(token), Request,
                                          QStringLiteral("Response"), this, SLOT(bound(uint, QVariantMap)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, Shortcuts, QStringLiteral("BindShortcuts"));
    // Arguments: session handle, shortcut list, an empty parent window identifier, and options
    // carrying the request token.
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(list) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    QDBusConnection::sessionBus().asyncCall(call);
}

void PortalHotkeys::bound(uint response, const QVariantMap&)
{
    if (response != 0)
        qCWarning(lcHotkeys) << "The portal's BindShortcuts answered" << response;
    // Whatever the user chose in the portal's dialog is what Activated reports from now on.
}

void PortalHotkeys::closeSession()
{
    if (m_session.isEmpty())
        return;
    QDBusMessage close = QDBusMessage::createMethodCall(
        PortalService, m_session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
    // Close is sent without waiting for an answer; the handle is cleared at once so no later
    // Activated matches it.
    QDBusConnection::sessionBus().asyncCall(close);
    m_session.clear();
}

void PortalHotkeys::activated(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (args.size() < 2)
        return;
    const QString session = args[0].value<QDBusObjectPath>().path();
    const QString shortcut = args[1].toString();
    if (session != m_session || !shortcut.startsWith(QStringLiteral("hotkey-")))
        return;
    bool ok = false;
    // 7 is the length of "hotkey-": "hotkey-5" gives 5; ids no longer wanted are ignored.
    const int id = shortcut.mid(7).toInt(&ok);
    if (ok && m_wanted.contains(id))
        pressed(id);
}

} // namespace tavrin
