#pragma once

#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/SettingsFile.h"
#include "core/Ui.h"
#include "lists/ListContext.h"
#include "probes/CpuCounters.h"
#include "probes/clsOpenCD.h"
#include "probes/SystemProbes.h"

#include <QObject>

class QDialog;
class QWidget;

#include <memory>

namespace tavrin {

class CommandRunner;
class MainWindowModel;
class TimingRun;
class PromptWindowHost;
class Sounds;
class TaskExecutor;
class TimeSyncTask;
class Ui;
class frmZhu;
class MainWindowProc;
struct Platform;

/// The program's start-up and shut-down around the main window, and the command line.
class Application final : public QObject, public ProgramControl {
    Q_OBJECT
public:
    /// \a programFolder ends in "/"; \a settingsName is the settings file's name in it;
    /// the system readings come from below \a probeRoot ("/" on a real machine).
    Application(Platform& platform, Ui& ui, QString programFolder, const QString& settingsName,
                const QString& probeRoot = QStringLiteral("/"));
    ~Application() override;

    /// Start-up: restores the main window from the settings file, shows it and acts on the
    /// command line (or starts a run when the user asked for that at every start).
    void startup(const QString& commandLine);

    // ProgramControl
    void pressCancel() override;
    bool unloadMainWindow() override;
    void reviveMainWindow() override;
    void processEvents() override;

    /// The system asked the program to end (SIGTERM, SIGINT, SIGHUP): the shut-down runs
    /// without the exit question, so that nothing unsaved is lost.
    void endOnRequest();
    /// The end of the user's session: ends any run and shuts down without the exit
    /// question, with the settings saved.
    void shutdownWithoutQuestion();

    /// Opens the help page in the program folder with the desktop's opener.
    void showHelp();
    /// Hides the main window (minimises it when nothing else could bring it back).
    void hideMainWindow();
    /// The optical drives found at start-up ("sr0", ...).
    const QStringList& driveNames() const { return m_driveNames; }
    /// Opens one of the program's windows modally, with ModalOpen set meanwhile.
    void openWindow(Ui::Window window);

    /// True while a modal window of the program is open.
    bool ModalOpen = false;
    /// True in a Wayland session, where only X11 windows' titles can be seen.
    bool waylandSession = false;

    const QString& programFolder() const { return m_programFolder; }
    SettingsFile& settings() { return m_settings; }
    const Options& options() const { return m_options; }
    ListContext& lists() { return m_lists; }
    TimingRun& run() { return *m_run; }
    MainWindowModel& model() { return *m_model; }
    TaskExecutor& executor() { return *m_executor; }
    TimeSyncTask& timeSync() { return *m_timeSync; }
    frmZhu* mainWindow() { return m_window.get(); }
    Sounds& sounds() { return *m_sounds; }
    PromptWindowHost& prompt() { return *m_prompt; }
    /// Tray, tray menu, hotkeys and the other events from outside the main window.
    MainWindowProc& windowProc() { return *m_proc; }
    bool isUnloaded() const { return m_unloaded; }
    /// Unloaded, and no reminder of the last tasks is left on the screen: nothing keeps the
    /// program.
    bool isDone() const;

signals:
    /// The main window has unloaded; the program ends.
    void unloaded();

private:
    friend class MainWindowProc;
    void connectMainWindow();
    void writeNotice();
    void showMainWindow();
    void waitUntilMainWindowShown();
    void restorePosition();
    void saveMainWindow();
    void listDrives();
    void moveDoors(const QStringList& drives, bool open);
    void showDoorMenu(bool open);
    bool confirmTitleMatching();
    void endOnceNoReminderIsOpen();
    /// The window a new modal window belongs to: the modal window open now, else the main one.
    QWidget* modalOwner() const;
    std::unique_ptr<QDialog> makeWindow(Ui::Window window);
    std::unique_ptr<QDialog> makeProgramMonitor();
    std::unique_ptr<QDialog> makeAdvancedSchedule();
    void openEntryList(int kind, QWidget* owner);

    Platform& m_platform;
    Ui& m_ui;
    QString m_programFolder;
    SettingsFile m_settings;
    Options m_options;
    ListContext m_lists;
    CpuCounters m_cpu;
    clsOpenCD m_drives;
    QStringList m_driveNames;
    std::unique_ptr<SystemProbes> m_probes;
    std::unique_ptr<TaskExecutor> m_executor;
    std::unique_ptr<TimeSyncTask> m_timeSync;
    std::unique_ptr<TimingRun> m_run;
    std::unique_ptr<MainWindowModel> m_model;
    std::unique_ptr<frmZhu> m_window;
    std::unique_ptr<Sounds> m_sounds;
    std::unique_ptr<PromptWindowHost> m_prompt;
    std::unique_ptr<MainWindowProc> m_proc;
    std::unique_ptr<CommandRunner> m_commands;
    bool m_unloaded = false;
    bool m_askBeforeExit = true;
    QString m_probeRoot;
};

} // namespace tavrin
