#pragma once

#include "tasks/TaskPrompt.h"
#include "timing/PromptModel.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

#include <functional>

namespace tavrin {

class SoundPlayer;
struct Options;

/// The prompt window before tasks run: a heading, the countdown in a big font, the tasks,
/// and 确定, 取消 and (for a timing run) 重新开始计时. It has no close box; closing it any
/// other way counts as 取消.
class frmTx final : public QDialog {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 2730;
    static constexpr int HeightTwips = 4020;
    static constexpr int SingleTaskShorterTwips = 250;

    /// Loads \a model (its sound plays, its countdown starts) and shows its state.
    frmTx(PromptModel& model, bool topmost, QWidget* parent = nullptr);

    // Controls, by the indexes of the control table:
    //   L[L...]   the heading, the countdown and the tasks
    //   C[C...]   确定, 取消, 重新开始计时 (hidden for a single task); a button's index is
    //             the answer it gives
    enum LabelIndex : int { LHeading = 0, LCountdown = 1, LTasks = 2 };
    enum ButtonIndex : int { CRun = PromptRun, CCancel = PromptCancel, CRestartTiming = PromptRestartTiming };

    std::array<QLabel*, 3> L{};
    std::array<QPushButton*, 3> C{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLabels();
    void buildButtons();
    void buildLayout();
    /// Loads the model (its sound plays, its countdown starts), shows it and sizes the window.
    void showModel();

    PromptModel& m_model;
    bool m_topmost;
};

/// Shows frmTx modally for the timing run and for tasks run at once, and keeps the
/// program-wide PromptResult.
class PromptWindowHost final : public TaskPrompt {
public:
    /// \a modalOpen is the program's ModalOpen, set while the prompt is open.
    PromptWindowHost(const Options& options, SoundPlayer& sound, bool& modalOpen);

    /// The main window's task timers, held by a single-task prompt.
    void setTaskTimers(TaskTimers* timers) { m_timers = timers; }

    int promptForRun(const TaskSelection& selection) override;
    int promptForTask(int kind) override;

    /// The last answer; 100 + TaskKind while a single-task prompt is being set up.
    int PromptResult = 0;
    /// The note on who holds back the tasks about to run, asked as the prompt opens.
    std::function<QString(const TaskSelection& tasks)> blockers;

private:
    int show(const TaskSelection& selection);

    const Options& m_options;
    SoundPlayer& m_sound;
    bool& m_modalOpen;
    TaskTimers* m_timers = nullptr;
};

} // namespace tavrin
