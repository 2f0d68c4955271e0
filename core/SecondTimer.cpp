#include "core/SecondTimer.h"

namespace tavrin {

namespace {
// Lands safely after the boundary even with a coarse timer.
constexpr int BoundarySlackMs = 5;
} // namespace

SecondTimer::SecondTimer(std::function<qint64()> msIntoSecond, QObject* parent)
    : QObject(parent), m_msIntoSecond(std::move(msIntoSecond))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        arm(true);
        emit timeout();
    });
}

void SecondTimer::start()
{
    m_active = true;
    arm(false);
}

void SecondTimer::stop()
{
    m_active = false;
    m_timer.stop();
}

void SecondTimer::arm(bool afterTick)
{
    if (!m_active)
        return;
    const qint64 into = ((m_msIntoSecond() % 1000) + 1000) % 1000;
    qint64 delay = 1000 - into + BoundarySlackMs;
    // A tick that came a little early must not be followed by a second one at the boundary.
    if (afterTick && delay < 200)
        delay += 1000;
    m_timer.start(int(delay));
}

} // namespace tavrin
