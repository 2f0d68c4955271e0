#pragma once

#include "shell/CommandLine.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

class MainWindowModel;
class SettingsFile;
class TaskExecutor;
class Ui;

/// The drives among \a drives whose name begins with one of \a letters (compared in
/// capitals, blanks skipped), in the order of the letters.
QStringList drivesByLetter(const QStringList& drives, const QString& letters);

/// Acts on one parsed command: selects the task, fills the method's lists or its condition
/// window's stored settings, and starts the run, runs the task at once or moves drive doors.
class CommandRunner {
public:
    /// \a drives are the optical drives found at start-up, read at each command.
    CommandRunner(MainWindowModel& model, TaskExecutor& executor, SettingsFile& settings, Ui& ui,
                  const QStringList& drives);

    /// Opens (true) or closes the named drives' doors.
    std::function<void(const QStringList& drives, bool open)> moveDoors;
    /// Puts the running countdown, idle wait or once target this many seconds later.
    std::function<void(qint64 seconds)> postpone;

    /// \a commandLine is the text \a command came from, for messages.
    void applyCommand(const Command& command, const QString& commandLine = {});

private:
    void selectOnly(int task);
    void startMethod(const Command& command, const QString& commandLine);
    void fillMethodFields(int method, const QStringList& fields);
    void fillMainWindowList(int k, const QString& field);
    void fillConditionFields(int method, const QStringList& fields);
    void fillRegularSchedule(const QStringList& fields);

    MainWindowModel& m_model;
    TaskExecutor& m_executor;
    SettingsFile& m_settings;
    Ui& m_ui;
    const QStringList& m_drives;
};

} // namespace tavrin
