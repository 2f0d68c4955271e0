/*
 * Drives one timing run of the main window. start() checks the selection, and captureMethod()
 * sizes m_Counters to the slots the chosen method uses. For the timed methods it then starts
 * TmrTask. On each TmrTask tick, stepAndTest() reads the method's probe and the four status lines
 * are written. The tick then restarts the delay, counts down one second, or fires the tasks, after
 * which afterStep() repeats, cancels or exits. The once method does not count down; each tick
 * derives its remaining time from the clock. m_RepeatState is 0 with no run, 1 while counting, and
 * 2 while afterStep restarts a repeat.
 */
#include "timing/TimingRun.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/SecondTimer.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/ListChecks.h"
#include "platform/Clock.h"
#include "probes/MethodProbes.h"
#include "tasks/TaskExecutor.h"
#include "tasks/TaskOrder.h"
#include "tasks/TextReminder.h"
#include "timing/ConditionSettings.h"
#include "timing/StatusTexts.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace tavrin {

namespace {

// The day of the month rolls into the next month as the calendar does (31 April is 1 May).
QDateTime onceTarget(int year, int month, int day, const QTime& time)
{
    // The chosen day is added to the 1st of the month. For April and day 31, 1 April plus 30 days
    // gives 1 May.
    return QDateTime(QDate(year, month, 1).addDays(day - 1), time);
}

/// Whole seconds since 1970 of \a ms, rounded down (also before 1970).
qint64 wholeSeconds(qint64 ms)
{
    // C++ division truncates toward zero, so negative values are shifted first. For -1 ms,
    // (-1000)/1000 = -1, whereas -1/1000 would give 0.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

} // namespace

TimingRun::TimingRun(const Clock& clock, const Options& options, TaskExecutor& executor,
                     ProgramControl& program, Ui& ui, MethodProbes& probes, const SettingsFile& settings,
                     const ListContext& lists, QObject* parent)
    : QObject(parent), m_clock(clock), m_options(options), m_executor(executor), m_program(program), m_ui(ui),
      m_probes(probes), m_settings(settings), m_lists(lists),
      m_TmrTask(new SecondTimer(ClockPhase(clock), this)),
      m_TmrTask2(new SecondTimer(ClockPhase(clock), this)),
      m_TmrTask3(new SecondTimer(ClockPhase(clock), this))
{
    // The timers are children of this object, so they are destroyed with it. Each timeout has its
    // own tick handler.
    connect(m_TmrTask2, &SecondTimer::timeout, this, &TimingRun::tickTask2);
    connect(m_TmrTask3, &SecondTimer::timeout, this, &TimingRun::tickTask3);
    connect(m_TmrTask, &SecondTimer::timeout, this, &TimingRun::tickTask);
}

TimingRun::~TimingRun() = default;

void TimingRun::stopTimers()
{
    m_TmrTask->stop();
    m_TmrTask2->stop();
    m_TmrTask3->stop();
}

bool TimingRun::captureMethod()
{
    // The size given to m_Counters decides which slots exist. 10 covers the elapsed and remaining
    // slots, 13 adds the Delay slots, and 5 covers only the elapsed slots used by the regular
    // schedule.
    auto& c = m_Counters;
    switch (controls.method) {
    case Countdown:
        c.assign(10, 0);
        c[RemainingHours] = controls.cbo[RunControls::CboCountdownHours];
        c[RemainingMinutes] = controls.cbo[RunControls::CboCountdownMinutes];
        c[RemainingSeconds] = controls.cbo[RunControls::CboCountdownSeconds];
        return true;
    case Idle:
        if (!m_probes.idleAvailable()) {
            m_ui.information(LoadResText(Text::IdleTimeUnavailable));
            return false;
        }
        c.assign(13, 0);
        c[DelayHours] = controls.cbo[RunControls::CboIdleHours];
        c[DelayMinutes] = controls.cbo[RunControls::CboIdleMinutes];
        c[DelaySeconds] = controls.cbo[RunControls::CboIdleSeconds];
        break;
    case Once:
        c.assign(10, 0);
        // The previous tick is seeded with the start moment. findOnceTarget then counts from it,
        // so a target second equal to the start second waits for the next month.
        m_previousTickMs = m_clock.epochMs();
        m_onceTarget.reset();
        return true;
    case RegularSchedule:
        m_Grid = RegularGrid::load(m_settings);
        // A nonzero result is a text id for the question to ask. The grid is dropped so that no
        // half-loaded schedule remains.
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
    case ProgramMonitor:
        if (!captureMonitor())
            return false;
        break;
    default:
        return false;
    }
    // Only Idle and the monitors reach this line, through break. Their countdown starts at the
    // full delay.
    c[RemainingHours] = c[DelayHours];
    c[RemainingMinutes] = c[DelayMinutes];
    c[RemainingSeconds] = c[DelaySeconds];
    return true;
}

bool TimingRun::captureMonitor()
{
    auto& c = m_Counters;
    const ConditionSettings s = ConditionSettings::load(controls.method, m_settings, m_ui);
    if (controls.method == ProgramMonitor) {
        m_MonitoredProgram = s.program.trimmed();
        if (m_MonitoredProgram.isEmpty()) {
            if (m_ui.askYesNo(LoadResText(Text::AskProgramToMonitor)))
                m_ui.openWindow(Ui::Window::ProgramMonitor);
            return false;
        }
    }
    // The sizes match the highest slot each monitor needs: NetThreshold at 16 for network,
    // Threshold at 15 for memory and CPU, and Choice at 14 for the program monitor.
    c.assign(controls.method == NetworkMonitor ? 16 : controls.method == ProgramMonitor ? 14 : 15, 0);
    c[DelayHours] = s.co[ConditionSettings::CoHours];
    c[DelayMinutes] = s.co[ConditionSettings::CoMinutes];
    c[DelaySeconds] = s.co[ConditionSettings::CoSeconds];
    c[Choice] = s.co[ConditionSettings::CoChoice];
    // A threshold that is not a whole number counts as 0.
    if (controls.method == MemoryMonitor)
        c[Threshold] = s.number.trimmed().toInt();
    else if (controls.method == CpuMonitor)
        c[Threshold] = s.co[ConditionSettings::CoSecondField];
    else if (controls.method == NetworkMonitor) {
        // For the network monitor, Threshold holds the above/below flag that stepAndTest passes to
        // compare, and NetThreshold holds the limit.
        c[Threshold] = s.co[ConditionSettings::CoSecondField];
        c[NetThreshold] = s.number.trimmed().toInt();
    }
    return true;
}

bool TimingRun::isActive() const
{
    return isTaskTimerActive() || m_TmrTask2->isActive() || m_TmrTask3->isActive();
}

bool TimingRun::start()
{
    if (isActive())
        return false;
    // The advanced schedule skips the task-selection checks and goes straight to its own capture
    // and start.
    if (controls.method == AdvancedSchedule)
        return captureAdvanced() && startSchedule();
    if (std::all_of(controls.selection.begin(), controls.selection.end(), [](auto f) { return f == 0; })) {
        m_ui.information(LoadResText(Text::NoTaskSelected));
        return false;
    }
    if (controls.selection[ClosePrograms] && !CheckClosePrograms(m_lists, m_ui))
        return false;
    if (controls.selection[OpenFiles] && !CheckOpenFiles(m_lists, m_ui))
        return false;
    if (controls.selection[TextReminder] && !CheckTextReminder(m_settings, m_lists, m_options, m_ui))
        return false;
    // The confirmation is asked only when m_RepeatState is 0. A repeat's restart runs with state 2
    // and is not asked.
    if (m_RepeatState == 0 && confirmStart && !confirmStart())
        return false;

    // Clearing after a failed capture keeps a partly filled counter vector or program name from
    // being seen by the getters.
    if (!captureMethod()) {
        m_Counters.clear();
        m_MonitoredProgram.clear();
        return false;
    }

    // The regular schedule neither takes the repeat count nor starts TmrTask.
    if (controls.method == RegularSchedule)
        return startSchedule();
    emit runStarting();
    // The repeat count is taken only at a user's Start. A repeat keeps the count that afterStep
    // has already decremented.
    if (m_RepeatState == 0) {
        m_RepeatState = 1;
        m_RepeatLeft = m_options.OptionChoices[ChoiceRepeatCount];
    }
    // The once method gets its remaining time from the clock on each tick. The other methods sum
    // it from their hours, minutes and seconds.
    if (controls.method != Once)
        recomputeRemainingTotal();
    m_TmrTask->start();
    emit changed();
    return true;
}

void TimingRun::cancel()
{
    m_TmrTask->stop();
    m_TmrTask2->stop();
    m_TmrTask3->stop();
    m_Grid = {};
    m_schedule.clear();
    emit runStopped();
    // State 2 survives cancel, so the start() that afterStep calls next still sees a repeat.
    if (m_RepeatState == 1)
        m_RepeatState = 0;
    m_Counters.clear();
    m_MonitoredProgram.clear();
    m_postponedTarget.reset();
    emit changed();
}

void TimingRun::recomputeRemainingTotal()
{
    auto& c = m_Counters;
    // For example, 1 h 2 min 3 s gives 3723. RemainingDays is not included; assign leaves it at 0
    // for these methods.
    c[RemainingTotal] = 3600 * c[RemainingHours] + 60 * c[RemainingMinutes] + c[RemainingSeconds];
}

void TimingRun::setStatusLine(int i, const QString& text)
{
    controls.te[i] = text;
}

void TimingRun::tickTask()
{
    // A tick that falls due while the previous one still runs tasks is dropped.
    if (m_inTick || m_Counters.size() < 10)
        return;
    m_inTick = true;
    // The guard clears the flag on every return path, including the early ones after firing.
    const auto endTick = qScopeGuard([this] { m_inTick = false; });
    auto& c = m_Counters;
    QString firstSuffix;
    QString secondSuffix;
    // The step runs before the lines are written, so the suffixes and the once method's remaining
    // time belong to this tick.
    const bool holds = stepAndTest(firstSuffix, secondSuffix);
    setStatusLine(
        RunControls::TeElapsedTime,
        elapsedTimeLine(c[ElapsedDays], c[ElapsedHours], c[ElapsedMinutes], c[ElapsedSeconds], firstSuffix));
    setStatusLine(RunControls::TeElapsedSeconds, elapsedSecondsLine(c[ElapsedTotal], secondSuffix));
    setStatusLine(RunControls::TeRemainingTime, remainingTimeLine(c[RemainingDays], c[RemainingHours],
                                                                  c[RemainingMinutes], c[RemainingSeconds]));
    setStatusLine(RunControls::TeRemainingSeconds, remainingSecondsLine(c[RemainingTotal]));

    // The lines already written show the counters from before the reset. The reset values appear
    // on the next tick.
    if (!holds) {
        resetCountdown();
        emit statusChanged();
        return;
    }

    // Tasks fire only on a tick that starts with 0 remaining. A 3-second countdown shows 3, 2 and
    // 1, then fires on the fourth tick.
    if (c[RemainingTotal] != 0) {
        advanceOneSecond();
        emit statusChanged();
        return;
    }

    m_postponedTarget.reset(); // a repeat finds its own target again
    emit changed();
    FireTasks();
    afterStep();
}

void TimingRun::resetCountdown()
{
    // The condition no longer holds: the delay starts again from its whole length.
    auto& c = m_Counters;
    // Elapsed slots ElapsedDays through ElapsedTotal, 0 to 4, are zeroed.
    for (int slot = ElapsedDays; slot <= ElapsedTotal; ++slot)
        c[slot] = 0;
    c[RemainingHours] = c[DelayHours];
    c[RemainingMinutes] = c[DelayMinutes];
    c[RemainingSeconds] = c[DelaySeconds];
    recomputeRemainingTotal();
}

void TimingRun::advanceOneSecond()
{
    countElapsed();
    auto& c = m_Counters;
    // Borrowing runs like a clock. 1:00:00 becomes 0:59:59. Hours at 0 wrap to 23 and take a day.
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
    // The total is decremented on its own, not recomputed from the parts.
    --c[RemainingTotal];
}

bool TimingRun::stepAndTest(QString& firstSuffix, QString& secondSuffix)
{
    auto& c = m_Counters;
    const auto compare = [](qint64 reading, int below, qint64 threshold) {
        // A flag of 0 means the condition holds above the threshold, otherwise below it. For
        // example, flag 0, threshold 500 and reading 600 holds.
        return below == 0 ? reading > threshold : reading < threshold;
    };
    switch (controls.method) {
    case Once:
        // The once method always holds. Its countdown comes only from the clock.
        ComputeOnceRemaining();
        return true;
    case Idle: {
        // A reading that cannot be had counts as input: never shut down under a working user.
        const std::optional<int> seconds = m_probes.idleSeconds();
        return seconds && *seconds >= 1;
    }
    case MemoryMonitor: {
        // One reading serves the shown figures and the test: each costs a read of /proc.
        const MemoryReading shown = m_probes.memory();
        const std::array<QString, 2> suffixes = memorySuffixes(shown);
        firstSuffix = suffixes[0];
        secondSuffix = suffixes[1];
        return compare(shown.availPhys, c[Choice], c[Threshold]);
    }
    case CpuMonitor: {
        const int load = m_probes.cpuUsage();
        secondSuffix = cpuSuffix(load);
        return compare(load, c[Choice], c[Threshold]);
    }
    case NetworkMonitor: {
        const NetReading r = m_probes.netSpeed();
        const std::array<QString, 2> suffixes = netSuffixes(r);
        firstSuffix = suffixes[0];
        secondSuffix = suffixes[1];
        // Choice picks download (0) or upload. The Threshold slot serves as the above/below flag.
        return compare(c[Choice] == 0 ? r.download : r.upload, c[Threshold], c[NetThreshold]);
    }
    case ProgramMonitor: {
        const bool present = m_probes.programPresent(m_MonitoredProgram);
        // Choice 0 holds while the program is present; any other value holds while it is absent.
        return c[Choice] == 0 ? present : !present;
    }
    default:
        // A countdown has no condition, so it always holds.
        return true;
    }
}

void TimingRun::ComputeOnceRemaining()
{
    const qint64 nowMs = m_clock.epochMs();
    const qint64 nowSecs = wholeSeconds(nowMs);
    if (m_postponedTarget) {
        m_previousTickMs = nowMs;
        // A passed target shows 0, so the next check in tickTask fires.
        setRemaining(std::max<qint64>(0, *m_postponedTarget - nowSecs));
        return;
    }
    // Finding the target takes a zone lookup for each local time it touches. A target more
    // than two minutes off keeps its instant while the clock runs on steadily, for up to a
    // minute, so a change of the machine's zone still shows within it; near the target and
    // after any jump of the clock it is found afresh each tick.
    constexpr qint64 NearSecs = 120;
    constexpr int KeptTicks = 60;
    // The clock counts as steady when a previous tick exists and the clock has moved forward by at
    // most 5 s since it.
    const bool steady = m_previousTickMs && nowMs >= *m_previousTickMs && nowMs - *m_previousTickMs <= 5000;
    if (!steady || !m_onceTarget || *m_onceTarget - nowSecs <= NearSecs || m_onceTargetAge >= KeptTicks) {
        m_onceTarget = findOnceTarget(nowMs);
        m_onceTargetAge = 0;
    } else {
        ++m_onceTargetAge;
    }
    // This is updated only after findOnceTarget, which reads the previous tick as its lower bound.
    m_previousTickMs = nowMs;

    setRemaining(std::max<qint64>(0, *m_onceTarget - nowSecs));
}

// For example, 90061 gives 1 day, 1 h, 1 min and 1 s. postpone's bound of two 366-day years keeps
// remaining well within qint32.
void TimingRun::setRemaining(qint64 remaining)
{
    auto& c = m_Counters;
    c[RemainingTotal] = qint32(remaining);
    c[RemainingDays] = qint32(remaining / 86400);
    const qint64 r = remaining % 86400;
    c[RemainingHours] = qint32(r / 3600);
    c[RemainingMinutes] = qint32(r % 3600 / 60);
    c[RemainingSeconds] = qint32(r % 60);
}

std::optional<qint64> TimingRun::remainingSeconds() const
{
    // The schedules do not run TmrTask, so they report no remaining time.
    if (!isTaskTimerActive() || m_Counters.size() <= RemainingTotal)
        return std::nullopt;
    return m_Counters[RemainingTotal];
}

qint64 TimingRun::elapsedSeconds() const
{
    // The schedules' five slots include ElapsedTotal, so elapsed time is reported for them too.
    return isActive() && m_Counters.size() > ElapsedTotal ? m_Counters[ElapsedTotal] : 0;
}

bool TimingRun::canPostpone() const
{
    const int method = controls.method;
    return isTaskTimerActive() && m_Counters.size() > RemainingTotal &&
           (method == Countdown || method == Idle || method == Once);
}

QString TimingRun::postpone(qint64 seconds)
{
    // 366 days is 31,622,400 s. The refusal message reports it as 527,040 minutes.
    constexpr qint64 Longest = 366LL * 24 * 3600;
    if (!isActive())
        return LoadResText(Text::ControlNoRun);
    if (!canPostpone())
        return LoadResText(Text::ControlCannotPostpone);
    if (seconds <= 0 || seconds > Longest || m_Counters[RemainingTotal] + seconds > 2 * Longest)
        return LoadResText(Text::ControlBadPostponement).arg(Longest / 60);
    if (controls.method == Once) {
        if (!m_postponedTarget)
            ComputeOnceRemaining(); // the first tick may not have found the target yet
        // The target becomes a fixed instant. For remaining 100, seconds 60 and now T, the target
        // is T+160.
        m_postponedTarget = wholeSeconds(m_clock.epochMs()) + m_Counters[RemainingTotal] + seconds;
    }
    // For Idle, this lasts only while the condition holds: resetCountdown restores the full delay,
    // not the postponed one.
    setRemaining(m_Counters[RemainingTotal] + seconds);
    setStatusLine(RunControls::TeRemainingTime,
                  remainingTimeLine(m_Counters[RemainingDays], m_Counters[RemainingHours],
                                    m_Counters[RemainingMinutes], m_Counters[RemainingSeconds]));
    setStatusLine(RunControls::TeRemainingSeconds, remainingSecondsLine(m_Counters[RemainingTotal]));
    qCInfo(lcTiming) << "Run postponed by" << seconds << "s";
    emit statusChanged();
    return {};
}

void TimingRun::resumed()
{
    // Ticks are counted, not the clock: a countdown has not moved while the machine slept.
    // A once target or a schedule's second that passed meanwhile is let go, not run late.
    m_previousScheduleTick = QDateTime();
    // Only a counting once run needs its remaining time recomputed at once. The other methods just
    // wait for their next tick.
    if (!isTaskTimerActive() || controls.method != Once || m_Counters.size() <= RemainingTotal)
        return;
    // Clearing the previous tick makes findOnceTarget count from one second ago. A day-and-time
    // passed during sleep therefore moves to the next month, and the steady test fails.
    m_previousTickMs.reset();
    m_onceTarget.reset();
    // A postponed target that passed during sleep is dropped, and the run falls back to its day
    // and time.
    if (m_postponedTarget && *m_postponedTarget <= wholeSeconds(m_clock.epochMs()))
        m_postponedTarget.reset();
    ComputeOnceRemaining();
    setStatusLine(RunControls::TeRemainingTime,
                  remainingTimeLine(m_Counters[RemainingDays], m_Counters[RemainingHours],
                                    m_Counters[RemainingMinutes], m_Counters[RemainingSeconds]));
    setStatusLine(RunControls::TeRemainingSeconds, remainingSecondsLine(m_Counters[RemainingTotal]));
    emit statusChanged();
}

qint64 TimingRun::findOnceTarget(qint64 nowMs) const
{
    const auto wholeSecond = [](QDateTime t) {
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    };
    const QDateTime now = wholeSecond(QDateTime::fromMSecsSinceEpoch(nowMs));
    const QTime time(controls.cbo[RunControls::CboOnceHour], controls.cbo[RunControls::CboOnceMinute],
                     controls.cbo[RunControls::CboOnceSecond]);
    // Combo index 0 stands for day 1.
    const int day = controls.cbo[RunControls::CboOnceDay] + 1;
    // The target is the first day-and-time after the previous tick, counting from the month
    // before the previous tick's (its day may roll into the next month): day 31 chosen on
    // 30 November is 1 December 00:00 and stays so once December has begun, instead of
    // jumping to 31 December. A target second that fell between two ticks
    // (a busy or suspended moment) is due now; one already past before the run started waits
    // for next month. A clock set back counts from the present month.
    QDateTime after =
        m_previousTickMs ? wholeSecond(QDateTime::fromMSecsSinceEpoch(*m_previousTickMs)) : now.addSecs(-1);
    if (after > now)
        after = now.addSecs(-1);
    QDate month = QDate(after.date().year(), after.date().month(), 1).addMonths(-1);
    QDateTime target = onceTarget(month.year(), month.month(), day, time);
    // Each step moves the target about a month later, so the loop ends once it passes after.
    while (target <= after) {
        month = month.addMonths(1);
        target = onceTarget(month.year(), month.month(), day, time);
    }
    // The result is expressed relative to the whole-second now, so it stays in whole seconds since
    // 1970.
    return now.toSecsSinceEpoch() + now.secsTo(target);
}

std::array<bool, 3> TimingRun::taskTimerStates() const
{
    return {m_TmrTask->isActive(), m_TmrTask2->isActive(), m_TmrTask3->isActive()};
}

void TimingRun::setTaskTimerStates(const std::array<bool, 3>& enabled)
{
    const std::array<SecondTimer*, 3> timers = {m_TmrTask, m_TmrTask2, m_TmrTask3};
    bool any = false;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (enabled[i] == timers[i]->isActive())
            continue;
        // changed is emitted once, and only when at least one timer actually changed state.
        enabled[i] ? timers[i]->start() : timers[i]->stop();
        any = true;
    }
    if (any)
        emit changed();
}

