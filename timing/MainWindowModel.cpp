#include "timing/MainWindowModel.h"

#include "tasks/TextReminder.h"

#include "core/Options.h"
#include "core/SettingsFile.h"
#include "core/ProgramControl.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "lists/ListWindowModel.h"
#include "tasks/TaskExecutor.h"
#include "timing/ConditionSettings.h"
#include "probes/MethodProbes.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr std::array<int, MainWindowModel::ComboCount> ComboCounts = {9, 100, 60, 60, 100, 60, 60, 31, 24, 60, 60};

// Slots of m_Counters.
enum Slot : int {
    ElapsedDays = 0,
    ElapsedHours = 1,
    ElapsedMinutes = 2,
    ElapsedSeconds = 3,
    ElapsedTotal = 4,
    RemainingDays = 5,
    RemainingHours = 6,
    RemainingMinutes = 7,
    RemainingSeconds = 8,
    RemainingTotal = 9,
    DelayHours = 10,
    DelayMinutes = 11,
    DelaySeconds = 12,
    Choice = 13,
    Threshold = 14,
    NetThreshold = 15,
};

// Thousands grouped by commas; 0 shows as nothing.
QString grouped(qint64 value)
{
    if (value == 0)
        return {};
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

bool hasLiveReadings(int method)
{
    return method == Idle || method == MemoryMonitor || method == CpuMonitor || method == NetworkMonitor;
}

// The day of the month rolls into the next month as the calendar does (31 April is 1 May).
QDateTime onceTarget(int year, int month, int day, const QTime& time)
{
    return QDateTime(QDate(year, month, 1).addDays(day - 1), time);
}

const QString ElapsedTimeLabel = QStringLiteral("已过时间：");
const QString ElapsedSecondsLabel = QStringLiteral("已过秒数：");
const QString RemainingTimeLabel = QStringLiteral("还剩时间：");
const QString RemainingSecondsLabel = QStringLiteral("还剩秒数：");

// Lock and the tasks that return, then at most one of the system tasks.
constexpr std::array<int, 7> ReturningOrder = {Lock, ClosePrograms, HangUp, OpenFiles, MonitorOff,
                                               TextReminder, TimeSync};
constexpr std::array<int, 5> SystemOrder = {ShutDown, Restart, LogOff, Standby, Hibernate};

} // namespace

