#pragma once

#include "core/Types.h"
#include "timing/RunControls.h"

#include <QObject>
#include <QString>

#include <array>

namespace tavrin {

class Clock;
class MethodProbes;
class SecondTimer;
class TimingRun;
class Ui;

/// The main window's state without a screen: list positions, task checkboxes, status lines
/// and the live readings. The run itself is a TimingRun, which the model edits the controls
/// of and starts and cancels at the window's clicks. The window shows it and forwards clicks;
/// tests drive it directly.
class MainWindowModel final : public QObject {
    Q_OBJECT
public:
    using enum RunControls::ComboIndex;
    using enum RunControls::StatusLineIndex;
    static constexpr int ComboCount = RunControls::ComboCount;
    static constexpr int StatusLineCount = RunControls::StatusLineCount;

    /// \a probes gives the readings of the idle and monitor methods; \a run is the main
    /// window's run, whose controls this model edits.
    MainWindowModel(const Clock& clock, Ui& ui, MethodProbes& probes, TimingRun& run,
                    QObject* parent = nullptr);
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
    /// Whether Chk(k) opens a list or settings window on a right click.
    static bool hasTaskWindow(int kind);
    const QString& statusLine(int i) const { return m_controls.te[i]; }
    int method() const { return m_controls.method; }

    // Visibility and enabled states, derived from the method and the run.
    bool isComboVisible(int k) const;
    bool areIdleUnitsVisible() const { return m_controls.method == Countdown || m_controls.method == Idle; }
    bool isOnceRowVisible() const { return m_controls.method == Once; }
    bool isConditionButtonVisible() const { return m_controls.method >= RegularSchedule; }
    bool isRunActive() const;
    /// A countdown, idle wait or once target is counting: it can be put later.
    bool canPostpone() const;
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

    /// One tick of TmrStat: the live readings of the chosen method while no run is active.
    void tickStat();
    bool isStatTimerActive() const;
    /// The uptime line: "系统已经运行时间：H:M:S".
    QString uptimeLine() const;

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

    TimingRun& m_run;
    RunControls& m_controls;
    SecondTimer* m_TmrStat;
};

} // namespace tavrin
