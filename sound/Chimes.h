#pragma once

#include <QObject>
#include <QTimer>

namespace tavrin {

class Clock;
class SecondTimer;
class SoundPlayer;
struct Options;

/// The hourly and half-hourly chimes: two once-a-second checks on the clock's second
/// boundary (TmrBaoShi, TmrBaoShi1) and the two watchers that close a chime's sound once
/// it has played (TmrIsBaoShi, TmrIsBaoShi1).
class Chimes final : public QObject {
    Q_OBJECT
public:
    Chimes(const Clock& clock, const Options& options, SoundPlayer& player, QObject* parent = nullptr);
    ~Chimes() override;

    /// Switches the hourly check on or off.
    void setHourly(bool on);
    /// Switches the half-hour check on or off.
    void setHalfHourly(bool on);
    bool isHourlyOn() const;
    bool isHalfHourlyOn() const;
    bool isWatchingHourly() const { return m_TmrIsBaoShi.isActive(); }
    bool isWatchingHalfHour() const { return m_TmrIsBaoShi1.isActive(); }

    /// One tick of TmrBaoShi: chimes at minute 0, second 0.
    void tickHourly();
    /// One tick of TmrBaoShi1: chimes at minute 30, second 0.
    void tickHalfHour();
    /// One tick of each watcher.
    void watchHourly();
    void watchHalfHour();

    /// Starts the watcher of \a aliasId (AliasBaoShi or AliasBaoShi1) after a test play of
    /// that chime's sound elsewhere.
    void startWatch(int aliasId);

    /// Switches all four timers off.
    void stop();

private:
    void chime(int minute, int hz, int pathIndex, int aliasId, QTimer& watcher);

    const Clock& m_clock;
    const Options& m_options;
    SoundPlayer& m_player;
    SecondTimer* m_TmrBaoShi;
    SecondTimer* m_TmrBaoShi1;
    QTimer m_TmrIsBaoShi;
    QTimer m_TmrIsBaoShi1;
};

} // namespace tavrin
