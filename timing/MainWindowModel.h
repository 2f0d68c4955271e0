#pragma once

#include "core/Types.h"
#include "timing/AdvancedSchedule.h"
#include "timing/RegularSchedule.h"
#include "tasks/TaskPrompt.h"
#include "timing/TimingRun.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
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

/// The main window's state without a screen: list positions, task checkboxes, status lines
/// and the live readings; the run itself is a TimingRun, reached through here. The window
/// shows it and forwards clicks; tests drive it directly.
class MainWindowModel final : public QObject, public TaskTimers {
    Q_OBJECT
public:
    static constexpr int ComboCount = RunControls::ComboCount;
    static constexpr int StatusLineCount = RunControls::StatusLineCount;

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
    int combo(int k) const { return m_controls.cbo[k]; }
    /// Sets list position \a pos of Cbo(k); for the method list this is the method click.
    /// Returns false when the position does not fit the list.
    bool setCombo(int k, int pos);
    bool task(int kind) const { return m_controls.selection[kind] != 0; }
    const TaskSelection& selection() const { return m_controls.selection; }
    /// A click on Chk(k) that leaves it \a checked; clears the boxes it excludes.
    void clickTask(int kind, bool checked);
    /// The right mouse button released over Chk(k): the task's list or settings window.
    void rightClickTask(int kind);
    const QString& statusLine(int i) const { return m_controls.te[i]; }
    int method() const { return m_controls.method; }

    // Visibility and enabled states, derived from the method and the run.
    bool isComboVisible(int k) const;
    bool areIdleUnitsVisible() const { return m_controls.method == Countdown || m_controls.method == Idle; }
    bool isOnceRowVisible() const { return m_controls.method == Once; }
    bool isConditionButtonVisible() const { return m_controls.method >= RegularSchedule; }
    bool isRunActive() const { return m_run->isActive(); }
    bool areTasksEnabled() const { return !isRunActive() && m_controls.method != AdvancedSchedule; }

    // Buttons
    /// Start: checks the choice, captures the method's parameters and starts the run.
    /// Returns false when a check stopped it.
    bool pressStart();
    /// Cancel: ends the run; the status lines keep their last texts.
    void pressCancel();
    /// Stops every timer of the run and of the live readings (the window unloads).
    void stopTimers();
    /// CB(9): the present day and time into the once method's lists.
    void pressPresentDate();

    /// One tick of TmrTask.
    void tickTask() { m_run->tickTask(); }
    /// One tick of TmrTask2 (the weekly grid) and of TmrTask3 (the dated entries).
    void tickTask2() { m_run->tickTask2(); }
    void tickTask3() { m_run->tickTask3(); }
    /// The grid and the entries of the running schedule, fixed at Start.
    const RegularGrid& grid() const { return m_run->grid(); }
    const AdvancedRun& schedule() const { return m_run->schedule(); }
    /// One tick of TmrStat: the live readings of the chosen method while no run is active.
    void tickStat();
    bool isStatTimerActive() const;
    /// Runs the selected tasks in their fixed order, after the prompt when that option is
    /// on. Returns false when nothing ran.
    bool FireTasks() { return m_run->FireTasks(); }
    /// The prompt shown before tasks run; none in tests that do not give one.
    void setPrompt(TaskPrompt* prompt) { m_run->setPrompt(prompt); }

    // TaskTimers: TmrTask, TmrTask2, TmrTask3.
    std::array<bool, 3> taskTimerStates() const override { return m_run->taskTimerStates(); }
    void setTaskTimerStates(const std::array<bool, 3>& enabled) override
    {
        m_run->setTaskTimerStates(enabled);
    }

    /// The uptime line: "系统已经运行时间：H:M:S".
    QString uptimeLine() const;

    // Run state, readable for the floating window, tray and tests.
    const std::vector<qint32>& counters() const { return m_run->counters(); }
    const QString& monitoredProgram() const { return m_run->monitoredProgram(); }
    int repeatLeft() const { return m_run->repeatLeft(); }
    int repeatState() const { return m_run->repeatState(); }
    bool isTaskTimerActive() const { return m_run->isTaskTimerActive(); }
    TimingRun& run() { return *m_run; }

signals:
    /// Something shown changed: lists, checkboxes, status lines or enabled states.
    void changed();
    /// Only the status lines changed, as on every tick of a run or of the live readings.
    void statusChanged();

private:
    void clickMethod();
    void restartStat();
    void setStatusLine(int i, const QString& text);
    template <size_t N> void setStatusLines(const std::array<QString, N>& lines);

    const Clock& m_clock;
    Ui& m_ui;
    MethodProbes& m_probes;

    RunControls m_controls;
    std::unique_ptr<TimingRun> m_run;

public:
    /// Asked at a Start by the user (not at a repeat's) once the choice passed its checks;
    /// false ends the Start without a run. The run's own hook (declared after it).
    std::function<bool()>& confirmStart;

private:
    SecondTimer* m_TmrStat;
};

} // namespace tavrin
