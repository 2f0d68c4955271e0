/*
 * Holds the main window's choices in the RunControls it shares with a TimingRun, and turns list
 * and checkbox clicks into edits of them, emitting changed so the window redraws. The method list
 * drives the rest of the model. Picking a method rewrites the status line labels, switches idle
 * tracking on or off, and starts or stops a one-second timer whose ticks fill the status lines
 * with live readings. The run's signals are passed on. The readings timer stops when a run starts
 * and resumes after it stops, for methods with live readings.
 */
#include "timing/MainWindowModel.h"

#include "core/SecondTimer.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "probes/MethodProbes.h"
#include "timing/StatusTexts.h"
#include "timing/TimingRun.h"

#include <vector>

namespace tavrin {

namespace {

// Entry count of each list, indexed by combo index. setCombo rejects any position at or past its
// count, so every stored position fits the two digits packedCombos writes.
constexpr std::array<int, MainWindowModel::ComboCount> ComboCounts = {9,  100, 60, 60, 100, 60,
                                                                      60, 31,  24, 60, 60};

// These are the methods whose status lines TmrStat refreshes while no run is active; every other
// method keeps that timer stopped.
bool hasLiveReadings(int method)
{
    return method == Idle || method == MemoryMonitor || method == CpuMonitor || method == NetworkMonitor;
}

} // namespace

MainWindowModel::MainWindowModel(const Clock& clock, Ui& ui, MethodProbes& probes, TimingRun& run,
                                 QObject* parent)
    : QObject(parent), m_clock(clock), m_ui(ui), m_probes(probes), m_run(run), m_controls(run.controls),
      m_TmrStat(new SecondTimer(ClockPhase(clock), this))
{
    connect(&m_run, &TimingRun::changed, this, &MainWindowModel::changed);
    connect(&m_run, &TimingRun::statusChanged, this, &MainWindowModel::statusChanged);
    connect(&m_run, &TimingRun::runStarting, m_TmrStat, &SecondTimer::stop);
    // Readings resume after a run only under a live-reading method, and restartStat also writes
    // one reading at once.
    connect(&m_run, &TimingRun::runStopped, this, [this] {
        if (hasLiveReadings(m_controls.method))
            restartStat();
    });
    connect(m_TmrStat, &SecondTimer::timeout, this, &MainWindowModel::tickStat);
    // Unpacks two digits per list: list k reads characters 2k and 2k+1, so a value beginning
    // "0312" puts list 0 at position 3 and list 1 at position 12.
    const QString defaults = defaultPackedCombos();
    for (int k = 0; k < ComboCount; ++k)
        m_controls.cbo[k] = defaults.mid(qsizetype(k) * 2, 2).toInt();
    // Applies the default method's labels, idle tracking and readings timer without emitting
    // changed.
    clickMethod();
}

MainWindowModel::~MainWindowModel() = default;

int MainWindowModel::comboCount(int k)
{
    return (k >= 0 && k < ComboCount) ? ComboCounts[k] : 0;
}

QString MainWindowModel::comboText(int k, int pos)
{
    if (k == CboMethod)
        return methodName(pos);
    // Day positions are shown one higher, so position 0 reads "1"; pressPresentDate subtracts the
    // same one.
    return QString::number(k == CboOnceDay ? pos + 1 : pos);
}

QString MainWindowModel::defaultPackedCombos()
{
    return Setting::MainCombos.defaultValue();
}

QString MainWindowModel::packedCombos() const
{
    QString packed;
    // Each position becomes two digits, position 7 giving "07", which is the inverse of the
    // constructor's unpacking.
    for (int pos : m_controls.cbo)
        packed += PadNumber(pos, 2);
    return packed;
}

QString MainWindowModel::packedTasks() const
{
    QString packed;
    for (auto flag : m_controls.selection)
        packed += QString::number(flag);
    return packed;
}

bool MainWindowModel::setCombo(int k, int pos)
{
    if (k < 0 || k >= ComboCount || pos < 0 || pos >= ComboCounts[k])
        return false;
    m_controls.cbo[k] = pos;
    // The method click runs before changed is emitted, so observers see the new labels and
    // visibility together.
    if (k == CboMethod)
        clickMethod();
    emit changed();
    return true;
}

void MainWindowModel::clickMethod()
{
    m_controls.method = m_controls.cbo[CboMethod];
    setStatusLine(TeElapsedTime, elapsedTimeLabel());
    setStatusLine(TeElapsedSeconds, elapsedSecondsLabel());
    setStatusLine(TeRemainingTime, remainingTimeLabel());
    setStatusLine(TeRemainingSeconds, remainingSecondsLabel());

    // Idle tracking runs only while the idle method is chosen.
    if (m_controls.method == Idle)
        m_probes.startIdleTracking();
    else
        m_probes.stopIdleTracking();
    restartStat();
}

void MainWindowModel::restartStat()
{
    if (hasLiveReadings(m_controls.method)) {
        // An immediate reading fills the status lines without waiting a second for the first
        // timeout.
        tickStat();
        m_TmrStat->start();
    } else {
        m_TmrStat->stop();
    }
}

bool MainWindowModel::isStatTimerActive() const
{
    return m_TmrStat->isActive();
}

void MainWindowModel::tickStat()
{
    switch (m_controls.method) {
    case Idle:
        setStatusLines(idleLines(m_probes.idleSeconds()));
        break;
    case MemoryMonitor:
        setStatusLines(memoryLines(m_probes.memory()));
        break;
    case CpuMonitor:
        // The CPU reading writes only the first status line; the other lines keep their texts.
        setStatusLine(TeElapsedTime, cpuLine(m_probes.cpuUsage()));
        break;
    case NetworkMonitor:
        setStatusLines(netLines(m_probes.netSpeed()));
        break;
    // Methods without live readings change nothing and emit no statusChanged.
    default:
        return;
    }
    emit statusChanged();
}

void MainWindowModel::clickTask(int kind, bool checked)
{
    if (kind < 0 || kind >= TaskKindCount)
        return;
    if (checked) {
        // Checking a task clears every task listed in its row before setting its own flag, so a
        // row {ShutDown, Restart, LogOff} clears those three flags. Empty rows clear nothing, and
        // unchecking clears nothing else.
        static const std::array<std::vector<int>, TaskKindCount> clears = {{
            {Restart, LogOff, Standby, Lock, Hibernate},   // 关机
            {ShutDown, LogOff, Standby, Lock, Hibernate},  // 重启
            {ShutDown, Restart, Standby, Lock, Hibernate}, // 注销
            {ShutDown, Restart, LogOff, Hibernate},        // 待机
            {ShutDown, Restart, LogOff},                   // 锁定
            {},
            {},
            {ShutDown, Restart, LogOff, Standby}, // 休眠
            {},
            {},
            {},
            {},
        }};
        for (int other : clears[kind])
            m_controls.selection[other] = 0;
    }
    m_controls.selection[kind] = checked ? 1 : 0;
    emit changed();
}

bool MainWindowModel::hasTaskWindow(int kind)
{
    return kind == ClosePrograms || kind == OpenFiles || kind == TextReminder || kind == TimeSync;
}

void MainWindowModel::rightClickTask(int kind)
{
    if (kind == ClosePrograms)
        m_ui.openWindow(Ui::Window::ClosePrograms);
    else if (kind == OpenFiles)
        m_ui.openWindow(Ui::Window::OpenFiles);
    else if (kind == TextReminder)
        m_ui.openWindow(Ui::Window::TextReminder);
    else if (kind == TimeSync)
        m_ui.openWindow(Ui::Window::TimeSync);
}

bool MainWindowModel::isComboVisible(int k) const
{
    if (k == CboMethod)
        return true;
    // Relies on the combo order: the countdown lists come right after the method list, then the
    // idle lists, then the once lists.
    if (k <= CboCountdownSeconds)
        return m_controls.method == Countdown;
    if (k <= CboIdleSeconds)
        return m_controls.method == Idle;
    return m_controls.method == Once;
}

bool MainWindowModel::canPostpone() const
{
    return m_run.canPostpone();
}

bool MainWindowModel::isRunActive() const
{
    return m_run.isActive();
}

void MainWindowModel::stopTimers()
{
    m_run.stopTimers();
    // The readings timer belongs to this model, not the run, so it is stopped here as well.
    m_TmrStat->stop();
}

bool MainWindowModel::pressStart()
{
    return m_run.start();
}

void MainWindowModel::pressCancel()
{
    m_run.cancel();
}

void MainWindowModel::setStatusLine(int i, const QString& text)
{
    m_controls.te[i] = text;
}

template <size_t N> void MainWindowModel::setStatusLines(const std::array<QString, N>& lines)
{
    for (size_t i = 0; i < N; ++i)
        m_controls.te[i] = lines[i];
}

void MainWindowModel::pressPresentDate()
{
    const QDateTime now = m_clock.now();
    // Day positions count from 0, so the 15th goes to position 14.
    m_controls.cbo[CboOnceDay] = now.date().day() - 1;
    m_controls.cbo[CboOnceHour] = now.time().hour();
    m_controls.cbo[CboOnceMinute] = now.time().minute();
    m_controls.cbo[CboOnceSecond] = now.time().second();
    emit changed();
}

QString MainWindowModel::uptimeLine() const
{
    return tavrin::uptimeLine(m_clock.uptimeMs());
}

} // namespace tavrin
