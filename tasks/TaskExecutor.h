#pragma once

#include "core/Types.h"
#include "tasks/TextReminder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavrin {

class ProgramControl;
class SettingsFile;
class TaskPrompt;
class Ui;
struct ListContext;
struct ActionResult;
struct Options;
struct Platform;
struct OpenResult;

/// Carries out one task at a time: the single entry point every firing, the tray menu,
/// the hotkeys and the command line go through.
class TaskExecutor final {
public:
    TaskExecutor(Platform& platform, const Options& options, ProgramControl& program, Ui& ui,
                 ListContext& lists);
    TaskExecutor(const TaskExecutor&) = delete;
    TaskExecutor& operator=(const TaskExecutor&) = delete;

    /// Runs \a kind. Shut down, restart and log off first cancel the run and unload the main
    /// window, and leave TaskReturned false.
    void RunTask(int kind);

    /// Runs a task at once, outside any timing run (the "立即" path), after the single-task
    /// prompt when the options ask for it.
    void runTaskNow(int kind);
    /// The prompt shown before a task runs at once; none in tests that do not give one.
    void setPrompt(TaskPrompt* prompt) { m_prompt = prompt; }

    /// False from the moment RunTask is entered; true once it returned normally.
    bool TaskReturned() const { return m_taskReturned; }

    /// Where the close-programs task reads the process table: "/" unless a test gives a
    /// made-up tree.
    void setProcessRoot(const QString& root) { m_processRoot = root; }

    /// What the time-sync task starts (the main window's FrmZhu_DuiShi); nothing until set.
    void setTimeSync(std::function<void()> start) { m_timeSync = std::move(start); }
    /// Why a file did not open, as the user reads it; empty when it opened.
    static QString openFailureText(const OpenResult& result);

    /// Where the text reminder keeps its settings, and what opens one display window; the
    /// reminder task does nothing until set.
    void setTextReminder(const SettingsFile* settings, std::function<void(const TextReminderSettings&)> show)
    {
        m_reminderSettings = settings;
        m_showReminder = std::move(show);
    }
    /// Shows a reminder with \a settings of the caller's own, as an advanced-schedule entry
    /// does with its text (reminderFromEntryList); no check, no prompt.
    void showTextReminder(const TextReminderSettings& settings);

private:
    void reportRefusal(int kind, const ActionResult& result);
    void openFiles(const QStringList& paths);

    Platform& m_platform;
    const Options& m_options;
    ProgramControl& m_program;
    Ui& m_ui;
    ListContext& m_lists;
    bool m_taskReturned = false;
    TaskPrompt* m_prompt = nullptr;
    QString m_processRoot = QStringLiteral("/");
    std::function<void()> m_timeSync;
    /// Answers of openers that arrive after the executor is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    const SettingsFile* m_reminderSettings = nullptr;
    std::function<void(const TextReminderSettings&)> m_showReminder;
};

} // namespace tavrin
