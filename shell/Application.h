#pragma once

#include "core/Options.h"
#include "core/PasswordStore.h"
#include "core/ProgramControl.h"
#include "core/SettingsFile.h"
#include "core/Ui.h"
#include "lists/ListContext.h"
#include "probes/CpuCounters.h"
#include "probes/SystemProbes.h"
#include "shell/TaskStarter.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tavrin {

class CommandRunner;
class DriveDoors;
class FloatingControl;
class HelpPage;
class MainWindowDock;
class MainWindowEffects;
class MainWindowModel;
class TimingRun;
class SettingsControl;
class Sounds;
class TaskExecutor;
class TimeSyncTask;
class TrayAndHotkeys;
class Ui;
class WindowFactory;
class frmZhu;
struct Platform;

/// Builds the program's parts and wires them together; runs the start-up and the shut-down
/// around the main window, and the command line.
class Application final : public QObject, public ProgramControl, private TaskStarter {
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
    /// A command line handed over once the program runs, with its message boxes.
    void applyCommandLine(const QString& commandLine);
    /// Asks for the open-program password; true when it was given.
    bool askPassword();

    // ProgramControl
    void pressCancel() override;
    bool unloadMainWindow() override;
    void reviveMainWindow() override;
    void processEvents() override;

    /// The main window's auto-hide as the options say: docked at its edge and on top, or not.
    void applyAutoHide();

    /// The system asked the program to end (SIGTERM, SIGINT, SIGHUP): the shut-down runs
    /// without the exit question, so that nothing unsaved is lost.
    void endOnRequest();
    /// The end of the user's session: ends any run and shuts down without the exit
    /// question, with the settings saved.
    void shutdownWithoutQuestion();

    SettingsFile& settings() { return m_settings; }
    const Clock& clock() const;
    const Options& options() const { return m_options; }
    /// The open-program password and the login marker.
    PasswordStore& passwords() { return m_passwords; }
    /// 取消 in the login window, or a password store that cannot be trusted: the program ends
    /// at once with \a status, with nothing saved and no shut-down (tests put a recorder here).
    std::function<void(int status)> endAtOnce;
    ListContext& lists() { return m_lists; }
    TimingRun& run() { return *m_run; }
    MainWindowModel& model() { return *m_model; }
    TaskExecutor& executor() { return *m_executor; }
    frmZhu* mainWindow() { return m_window.get(); }
    /// The main window's auto-hide, and its start and exit effects.
    MainWindowDock& dock() { return *m_dock; }
    MainWindowEffects& effects() { return *m_effects; }
    Sounds& sounds() { return *m_sounds; }
    /// The program's modal windows.
    WindowFactory& windows() { return *m_windows; }
    /// Tray, tray menu, hotkeys and the other events from outside the main window.
    TrayAndHotkeys& trayAndHotkeys() { return *m_trayAndHotkeys; }
    CommandRunner& commands() { return *m_commands; }
    /// The settings window and ApplySettings.
    SettingsControl& settingsControl() { return *m_settingsControl; }
    bool isUnloaded() const { return m_unloaded; }
    /// The tray, hotkeys, sound and session watch are up: after the first paint, or at once
    /// for a command line or a start hidden.
    bool isStartupFinished() const { return m_startupFinished; }
    /// Unloaded, and no reminder of the last tasks is left on the screen: nothing keeps the
    /// program.
    bool isDone() const;

signals:
    /// The main window has unloaded; the program ends.
    void unloaded();

private:
    void runTaskNow(int kind) override;
    /// The login step: true when the program may open.
    bool passLogin();
    void connectMainWindow();
    void writeNotice();
    void showMainWindow();
    /// The start-up's parts the first paint does without, once it is done.
    void finishAfterFirstPaint();
    void finishStartup();
    void waitUntilMainWindowShown();
    void restorePosition();
    void saveMainWindow();
    bool confirmTitleMatching();
    void endOnceNoReminderIsOpen();

    Platform& m_platform;
    Ui& m_ui;
    QString m_programFolder;
    SettingsFile m_settings;
    PasswordStore m_passwords;
    Options m_options;
    ListContext m_lists;
    CpuCounters m_cpu;
    std::unique_ptr<SystemProbes> m_probes;
    std::unique_ptr<TaskExecutor> m_executor;
    std::unique_ptr<TimeSyncTask> m_timeSync;
    std::unique_ptr<TimingRun> m_run;
    std::unique_ptr<MainWindowModel> m_model;
    std::unique_ptr<frmZhu> m_window;
    std::unique_ptr<Sounds> m_sounds;
    std::unique_ptr<WindowFactory> m_windows;
    std::unique_ptr<HelpPage> m_help;
    std::unique_ptr<TrayAndHotkeys> m_trayAndHotkeys;
    std::unique_ptr<DriveDoors> m_doors;
    std::unique_ptr<FloatingControl> m_floating;
    std::unique_ptr<CommandRunner> m_commands;
    std::unique_ptr<SettingsControl> m_settingsControl;
    std::unique_ptr<MainWindowDock> m_dock;
    std::unique_ptr<MainWindowEffects> m_effects;
    bool m_unloaded = false;
    /// The main window holds what the settings file says: only then does the shut-down save it.
    bool m_restored = false;
    bool m_startupFinished = false;
    bool m_loginAsked = false;
    QObject* m_firstPaintWatch = nullptr;
    bool m_askBeforeExit = true;
    QString m_probeRoot;
};

} // namespace tavrin