int TimingRun::askPrompt() const
{
    if (m_prompt && m_options.flag(OptPromptBeforeTasks))
        return m_prompt->promptForRun(controls.selection);
    return PromptRun;
}

void TimingRun::followPromptAnswer(int answer, Ticker ticker)
{
    if (answer == PromptCancel) {
        // The state is zeroed before cancel so that a repeat in progress (state 2) ends as well.
        m_RepeatState = 0;
        cancel();
    } else if (answer == PromptRestartTiming) {
        // A schedule skips this occurrence and goes on; a timed method starts over.
        if (ticker == Ticker::Grid) {
            // The grid skips this occurrence and takes its repeat count afresh. Entries are left
            // untouched here.
            m_RepeatLeft = m_options.OptionChoices[ChoiceRepeatCount];
        } else if (ticker == Ticker::Timed) {
            // With state 0, the restart counts as a user's Start: the confirmation is asked again
            // and the repeat count is taken anew.
            m_RepeatState = 0;
            cancel();
            start();
        }
    }
}

bool TimingRun::FireTasks()
{
    m_promptAnswer = askPrompt();
    if (m_promptAnswer != PromptRun)
        return false;
    bool ran = false;
    for (int kind : ReturningTaskOrder) {
        if (controls.selection[kind]) {
            m_executor.RunTask(kind);
            ran = true;
        }
    }
    // Every selected returning task runs, but only the first selected task in SystemTaskOrder
    // runs.
    for (int kind : SystemTaskOrder) {
        if (controls.selection[kind]) {
            m_executor.RunTask(kind);
            ran = true;
            break;
        }
    }
    return ran;
}

void TimingRun::afterStep()
{
    if (m_promptAnswer != PromptRun) {
        // The answer is reset to PromptRun before it is followed, so a restart does not inherit
        // it.
        followPromptAnswer(std::exchange(m_promptAnswer, PromptRun), Ticker::Timed);
        return;
    }
    if (!m_executor.TaskReturned())
        return; // shut down, restart or log off ran: the main window is already gone
    // With a repeat count of 2, the tasks fire three times in all. State 2 during cancel() and
    // start() keeps the state from being zeroed, skips the confirmation and keeps the count.
    if (m_RepeatLeft > 0) {
        --m_RepeatLeft;
        m_RepeatState = 2;
        cancel();
        start();
        m_RepeatState = 1;
        return;
    }
    m_RepeatState = 0;
    cancel();
    if (m_options.flag(OptExitAfterTasks))
        m_program.unloadMainWindow();
}

bool TimingRun::isTaskTimerActive() const
{
    // Only TmrTask drives the countdown, idle, once and monitor methods.
    return m_TmrTask->isActive();
}

} // namespace tavrin
