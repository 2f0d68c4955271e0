#pragma once

#include "core/Types.h"
#include "tasks/TaskPrompt.h"

#include <QObject>
#include <QTimer>

namespace tavrin {

class SoundPlayer;
struct Options;

/// The prompt window frmTx without the window: what it lists, its countdown T, its sound
/// and its answer.
class PromptModel final : public QObject {
    Q_OBJECT
public:
    /// \a promptResult is PromptResult as the caller left it: 100 + TaskKind for a single
    /// task, anything below 100 for a timing run (which lists \a selection). \a timers are
    /// held still by a single-task prompt; may be null.
    PromptModel(const Options& options, SoundPlayer& sound, TaskTimers* timers, int promptResult,
                const TaskSelection& selection, QObject* parent = nullptr);
    ~PromptModel() override;

    /// The window's load: holds the task timers (single task), builds the task list, plays
    /// the sound, sets the countdown from the wait option and starts T.
    void load();
    /// One tick of T; the last one presses C(0).
    void tick();
    /// C(0) run, C(1) cancel or C(2) restart timing, by the user or by the countdown.
    void press(int button);
    /// The window closed any other way (window manager, Alt+F4, the session ending): that
    /// counts as cancel, so a dismissed window never lets a machine shut down.
    void dismiss();

    bool isSingleTask() const { return m_promptResult >= 100; }
    /// The heading L(0).
    static QString heading();
    /// The countdown L(1), "00分59秒".
    const QString& countdownText() const { return m_countdown; }
    /// Lines shown below the task list (who holds a shut-down back); set before load().
    void setNote(const QString& note) { m_note = note; }
    /// The task list L(2): an empty first line, then one task per line, then the note.
    const QString& taskListText() const { return m_taskList; }
    bool isTimerActive() const { return m_T.isActive(); }
    bool isClosed() const { return m_closed; }
    /// The answer once closed (0 run, 1 cancel, 2 restart timing); until then the input.
    int PromptResult() const { return m_promptResult; }

    /// The task names of \a selection in the order a firing runs them.
    static QStringList orderedTaskNames(const TaskSelection& selection);

signals:
    /// The countdown text changed.
    void changed();
    /// The window is to unload.
    void closed();

private:
    void writeCountdown();

    const Options& m_options;
    SoundPlayer& m_sound;
    TaskTimers* m_timers;
    int m_promptResult;
    TaskSelection m_selection;
    QString m_countdown;
    QString m_taskList;
    QString m_note;
    qint32 m_minutesLeft = 0;
    qint32 m_secondsLeft = 0;
    std::array<bool, 3> m_savedTimers{};
    bool m_holding = false;
    bool m_closed = false;
    QTimer m_T;
};

} // namespace tavrin
