/*
 * Reports how long the session has had no input, taking it from the X server in an X11 session and
 * from the compositor in a Wayland one, decided once at construction. While watched, a
 * CompositorIdleWatch is kept if one can be started; otherwise every reading asks the compositor
 * over the session bus.
 */
#include "platform/linux/SessionIdleSource.h"

#include "core/Log.h"
#include "platform/linux/WaylandSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace tavrin {

namespace {
// The reading is taken every second on the window's thread: a compositor that does not answer
// must not freeze the program.
constexpr int CallTimeoutMs = 250;
} // namespace

SessionIdleSource::SessionIdleSource() : m_wayland(isWaylandSession()) {}

std::optional<qint64> SessionIdleSource::idleMs() const
{
    if (!m_wayland)
        return m_x11.idleMs();
    // Without a running watch, each reading costs up to two short D-Bus calls.
    return m_compositor ? m_compositor->idleMs() : compositorIdleMs();
}

void SessionIdleSource::setWatching(bool watching)
{
    if (!m_wayland)
        m_x11.setWatching(watching);
    else if (!watching)
        m_compositor.reset();
    else if (!m_compositor)
        m_compositor = CompositorIdleWatch::start(); // or asked every reading, as unwatched
}

std::optional<qint64> SessionIdleSource::compositorIdleMs() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    {
        // Mutter is tried first; a failure there is not logged, since the ScreenSaver interface
        // may still answer.
        QDBusInterface mutter(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                              QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                              QStringLiteral("org.gnome.Mutter.IdleMonitor"), bus);
        mutter.setTimeout(CallTimeoutMs);
        const QDBusReply<quint64> ms = mutter.call(QStringLiteral("GetIdletime"));
        if (ms.isValid())
            return qint64(ms.value());
    }
    QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"),
                         QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), bus);
    saver.setTimeout(CallTimeoutMs);
    // GetSessionIdleTime answers in whole seconds: 7 becomes 7000 ms, so this fallback is only
    // accurate to a second.
    const QDBusReply<quint32> seconds = saver.call(QStringLiteral("GetSessionIdleTime"));
    if (seconds.isValid())
        return qint64(seconds.value()) * 1000;
    qCWarning(lcProbes) << "No idle time from the compositor: ScreenSaver GetSessionIdleTime failed:"
                        << seconds.error().name() << seconds.error().message();
    return std::nullopt;
}

} // namespace tavrin
