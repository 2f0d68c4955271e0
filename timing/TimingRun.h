#pragma once

#include "core/Types.h"
#include "timing/AdvancedSchedule.h"
#include "timing/RegularSchedule.h"
#include "timing/ScheduleTick.h"
#include "tasks/TaskPrompt.h"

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

/// The main window's controls as the timing run sees them: it reads the method, the list
/// positions and the task boxes, and writes the status lines.
struct RunControls {
    static constexpr int ComboCount = 11;
    static constexpr int StatusLineCount = 5;

    int method = Countdown;
    std::array<int, ComboCount> cbo{};
    TaskSelection selection{};
    std::array<QString, StatusLineCount> te;
};

/// One timing run of the main window: the start checks, the capture of the method's
/// parameters, the once-a-second step and test, the countdown, the firing of the tasks and
/// the repeats, for every method including the two schedules.
class TimingRun final : public QObject, public TaskTimers {
    Q_OBJECT
public:
    TimingRun(const Clock& clock, const Options& options, TaskExecutor& executor, ProgramControl& program,
              Ui& ui, MethodProbes& probes, const SettingsFile& settings, const ListContext& lists,
              RunControls& controls, QObject* parent = nullptr);
    ~TimingRun() override;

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
    bool captureMethod();
    bool captureMonitor();
    void resetCountdown();
    void advanceOneSecond();
    void afterStep();
    void ComputeOnceRemaining();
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
    void runFiredEntries(const FiredEntries& fired);

    const Clock& m_clock;
    const Options& m_options;
    TaskExecutor& m_executor;
    ProgramControl& m_program;
    Ui& m_ui;
    MethodProbes& m_probes;
    const SettingsFile& m_settings;
    const ListContext& m_lists;
    RunControls& m_controls;

    std::vector<qint32> m_Counters;
    int m_RepeatLeft = 0;
    int m_RepeatState = 0;
    QString m_MonitoredProgram;
    // The once method's previous tick (ms since 1970) and the target it found (s since 1970).
    std::optional<qint64> m_previousTickMs;
    std::optional<qint64> m_onceTarget;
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
