#pragma once

#include "core/Types.h"
#include "tasks/TaskPrompt.h"
#include "timing/AdvancedSchedule.h"
#include "timing/RegularSchedule.h"
#include "timing/RunControls.h"
#include "timing/ScheduleTick.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class Clock;
class MethodProbes;
class ProgramControl;
class SettingsFile;
struct ListContext;
class SecondTimer;
class TaskExecutor;
class Ui;
struct Options;

/// One timing run of the main window: the start checks, the capture of the method's
/// parameters, the once-a-second step and test, the countdown, the firing of the tasks and
/// the repeats, for every method including the two schedules.
class TimingRun final : public QObject, public TaskTimers {
    Q_OBJECT
public:
    TimingRun(const Clock& clock, const Options& options, TaskExecutor& executor, ProgramControl& program,
              Ui& ui, MethodProbes& probes, const SettingsFile& settings, const ListContext& lists,
              QObject* parent = nullptr);
    ~TimingRun() override;

    /// What the main window shows; its model edits the lists and boxes between runs.
    RunControls controls;

    /// Checks the choice, captures the method's parameters and starts the run. Returns false
    /// when a check stopped it or a run is already active.
    bool start();
    /// Asked at a Start by the user (not at a repeat's) once the choice passed its checks;
    /// false ends the Start without a run.
    std::function<bool()> confirmStart;
    /// Ends the run; the status lines keep their last texts.
    void cancel();
    /// Stops the three task timers.
    void stopTimers();

    /// One tick of TmrTask, TmrTask2 (the weekly grid) and TmrTask3 (the dated entries).
    void tickTask();
    void tickTask2();
    void tickTask3();
    /// Runs the selected tasks in their fixed order, after the prompt when that option is
    /// on. Returns false when nothing ran.
    bool FireTasks();
    void setPrompt(TaskPrompt* prompt) { m_prompt = prompt; }

    bool isActive() const;
    bool isTaskTimerActive() const;
    /// Seconds left before the tasks run; none for the schedules or without a run.
    std::optional<qint64> remainingSeconds() const;
    /// Seconds counted since the run, or its condition, began.
    qint64 elapsedSeconds() const;
    /// Whether postpone() can act on the present run: a countdown, an idle wait or a once
    /// target, counting.
    bool canPostpone() const;
    /// Puts the tasks of a countdown, an idle wait or a once target \a seconds later. For
    /// the other methods, without a run or beyond a year, nothing changes and the answer is
    /// the refusal to tell the user; empty when done.
    QString postpone(qint64 seconds);
    /// The machine woke from sleep: what fell due while it slept is not run late, and the
    /// status lines show the present at once.
    void resumed();
    const RegularGrid& grid() const { return m_Grid; }
    const AdvancedRun& schedule() const { return m_schedule; }
    const std::vector<qint32>& counters() const { return m_Counters; }
    const QString& monitoredProgram() const { return m_MonitoredProgram; }
    int repeatLeft() const { return m_RepeatLeft; }
    int repeatState() const { return m_RepeatState; }

    // TaskTimers: TmrTask, TmrTask2, TmrTask3.
    std::array<bool, 3> taskTimerStates() const override;
    void setTaskTimerStates(const std::array<bool, 3>& enabled) override;

signals:
    /// Counters, status lines or timer states changed.
    void changed();
    /// Only the counters and the status lines changed: a tick that did not fire.
    void statusChanged();
    /// The run is about to count: the live readings stop.
    void runStarting();
    /// The run ended; the live readings may start again.
    void runStopped();

private:
    /// Slots of m_Counters; the schedules use the first five.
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

    bool captureMethod();
    bool captureMonitor();
    void resetCountdown();
    void advanceOneSecond();
    void afterStep();
    void ComputeOnceRemaining();
    void setRemaining(qint64 remaining);
    qint64 findOnceTarget(qint64 nowMs) const;
    void recomputeRemainingTotal();
    /// The method's readings before display; answers whether the condition still holds.
    bool stepAndTest(QString& firstSuffix, QString& secondSuffix);
    void setStatusLine(int i, const QString& text);
    bool startSchedule();
    bool captureAdvanced();
    void countElapsed();
    void showElapsed();
    ScheduleTick nextScheduleTick();
    /// The prompt's answer before the selected tasks run: run, cancel or restart timing.
    int askPrompt() const;
    /// The timer whose tick asked the prompt: TmrTask, TmrTask2 or TmrTask3.
    enum class Ticker { Timed, Grid, Entries };
    /// What an answer other than run does to the run: cancel ends it; restart timing starts
    /// a timed method over and lets a schedule skip this occurrence.
    void followPromptAnswer(int answer, Ticker ticker);
    void runFiredEntries(const FiredEntries& fired);

    const Clock& m_clock;
    const Options& m_options;
    TaskExecutor& m_executor;
    ProgramControl& m_program;
    Ui& m_ui;
    MethodProbes& m_probes;
    const SettingsFile& m_settings;
    const ListContext& m_lists;

    std::vector<qint32> m_Counters;
    int m_RepeatLeft = 0;
    int m_RepeatState = 0;
    QString m_MonitoredProgram;
    // The once method's previous tick (ms since 1970) and the target it found (s since 1970).
    std::optional<qint64> m_previousTickMs;
    std::optional<qint64> m_onceTarget;
    // A postponed once run's target (s since 1970), in place of the day and time it found.
    std::optional<qint64> m_postponedTarget;
    int m_onceTargetAge = 0;
    bool m_inTick = false;

    SecondTimer* m_TmrTask;
    SecondTimer* m_TmrTask2;
    SecondTimer* m_TmrTask3;
    RegularGrid m_Grid;
    AdvancedRun m_schedule;
    QDateTime m_previousScheduleTick;
    TaskPrompt* m_prompt = nullptr;
    int m_promptAnswer = PromptRun;
};

} // namespace tavrin
