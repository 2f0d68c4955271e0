/*
 * Follows keyboard and mouse idleness through the GNOME compositor's idle monitor on the session
 * bus, without polling. start() reads the current idle time, then adds a watch that fires after
 * one second without input. While the user is idle, a one-shot user-active watch reports the next
 * input. fired() switches between the idle and active states and moves the remembered last-input
 * moment, and idleMs() works out the reading from that moment and the steady clock.
 */
#include "platform/linux/CompositorIdleWatch.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include <algorithm>
#include <chrono>

namespace tavrin {

namespace {

const QString Service = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString Path = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString Interface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// Called on the window's thread: a compositor that does not answer must not freeze it.
constexpr int CallTimeoutMs = 250;
// A second is the finest step any reading shows.
constexpr qint64 ThresholdMs = 1000;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDBusMessage call(const QString& method, const QVariantList& args = {}, QDBus::CallMode mode = QDBus::Block)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    message.setArguments(args);
    return QDBusConnection::sessionBus().call(message, mode, CallTimeoutMs);
}

} // namespace

// Returns null when GetIdletime gets no valid answer or the compositor refuses the idle watch.
std::unique_ptr<CompositorIdleWatch> CompositorIdleWatch::start()
{
    const QDBusReply<quint64> idle = call(QStringLiteral("GetIdletime"));
    if (!idle.isValid())
        return nullptr;
    std::unique_ptr<CompositorIdleWatch> watch(new CompositorIdleWatch(qint64(idle.value())));
    if (!watch->addWatches())
        return nullptr;
    return watch;
}

// Backdates the last input by the idle time read: 5000 ms idle at a steady time of 20000 gives
// 15000, and the watch starts in the idle state.
CompositorIdleWatch::CompositorIdleWatch(qint64 idleNowMs)
    : m_lastInputMs(nowMs() - idleNowMs), m_idle(idleNowMs >= ThresholdMs)
{
}

bool CompositorIdleWatch::addWatches()
{
    // The signal is connected before the watch is added, so a watch firing right after it is added
    // is not missed.
    QDBusConnection::sessionBus().connect(Service, Path, Interface, QStringLiteral("WatchFired"), this,
                                          SLOT(fired(quint32)));
    const QDBusReply<quint32> id = call(QStringLiteral("AddIdleWatch"), {quint64(ThresholdMs)});
    if (!id.isValid()) {
        qCWarning(lcProbes) << "No idle watch from the compositor:" << id.error().message();
        return false;
    }
    m_idleWatch = id.value();
    if (m_idle)
        m_activeWatch = addUserActiveWatch();
    return true;
}

quint32 CompositorIdleWatch::addUserActiveWatch()
{
    const QDBusReply<quint32> id = call(QStringLiteral("AddUserActiveWatch"));
    return id.isValid() ? id.value() : 0;
}

CompositorIdleWatch::~CompositorIdleWatch()
{
    QDBusConnection::sessionBus().disconnect(Service, Path, Interface, QStringLiteral("WatchFired"), this,
                                             SLOT(fired(quint32)));
    for (const quint32 id : {m_idleWatch, m_activeWatch}) {
        if (id != 0)
            call(QStringLiteral("RemoveWatch"), {id}, QDBus::NoBlock);
    }
}

qint64 CompositorIdleWatch::idleMs() const
{
    const qint64 since = std::max<qint64>(0, nowMs() - m_lastInputMs);
    // Under the threshold the user may have gone on typing: only "under a second" is known.
    return m_idle ? since : std::min(since, ThresholdMs - 1);
}

void CompositorIdleWatch::fired(quint32 id)
{
    // Zero stands for "no watch" in both fields, so an id of 0 would otherwise match an absent
    // active watch.
    if (id == 0)
        return;
    if (id == m_activeWatch) {
        // A user-active watch fires once and is gone.
        m_activeWatch = 0;
        m_idle = false;
        m_lastInputMs = nowMs();
    } else if (id == m_idleWatch && !m_idle) {
        m_idle = true;
        // The idle watch fires once a second has passed without input, so the last input is placed
        // one threshold back.
        m_lastInputMs = nowMs() - ThresholdMs;
        m_activeWatch = addUserActiveWatch();
    }
}

} // namespace tavrin
