#include "platform/linux/X11IdleSource.h"

#include "core/Log.h"
#include "platform/linux/X11Connection.h"

#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace tavrin {

namespace {

// The alarm waits for the count to reach this much idleness, then for input to bring it back
// under: a second is the finest step any reading shows, so nothing finer is worth a wake-up.
constexpr qint64 ThresholdMs = 1000;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 toMs(const XSyncValue& value)
{
    return qint64(quint64(quint32(XSyncValueHigh32(value))) << 32 | XSyncValueLow32(value));
}

/// The server's IDLETIME counter, None without the SYNC extension or the counter. \a eventBase
/// gets the extension's first event number.
XSyncCounter idleCounter(::Display* dpy, int* eventBase = nullptr)
{
    int events = 0;
    int errors = 0;
    int major = 0;
    int minor = 0;
    if (!XSyncQueryExtension(dpy, &events, &errors) || !XSyncInitialize(dpy, &major, &minor))
        return None;
    if (eventBase)
        *eventBase = events;
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(dpy, &count);
    XSyncCounter found = None;
    for (int i = 0; i < count && found == None; ++i) {
        if (std::strcmp(counters[i].name, "IDLETIME") == 0)
            found = counters[i].counter;
    }
    if (counters)
        XSyncFreeSystemCounterList(counters);
    return found;
}

} // namespace

/// The server's idle counter and one alarm on it, armed for whichever change comes next.
class X11IdleSource::Alarm final {
public:
    /// Null when the server has no idle counter to set an alarm on.
    static std::unique_ptr<Alarm> start(::Display* dpy);
    ~Alarm();
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    qint64 idleMs() const;

private:
    Alarm(::Display* dpy, XSyncCounter counter, int eventBase, qint64 idleNowMs);
    void arm();
    void readEvents();
    void changed(qint64 idleNowMs);

    ::Display* m_dpy;
    XSyncCounter m_counter;
    int m_eventBase;
    XSyncAlarm m_id = None;
    qint64 m_lastInputMs = 0; // by nowMs()
    bool m_idle = false;      // past the threshold, so m_lastInputMs is the server's own
    QSocketNotifier m_notifier;
};

std::unique_ptr<X11IdleSource::Alarm> X11IdleSource::Alarm::start(::Display* dpy)
{
    int eventBase = 0;
    const XSyncCounter counter = idleCounter(dpy, &eventBase);
    XSyncValue value;
    if (counter == None || !XSyncQueryCounter(dpy, counter, &value))
        return nullptr;
    return std::unique_ptr<Alarm>(new Alarm(dpy, counter, eventBase, toMs(value)));
}

X11IdleSource::Alarm::Alarm(::Display* dpy, XSyncCounter counter, int eventBase, qint64 idleNowMs)
    : m_dpy(dpy), m_counter(counter), m_eventBase(eventBase),
      m_notifier(ConnectionNumber(dpy), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { readEvents(); });
    changed(idleNowMs);
    // Events the questions above read off the socket wait in Xlib's queue, where no
    // notifier sees them.
    readEvents();
}

X11IdleSource::Alarm::~Alarm()
{
    m_notifier.setEnabled(false);
    XSyncDestroyAlarm(m_dpy, m_id);
    XFlush(m_dpy);
}

qint64 X11IdleSource::Alarm::idleMs() const
{
    const qint64 since = std::max<qint64>(0, nowMs() - m_lastInputMs);
    // Under the threshold, the user may have typed on since the alarm: the idle time is only
    // known to be shorter than the threshold.
    return m_idle ? since : std::min(since, ThresholdMs - 1);
}

void X11IdleSource::Alarm::changed(qint64 idleNowMs)
{
    m_lastInputMs = nowMs() - idleNowMs;
    m_idle = idleNowMs >= ThresholdMs;
    arm();
}

void X11IdleSource::Alarm::arm()
{
    // Comparisons rather than transitions: a change that slips in between the reading and
    // the arming fires the alarm at once instead of going unseen. With no delta the alarm
    // fires once and rests until armed again.
    XSyncAlarmAttributes attr{};
    attr.trigger.counter = m_counter;
    attr.trigger.value_type = XSyncAbsolute;
    attr.trigger.test_type = m_idle ? XSyncNegativeComparison : XSyncPositiveComparison;
    XSyncIntToValue(&attr.trigger.wait_value, int(m_idle ? ThresholdMs - 1 : ThresholdMs));
    XSyncIntToValue(&attr.delta, 0);
    const unsigned long mask =
        XSyncCACounter | XSyncCAValueType | XSyncCATestType | XSyncCAValue | XSyncCADelta;
    if (m_id == None)
        m_id = XSyncCreateAlarm(m_dpy, mask, &attr);
    else
        XSyncChangeAlarm(m_dpy, m_id, mask, &attr);
    XFlush(m_dpy);
}

void X11IdleSource::Alarm::readEvents()
{
    while (XPending(m_dpy) > 0) {
        XEvent event;
        XNextEvent(m_dpy, &event);
        if (event.type != m_eventBase + XSyncAlarmNotify)
            continue;
        const auto* alarm = reinterpret_cast<const XSyncAlarmNotifyEvent*>(&event);
        if (alarm->alarm == m_id && alarm->state != XSyncAlarmDestroyed)
            changed(toMs(alarm->counter_value));
    }
}

X11IdleSource::X11IdleSource() = default;

X11IdleSource::~X11IdleSource()
{
    m_alarm.reset();
    if (m_own)
        XCloseDisplay(m_own);
}

::Display* X11IdleSource::connection() const
{
    ::Display* shared = x11::display();
    if (!shared)
        return nullptr; // not on X11: nothing to ask, whatever DISPLAY says
    if (!m_own && !m_ownFailed) {
        m_own = XOpenDisplay(DisplayString(shared));
        m_ownFailed = m_own == nullptr;
    }
    return m_own ? m_own : shared;
}

void X11IdleSource::setWatching(bool watching)
{
    if (!watching) {
        m_alarm.reset();
        return;
    }
    // Alarms go over our own connection only: Qt's reader thread would take their events.
    if (m_alarm || !connection() || !m_own)
        return;
    m_alarm = Alarm::start(m_own);
    if (!m_alarm)
        qCWarning(lcProbes)
            << "No idle alarm: the X server has no SYNC IDLETIME counter; asking every reading";
}

std::optional<qint64> X11IdleSource::idleMs() const
{
    if (m_alarm)
        return m_alarm->idleMs();
    return askServer();
}

std::optional<qint64> X11IdleSource::askServer() const
{
    ::Display* dpy = connection();
    // The counter is the server's for good: it is looked for once, then each reading is one
    // question.
    if (dpy && m_idleCounter == None && !m_noIdleCounter) {
        m_idleCounter = idleCounter(dpy);
        m_noIdleCounter = m_idleCounter == None;
    }
    XSyncValue value;
    if (!dpy || m_idleCounter == None || !XSyncQueryCounter(dpy, m_idleCounter, &value)) {
        qCWarning(lcProbes) << "No idle time: no X display or no SYNC IDLETIME counter";
        return std::nullopt;
    }
    return toMs(value);
}

} // namespace tavrin
