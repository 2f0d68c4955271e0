/*
 * Connects the program to the Linux desktop session. It hides or shows a window in the task list
 * through the EWMH _NET_WM_STATE hints over XCB. It learns that the session is ending from
 * logind's PrepareForShutdown signal and from Qt's commit-data request. It also holds a logind
 * delay lock. watchEnd() stores the callback and asks for the lock, end() runs the callback at
 * most once whichever source fires first, and done() closes the lock's descriptor so the shutdown
 * can go on.
 */
#include "platform/linux/LinuxDesktopSession.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "platform/linux/WaylandSession.h"
#include "platform/linux/XdgAutostart.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QSessionManager>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace tavrin {

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");

// Interns an atom with only_if_exists = 0, so the server creates it when needed. It returns
// XCB_ATOM_NONE when no reply comes, and frees the reply that XCB allocated.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
}

} // namespace

LinuxDesktopSession::LinuxDesktopSession() = default;

void LinuxDesktopSession::setInTaskList(WId window, bool shown)
{
    // Works only on an X11 connection. Without a QGuiApplication on xcb, or with a zero window,
    // nothing is changed.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window)
        return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    // Without the state atom or the skip-taskbar atom there is nothing to ask for or write.
    if (!state || !skipTaskbar)
        return;
    // A mapped window asks the window manager; the manager reads the property itself when it
    // maps one, so the property is kept in step too.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = state;
    event.data.data32[0] = shown ? 0 : 1; // _NET_WM_STATE_REMOVE / _ADD
    event.data.data32[1] = skipTaskbar;
    event.data.data32[2] = skipPager;
    event.data.data32[3] = 1; // from a normal application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The request goes to the root window with both substructure masks, which is where EWMH window
    // managers listen for state changes on mapped windows.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));

    // Reads up to 64 32-bit items of the current state so that the rewrite keeps the window's
    // other state atoms. The value length is in bytes, hence the division by 4.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window), state, XCB_ATOM_ATOM, 0, 64), nullptr);
    QList<xcb_atom_t> atoms;
    if (reply) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
            if (values[i] != skipTaskbar && values[i] != skipPager)
                atoms << values[i];
        }
        std::free(reply);
    }
    // Both skip atoms were filtered out above, so they appear once at most. For example, [ABOVE,
    // SKIP_TASKBAR] with shown = true becomes [ABOVE], and with shown = false it becomes [ABOVE,
    // SKIP_TASKBAR, SKIP_PAGER].
    if (!shown)
        atoms << skipTaskbar << skipPager;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.constData());
    xcb_flush(c);
}

void LinuxDesktopSession::watchEnd(std::function<void()> ending)
{
    // The callback is stored before any connection is made, so a signal that arrives at once
    // already finds it.
    m_ending = std::move(ending);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        bus.connect(Login1, ManagerPath, Manager, QStringLiteral("PrepareForShutdown"), this,
                    SLOT(prepareForShutdown(bool)));
        // The lock is asked for only when the system bus is reachable. Without the bus, the end is
        // learnt only from the session manager.
        takeDelayLock();
    }
    // The X session manager asks every client to save before the user's session ends.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // A direct connection makes end() run inside the request, before the session manager's
        // handling of it returns.
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { end(); },
            Qt::DirectConnection);
    }
}

void LinuxDesktopSession::takeDelayLock()
{
    // A delay lock holds a shut-down back for a moment, until the settings are on disk.
    QDBusMessage call =
        QDBusMessage::createMethodCall(Login1, ManagerPath, Manager, QStringLiteral("Inhibit"));
    // Inhibit takes what, who, why and mode; the why is the localised save-settings text.
    call << QStringLiteral("shutdown") << QStringLiteral("Tavrin") << LoadResText(Text::SaveSettings)
         << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    // The reply is handled asynchronously, so the event loop never waits on logind.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError())
            qCWarning(lcShell) << "login1 Inhibit shutdown delay failed:" << reply.error().name()
                               << reply.error().message();
        // A lock that arrives after end() is not kept, so it goes away with the reply instead of
        // holding the shutdown with nobody left to call done().
        if (!reply.isError() && !m_ended)
            m_delayLock = reply.value();
        w->deleteLater();
    });
}

void LinuxDesktopSession::prepareForShutdown(bool starting)
{
    // PrepareForShutdown also arrives with false when a shutdown is cancelled, and only true ends
    // the session.
    if (starting)
        end();
}

void LinuxDesktopSession::end()
{
    // logind and the session manager may both report the end, so this guard keeps the callback to
    // a single run.
    if (m_ended)
        return;
    m_ended = true;
    if (m_ending)
        m_ending();
}

void LinuxDesktopSession::done()
{
    // Closing the descriptor lets logind go on.
    m_delayLock = QDBusUnixFileDescriptor();
}

bool LinuxDesktopSession::isWayland() const
{
    return isWaylandSession();
}

bool LinuxDesktopSession::setStartWithSession(bool on)
{
    // The desktop starts the program as the user who logs on: there are no higher rights to
    // ask for, and the program needs none.
    return XdgAutostart::set(on, QCoreApplication::applicationFilePath(), XdgAutostart::entryPath());
}

} // namespace tavrin
