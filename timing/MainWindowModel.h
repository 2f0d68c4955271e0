#pragma once

#include "core/Types.h"
#include "timing/AdvancedSchedule.h"
#include "timing/RegularSchedule.h"
#include "tasks/TaskPrompt.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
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

/// The main window's state and its timing run, without a screen: list positions, task
/// checkboxes, status lines, the run's counters and the condition timers. The window shows
/// it and forwards clicks; tests drive it directly.
class MainWindowModel final : public QObject, public TaskTimers {
    Q_OBJECT
public:
    static constexpr int ComboCount = 11;
    static constexpr int StatusLineCount = 5;

    /// \a settings is where the condition windows keep their values; \a probes gives the
    /// readings of the idle and monitor methods.
    MainWindowModel(const Clock& clock, const Options& options, TaskExecutor& executor,
                    ProgramControl& program, Ui& ui, MethodProbes& probes, const SettingsFile& settings,
                    const ListContext& lists, QObject* parent = nullptr);
    ~MainWindowModel() override;

    /// Number of entries in list Cbo(k).
    static int comboCount(int k);
    /// Text of entry \a pos of list Cbo(k).
    static QString comboText(int k, int pos);
    /// The eleven list positions packed two digits each, and the default of that value.
    QString packedCombos() const;
    static QString defaultPackedCombos();
    /// TaskSelection as twelve flag digits.
    QString packedTasks() const;

    // Controls
    int combo(int k) const { return m_cbo[k]; }
    /// Sets list position \a pos of Cbo(k); for the method list this is the method click.
    /// Returns false when the position does not fit the list.
    bool setCombo(int k, int pos);
    bool task(int kind) const { return m_selection[kind] != 0; }
    const TaskSelection& selection() const { return m_selection; }
    /// A click on Chk(k) that leaves it \a checked; clears the boxes it excludes.
    void clickTask(int kind, bool checked);
    /// The right mouse button released over Chk(k): the task's list or settings window.
    void rightClickTask(int kind);
    const QString& statusLine(int i) const { return m_te[i]; }
    int method() const { return m_Method; }

    // Visibility and enabled states, derived from the method and the run.
    bool isComboVisible(int k) const;
    bool areIdleUnitsVisible() const { return m_Method == Countdown || m_Method == Idle; }
    bool isOnceRowVisible() const { return m_Method == Once; }
    bool isConditionButtonVisible() const { return m_Method >= RegularSchedule; }
    bool isRunActive() const;
    bool areTasksEnabled() const { return !isRunActive() && m_Method != AdvancedSchedule; }

    // Buttons
    /// Start: checks the choice, captures the method's parameters and starts the run.
    /// Returns false when a check stopped it.
    bool pressStart();
    /// Asked at a Start by the user (not at a repeat's) once the choice passed its checks;
    /// false ends the Start without a run.
    std::function<bool()> confirmStart;
    /// Cancel: ends the run; the status lines keep their last texts.
    void pressCancel();
    /// Stops every timer of the run and of the live readings (the window unloads).
    void stopTimers();
    /// CB(9): the present day and time into the once method's lists.
    void pressPresentDate();

    /// One tick of TmrTask.
    void tickTask();
    /// One tick of TmrTask2 (the weekly grid) and of TmrTask3 (the dated entries).
    void tickTask2();
    void tickTask3();
    /// The grid and the entries of the running schedule, fixed at Start.
    const RegularGrid& grid() const { return m_Grid; }
    const AdvancedRun& schedule() const { return m_schedule; }
    /// One tick of TmrStat: the live readings of the chosen method while no run is active.
    void tickStat();
    bool isStatTimerActive() const;
    /// Runs the selected tasks in their fixed order, after the prompt when that option is
    /// on. Returns false when nothing ran.
    bool FireTasks();
    /// The prompt shown before tasks run; none in tests that do not give one.
    void setPrompt(TaskPrompt* prompt) { m_prompt = prompt; }

    // TaskTimers: TmrTask, TmrTask2, TmrTask3.
    std::array<bool, 3> taskTimerStates() const override;
    void setTaskTimerStates(const std::array<bool, 3>& enabled) override;

    /// The uptime line: "系统已经运行时间：H:M:S".
    QString uptimeLine() const;

    // Run state, readable for the floating window, tray and tests.
    const std::vector<qint32>& counters() const { return m_Counters; }
    const QString& monitoredProgram() const { return m_MonitoredProgram; }
    int repeatLeft() const { return m_RepeatLeft; }
    int repeatState() const { return m_RepeatState; }
    bool isTaskTimerActive() const;

signals:
    /// Something shown changed: lists, checkboxes, status lines or enabled states.
    void changed();

private:
    void clickMethod();
    void afterStep();
    bool captureMethod();
    void restartStat();
    void ComputeOnceRemaining();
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

    std::array<int, ComboCount> m_cbo{};
    TaskSelection m_selection{};
    std::array<QString, StatusLineCount> m_te;

    int m_Method = Countdown;
    std::vector<qint32> m_Counters;
    int m_RepeatLeft = 0;
    int m_RepeatState = 0;
    QString m_MonitoredProgram;
    QDateTime m_previousTick;
    bool m_inTick = false;

    SecondTimer* m_TmrTask;
    SecondTimer* m_TmrStat;
    SecondTimer* m_TmrTask2;
    SecondTimer* m_TmrTask3;
    RegularGrid m_Grid;
    AdvancedRun m_schedule;
    QDateTime m_previousScheduleTick;
    TaskPrompt* m_prompt = nullptr;
    int m_promptAnswer = PromptRun;
};

} // namespace tavrin
