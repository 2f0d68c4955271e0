/*
 * Chimes on the hour and the half hour. Each SecondTimer fires once a second in step with the
 * clock, and chime() lets only the tick at second 0 of its minute through. It then sounds a 1000
 * ms PC-speaker tone, or plays the chime's sound path under its alias and starts that alias's
 * watcher. The watcher polls every 100 ms until the alias reports it has stopped.
 */
#include "sound/Chimes.h"

#include "core/Options.h"
#include "core/SecondTimer.h"
#include "platform/Clock.h"
#include "sound/SoundPlayer.h"

namespace tavrin {

Chimes::Chimes(const Clock& clock, const Options& options, SoundPlayer& player, QObject* parent)
    : QObject(parent), m_clock(clock), m_options(options), m_player(player),
      m_TmrBaoShi(new SecondTimer(ClockPhase(clock), this)),
      m_TmrBaoShi1(new SecondTimer(ClockPhase(clock), this))
{
    connect(m_TmrBaoShi, &SecondTimer::timeout, this, &Chimes::tickHourly);
    connect(m_TmrBaoShi1, &SecondTimer::timeout, this, &Chimes::tickHalfHour);
    m_TmrIsBaoShi.setInterval(100);
    m_TmrIsBaoShi1.setInterval(100);
    connect(&m_TmrIsBaoShi, &QTimer::timeout, this, &Chimes::watchHourly);
    connect(&m_TmrIsBaoShi1, &QTimer::timeout, this, &Chimes::watchHalfHour);
}

Chimes::~Chimes() = default;

void Chimes::setHourly(bool on)
{
    on ? m_TmrBaoShi->start() : m_TmrBaoShi->stop();
}

void Chimes::setHalfHourly(bool on)
{
    on ? m_TmrBaoShi1->start() : m_TmrBaoShi1->stop();
}

bool Chimes::isHourlyOn() const
{
    return m_TmrBaoShi->isActive();
}

bool Chimes::isHalfHourlyOn() const
{
    return m_TmrBaoShi1->isActive();
}

void Chimes::chime(int minute, int hz, int pathIndex, int aliasId, QTimer& watcher)
{
    const QTime now = m_clock.now().time();
    // Only the exact tick chimes. At 14:30:00 the half-hour check passes, with minute 30 and
    // second 0, while 14:30:01 and 14:00:00 do not.
    if (now.minute() != minute || now.second() != 0)
        return;
    // The tone opens no alias, so no watcher is started for it.
    if (m_options.flag(OptPcSpeaker)) {
        m_player.Beep(hz, 1000);
        return;
    }
    m_player.PlaySoundFile(m_options.SoundPaths[pathIndex], soundAlias(aliasId));
    // If the play failed, the alias is already closed, so the watcher stops at its first tick.
    watcher.start();
}

void Chimes::tickHourly()
{
    chime(0, 300, 1, AliasBaoShi, m_TmrIsBaoShi);
}

void Chimes::tickHalfHour()
{
    chime(30, 400, 2, AliasBaoShi1, m_TmrIsBaoShi1);
}

void Chimes::watchHourly()
{
    // IsSoundStopped also closes an alias that has played to its end, so the watcher both notices
    // the end and frees the alias.
    if (m_player.IsSoundStopped(soundAlias(AliasBaoShi)))
        m_TmrIsBaoShi.stop();
}

void Chimes::watchHalfHour()
{
    if (m_player.IsSoundStopped(soundAlias(AliasBaoShi1)))
        m_TmrIsBaoShi1.stop();
}

void Chimes::startWatch(int aliasId)
{
    if (aliasId == AliasBaoShi)
        m_TmrIsBaoShi.start();
    else if (aliasId == AliasBaoShi1)
        m_TmrIsBaoShi1.start();
}

// No alias is closed here; Sounds::shutDown closes them all before it calls this.
void Chimes::stop()
{
    m_TmrBaoShi->stop();
    m_TmrBaoShi1->stop();
    m_TmrIsBaoShi.stop();
    m_TmrIsBaoShi1.stop();
}

} // namespace tavrin