MainWindowModel::MainWindowModel(const Clock& clock, const Options& options, TaskExecutor& executor,
                                 ProgramControl& program, Ui& ui, MethodProbes& probes,
                                 const SettingsFile& settings, const ListContext& lists, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_options(options)
    , m_executor(executor)
    , m_program(program)
    , m_ui(ui)
    , m_probes(probes)
    , m_settings(settings)
    , m_lists(lists)
    , m_TmrTask(new SecondTimer([&clock] { return clock.now().time().msec(); }, this))
    , m_TmrStat(new SecondTimer([&clock] { return clock.now().time().msec(); }, this))
    , m_TmrTask2(new SecondTimer([&clock] { return clock.now().time().msec(); }, this))
    , m_TmrTask3(new SecondTimer([&clock] { return clock.now().time().msec(); }, this))
{
    connect(m_TmrTask2, &SecondTimer::timeout, this, &MainWindowModel::tickTask2);
    connect(m_TmrTask3, &SecondTimer::timeout, this, &MainWindowModel::tickTask3);
    connect(m_TmrTask, &SecondTimer::timeout, this, &MainWindowModel::tickTask);
    connect(m_TmrStat, &SecondTimer::timeout, this, &MainWindowModel::tickStat);
    const QString defaults = defaultPackedCombos();
    for (int k = 0; k < ComboCount; ++k)
        m_cbo[k] = defaults.mid(k * 2, 2).toInt();
    clickMethod();
}

MainWindowModel::~MainWindowModel() = default;

int MainWindowModel::comboCount(int k)
{
    return (k >= 0 && k < ComboCount) ? ComboCounts[k] : 0;
}

QString MainWindowModel::comboText(int k, int pos)
{
    if (k == 0)
        return methodName(pos);
    return QString::number(k == 7 ? pos + 1 : pos);
}

QString MainWindowModel::defaultPackedCombos()
{
    return QStringLiteral("0000005900005900000000");
}

QString MainWindowModel::packedCombos() const
{
    QString packed;
    for (int pos : m_cbo)
        packed += PadNumber(pos, 2);
    return packed;
}

QString MainWindowModel::packedTasks() const
{
    QString packed;
    for (auto flag : m_selection)
        packed += QString::number(flag);
    return packed;
}

bool MainWindowModel::setCombo(int k, int pos)
{
    if (k < 0 || k >= ComboCount || pos < 0 || pos >= ComboCounts[k])
        return false;
    m_cbo[k] = pos;
    if (k == 0)
        clickMethod();
    emit changed();
    return true;
}

void MainWindowModel::clickMethod()
{
    m_Method = m_cbo[0];
    setStatusLine(0, ElapsedTimeLabel);
    setStatusLine(1, ElapsedSecondsLabel);
    setStatusLine(2, RemainingTimeLabel);
    setStatusLine(3, RemainingSecondsLabel);

    if (m_Method == Idle)
        m_probes.startIdleTracking();
    else
        m_probes.stopIdleTracking();
    restartStat();
}

void MainWindowModel::restartStat()
{
    if (hasLiveReadings(m_Method)) {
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
    switch (m_Method) {
    case Idle: {
        const std::optional<int> seconds = m_probes.idleSeconds();
        if (!seconds) {
            setStatusLine(0, QStringLiteral("空闲时间：") + LoadResText(1402));
            setStatusLine(1, QStringLiteral("空闲秒数：") + LoadResText(1402));
            break;
        }
        const int n = *seconds;
        const int r = n % 86400;
        setStatusLine(0, QStringLiteral("空闲时间：%1天,%2小时,%3分,%4秒")
                             .arg(n / 86400)
                             .arg(r / 3600)
                             .arg(r % 3600 / 60)
                             .arg(r % 60));
        setStatusLine(1, QStringLiteral("空闲秒数：%1秒").arg(n));
        break;
    }
    case MemoryMonitor: {
        const MemoryReading m = m_probes.memory();
        const std::array<qint64, 4> values = {m.totalPhys, m.availPhys, m.totalVirtual, m.availVirtual};
        const std::array<const char*, 4> labels = {"全部物理内存：", "可用物理内存：", "全部虚拟内存：",
                                                   "可用虚拟内存："};
        for (int i = 0; i < 4; ++i) {
            QString line = QString::fromUtf8(labels[i]) + grouped(values[i]) +
                           QStringLiteral(" KB(%1 MB)").arg(values[i] / 1024);
            if (i == 1)
                line += QStringLiteral("(%1%)").arg(100 - m.load);
            setStatusLine(i, line);
        }
        break;
    }
    case CpuMonitor:
        setStatusLine(0, QStringLiteral("CPU 占用率：%1%").arg(m_probes.cpuUsage()));
        break;
    case NetworkMonitor: {
        const NetReading r = m_probes.netSpeed();
        setStatusLine(0, QStringLiteral("下载流量(KB/s)：%1").arg(r.download));
        setStatusLine(1, QStringLiteral("上传流量(KB/s)：%1").arg(r.upload));
        break;
    }
    default:
        return;
    }
    emit changed();
}

void MainWindowModel::clickTask(int kind, bool checked)
{
    if (kind < 0 || kind >= TaskKindCount)
        return;
    if (checked) {
        static const std::array<std::vector<int>, TaskKindCount> clears = {{
            {Restart, LogOff, Standby, Lock, Hibernate},    // 关机
            {ShutDown, LogOff, Standby, Lock, Hibernate},   // 重启
            {ShutDown, Restart, Standby, Lock, Hibernate},  // 注销
            {ShutDown, Restart, LogOff, Hibernate},         // 待机
            {ShutDown, Restart, LogOff},                    // 锁定
            {}, {},
            {ShutDown, Restart, LogOff, Standby},           // 休眠
            {}, {}, {}, {},
        }};
        for (int other : clears[kind])
            m_selection[other] = 0;
    }
    m_selection[kind] = checked ? 1 : 0;
    emit changed();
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
    if (k == 0)
        return true;
    if (k <= 3)
        return m_Method == Countdown;
    if (k <= 6)
        return m_Method == Idle;
    return m_Method == Once;
}

bool MainWindowModel::isTaskTimerActive() const
{
    return m_TmrTask->isActive();
}

bool MainWindowModel::captureMethod()
{
    auto& c = m_Counters;
    switch (m_Method) {
    case Countdown:
        c.assign(10, 0);
        c[RemainingHours] = m_cbo[1];
        c[RemainingMinutes] = m_cbo[2];
        c[RemainingSeconds] = m_cbo[3];
        return true;
    case Idle:
        if (!m_probes.idleAvailable()) {
            m_ui.information(LoadResText(1401));
            return false;
        }
        c.assign(13, 0);
        c[DelayHours] = m_cbo[4];
        c[DelayMinutes] = m_cbo[5];
        c[DelaySeconds] = m_cbo[6];
        break;
    case Once:
        c.assign(10, 0);
        m_previousTick = m_clock.now();
        return true;
    case RegularSchedule:
        m_Grid = RegularGrid::load(m_settings);
        if (const int question = m_Grid.missingChoice()) {
            m_Grid = {};
            if (m_ui.askYesNo(LoadResText(question)))
                m_ui.openWindow(Ui::Window::RegularSchedule);
            return false;
        }
        c.assign(5, 0);
        return true;
    case MemoryMonitor:
    case CpuMonitor:
    case NetworkMonitor:
    case ProgramMonitor: {
        const ConditionSettings s = ConditionSettings::load(m_Method, m_settings, m_ui);
        if (m_Method == ProgramMonitor) {
            m_MonitoredProgram = s.program.trimmed();
            if (m_MonitoredProgram.isEmpty()) {
                if (m_ui.askYesNo(LoadResText(112)))
                    m_ui.openWindow(Ui::Window::ProgramMonitor);
                return false;
            }
        }
        c.assign(m_Method == NetworkMonitor ? 16 : m_Method == ProgramMonitor ? 14 : 15, 0);
        c[DelayHours] = s.co[0];
        c[DelayMinutes] = s.co[1];
        c[DelaySeconds] = s.co[2];
        c[Choice] = s.co[3];
        // A threshold that is not a whole number counts as 0.
        if (m_Method == MemoryMonitor)
            c[Threshold] = s.number.trimmed().toInt();
        else if (m_Method == CpuMonitor)
            c[Threshold] = s.co[4];
        else if (m_Method == NetworkMonitor) {
            c[Threshold] = s.co[4];
            c[NetThreshold] = s.number.trimmed().toInt();
        }
        break;
    }
    default:
        return false;
    }
    c[RemainingHours] = c[DelayHours];
    c[RemainingMinutes] = c[DelayMinutes];
    c[RemainingSeconds] = c[DelaySeconds];
    return true;
}

bool MainWindowModel::isRunActive() const
{
    return isTaskTimerActive() || m_TmrTask2->isActive() || m_TmrTask3->isActive();
}

bool MainWindowModel::pressStart()
{
    if (isRunActive())
        return false;
    if (m_Method == AdvancedSchedule)
        return captureAdvanced() && startSchedule();
    if (std::all_of(m_selection.begin(), m_selection.end(), [](auto f) { return f == 0; })) {
        m_ui.information(LoadResText(119));
        return false;
    }
    if (m_selection[ClosePrograms] && !CheckClosePrograms(m_lists, m_ui))
        return false;
    if (m_selection[OpenFiles] && !CheckOpenFiles(m_lists, m_ui))
        return false;
    if (m_selection[TextReminder] && !CheckTextReminder(m_settings, m_lists, m_options, m_ui))
        return false;
    if (m_RepeatState == 0 && confirmStart && !confirmStart())
        return false;

    if (!captureMethod()) {
        m_Counters.clear();
        m_MonitoredProgram.clear();
        return false;
    }

    if (m_Method == RegularSchedule)
        return startSchedule();
    m_TmrStat->stop();
    if (m_RepeatState == 0) {
        m_RepeatState = 1;
        m_RepeatLeft = m_options.OptionChoices[ChoiceRepeatCount];
    }
    if (m_Method != Once)
        recomputeRemainingTotal();
    m_TmrTask->start();
    emit changed();
    return true;
}

void MainWindowModel::pressCancel()
{
    m_TmrTask->stop();
    m_TmrTask2->stop();
    m_TmrTask3->stop();
    m_Grid = {};
    m_schedule.clear();
    if (hasLiveReadings(m_Method))
        restartStat();
    if (m_RepeatState == 1)
        m_RepeatState = 0;
    m_Counters.clear();
    m_MonitoredProgram.clear();
    emit changed();
}

void MainWindowModel::recomputeRemainingTotal()
{
    auto& c = m_Counters;
    c[RemainingTotal] = 3600 * c[RemainingHours] + 60 * c[RemainingMinutes] + c[RemainingSeconds];
}

void MainWindowModel::stopTimers()
{
    m_TmrTask->stop();
    m_TmrTask2->stop();
    m_TmrTask3->stop();
    m_TmrStat->stop();
}

void MainWindowModel::pressPresentDate()
{
    const QDateTime now = m_clock.now();
    m_cbo[7] = now.date().day() - 1;
    m_cbo[8] = now.time().hour();
    m_cbo[9] = now.time().minute();
    m_cbo[10] = now.time().second();
    emit changed();
}

void MainWindowModel::setStatusLine(int i, const QString& text)
{
    m_te[i] = text;
}

void MainWindowModel::tickTask()
{
    // A tick that falls due while the previous one still runs tasks is dropped.
    if (m_inTick || m_Counters.size() < 10)
        return;
    m_inTick = true;
    auto& c = m_Counters;
    QString firstSuffix;
    QString secondSuffix;
    const bool holds = stepAndTest(firstSuffix, secondSuffix);
    const QString dhms = QStringLiteral("%1天,%2小时,%3分,%4秒");
    setStatusLine(0, ElapsedTimeLabel +
                         dhms.arg(c[ElapsedDays]).arg(c[ElapsedHours]).arg(c[ElapsedMinutes]).arg(c[ElapsedSeconds]) +
                         firstSuffix);
    setStatusLine(1, ElapsedSecondsLabel + QString::number(c[ElapsedTotal]) + QStringLiteral("秒") + secondSuffix);
    setStatusLine(2, RemainingTimeLabel + dhms.arg(c[RemainingDays])
                                              .arg(c[RemainingHours])
                                              .arg(c[RemainingMinutes])
                                              .arg(c[RemainingSeconds]));
    setStatusLine(3, RemainingSecondsLabel + QString::number(c[RemainingTotal]) + QStringLiteral("秒"));

    if (!holds) {
        for (int slot = ElapsedDays; slot <= ElapsedTotal; ++slot)
            c[slot] = 0;
        c[RemainingHours] = c[DelayHours];
        c[RemainingMinutes] = c[DelayMinutes];
        c[RemainingSeconds] = c[DelaySeconds];
        recomputeRemainingTotal();
        m_inTick = false;
        emit changed();
        return;
    }

    if (c[RemainingTotal] != 0) {
        if (++c[ElapsedSeconds] == 60) {
            c[ElapsedSeconds] = 0;
            if (++c[ElapsedMinutes] == 60) {
                c[ElapsedMinutes] = 0;
                if (++c[ElapsedHours] == 24) {
                    c[ElapsedHours] = 0;
                    ++c[ElapsedDays];
                }
            }
        }
        ++c[ElapsedTotal];
        if (--c[RemainingSeconds] == -1) {
            c[RemainingSeconds] = 59;
            if (--c[RemainingMinutes] == -1) {
                c[RemainingMinutes] = 59;
                if (--c[RemainingHours] == -1) {
                    c[RemainingHours] = 23;
                    --c[RemainingDays];
                }
            }
        }
        --c[RemainingTotal];
        m_inTick = false;
        emit changed();
        return;
    }

    emit changed();
    FireTasks();
    afterStep();
    m_inTick = false;
}

bool MainWindowModel::stepAndTest(QString& firstSuffix, QString& secondSuffix)
{
    auto& c = m_Counters;
    const auto compare = [](qint64 reading, int below, qint64 threshold) {
        return below == 0 ? reading > threshold : reading < threshold;
    };
    switch (m_Method) {
    case Once:
        ComputeOnceRemaining();
        return true;
    case Idle: {
        // A reading that cannot be had counts as input: never shut down under a working user.
        const std::optional<int> seconds = m_probes.idleSeconds();
        return seconds && *seconds >= 1;
    }
    case MemoryMonitor: {
        const MemoryReading shown = m_probes.memory();
        firstSuffix = QStringLiteral("(%1 KB)").arg(grouped(shown.availPhys));
        secondSuffix = QStringLiteral("(%1 MB)(%2%)").arg(grouped(shown.availPhys / 1024)).arg(100 - shown.load);
        return compare(shown.availPhys, c[Choice], c[Threshold]);
    }
    case CpuMonitor: {
        const int load = m_probes.cpuUsage();
        secondSuffix = QStringLiteral("(CPU 占用率：%1%)").arg(load);
        return compare(load, c[Choice], c[Threshold]);
    }
    case NetworkMonitor: {
        const NetReading r = m_probes.netSpeed();
        firstSuffix = QStringLiteral("(下载流量(KB/s)：%1)").arg(r.download);
        secondSuffix = QStringLiteral("(上传流量(KB/s)：%1)").arg(r.upload);
        return compare(c[Choice] == 0 ? r.download : r.upload, c[Threshold], c[NetThreshold]);
    }
    case ProgramMonitor: {
        const bool present = m_probes.programPresent(m_MonitoredProgram);
        return c[Choice] == 0 ? present : !present;
    }
    default:
        return true;
    }
}

void MainWindowModel::ComputeOnceRemaining()
{
    auto& c = m_Counters;
    const auto wholeSecond = [](QDateTime t) {
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    };
    const QDateTime now = wholeSecond(m_clock.now());
    const QTime time(m_cbo[8], m_cbo[9], m_cbo[10]);
    const int day = m_cbo[7] + 1;
    // The target is the first day-and-time after the previous tick, counting from the month
    // before the previous tick's (its day may roll into the next month): day 31 chosen on
    // 30 November is 1 December 00:00 and stays so once December has begun, instead of
    // jumping to 31 December. A target second that fell between two ticks
    // (a busy or suspended moment) is due now; one already past before the run started waits
    // for next month. A clock set back counts from the present month.
    QDateTime after = m_previousTick.isValid() ? wholeSecond(m_previousTick) : now.addSecs(-1);
    if (after > now)
        after = now.addSecs(-1);
    QDate month = QDate(after.date().year(), after.date().month(), 1).addMonths(-1);
    QDateTime target = onceTarget(month.year(), month.month(), day, time);
    while (target <= after) {
        month = month.addMonths(1);
        target = onceTarget(month.year(), month.month(), day, time);
    }
    const qint64 remaining = std::max<qint64>(0, now.secsTo(target));
    m_previousTick = m_clock.now();
    c[RemainingTotal] = qint32(remaining);
    c[RemainingDays] = qint32(remaining / 86400);
    const qint64 r = remaining % 86400;
    c[RemainingHours] = qint32(r / 3600);
    c[RemainingMinutes] = qint32(r % 3600 / 60);
    c[RemainingSeconds] = qint32(r % 60);
}

std::array<bool, 3> MainWindowModel::taskTimerStates() const
{
    return {m_TmrTask->isActive(), m_TmrTask2->isActive(), m_TmrTask3->isActive()};
}

void MainWindowModel::setTaskTimerStates(const std::array<bool, 3>& enabled)
{
    const std::array<SecondTimer*, 3> timers = {m_TmrTask, m_TmrTask2, m_TmrTask3};
    bool any = false;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (enabled[i] == timers[i]->isActive())
            continue;
        enabled[i] ? timers[i]->start() : timers[i]->stop();
        any = true;
    }
    if (any)
        emit changed();
}

bool MainWindowModel::FireTasks()
{
    m_promptAnswer = PromptRun;
    if (m_prompt && m_options.flag(OptPromptBeforeTasks)) {
        m_promptAnswer = m_prompt->promptForRun(m_selection);
        if (m_promptAnswer != PromptRun)
            return false;
    }
    bool ran = false;
    for (int kind : ReturningOrder) {
        if (m_selection[kind]) {
            m_executor.RunTask(kind);
            ran = true;
        }
    }
    for (int kind : SystemOrder) {
        if (m_selection[kind]) {
            m_executor.RunTask(kind);
            ran = true;
            break;
        }
    }
    return ran;
}

void MainWindowModel::afterStep()
{
    if (m_promptAnswer != PromptRun) {
        const bool restart = m_promptAnswer == PromptRestartTiming;
        m_promptAnswer = PromptRun;
        m_RepeatState = 0;
        pressCancel();
        if (restart)
            pressStart();
        return;
    }
    if (!m_executor.TaskReturned())
        return; // shut down, restart or log off ran: the main window is already gone
    if (m_RepeatLeft > 0) {
        --m_RepeatLeft;
        m_RepeatState = 2;
        pressCancel();
        pressStart();
        m_RepeatState = 1;
        return;
    }
    m_RepeatState = 0;
    pressCancel();
    if (m_options.flag(OptExitAfterTasks))
        m_program.unloadMainWindow();
}

QString MainWindowModel::uptimeLine() const
{
    const qint64 total = m_clock.uptimeMs() / 1000;
    return QStringLiteral("系统已经运行时间：%1:%2:%3").arg(total / 3600).arg(total / 60 % 60).arg(total % 60);
}

} // namespace tavrin
