#pragma once

#include "shell/Tray.h"
#include "shell/TrayMenu.h"

#include <QObject>
#include <QSet>
#include <QSystemTrayIcon>

#include <functional>

class QTimer;

namespace tavrin {

class MainWindowModel;
class ModalWindows;
class ProgramControl;
class TaskStarter;
class Ui;
class frmZhu;
struct Options;
struct Platform;

/// What reaches the main window from outside its own controls: tray clicks, the tray menu,
/// hotkeys and minimising. Acts only between install() (the end of
/// start-up) and uninstall() (the start of shut-down).
class TrayAndHotkeys final : public QObject {
    Q_OBJECT
public:
    /// What the handler acts on.
    struct Links {
        Platform& platform;
        Ui& ui;
        const Options& options;
        /// Cancel and exit from the tray menu.
        ProgramControl& program;
        MainWindowModel& model;
        frmZhu& mainWindow;
        const ModalWindows& modal;
        TaskStarter& tasks;
    };

    explicit TrayAndHotkeys(const Links& links);
    ~TrayAndHotkeys() override;

    void install();
    void uninstall();
    /// Between install() and uninstall(): the program is up and not shutting down.
    bool isInstalled() const { return m_installed; }

    /// The tray icon as option 9 says: added with the window's caption as tip, or removed.
    void applyTray();
    /// Registers the hotkeys of the Hotkeys store with ids 0 to 12; combinations another
    /// program holds are skipped and named to the user once.
    void applyHotkeys();
    void unregisterHotkeys();

    /// A hotkey pressed (id 0 to 12).
    void hotkey(int id);
    /// A click on the tray icon.
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    /// Hides the main window if it could be brought back, else minimises it.
    void hideMainWindow();
    /// Shows a hidden or minimised main window; hides a visible one.
    void toggleMainWindow();
    /// Shows the main window, restored and in front.
    void showMainWindow();
    /// The tray's tip and picture after a change of the run.
    void TickIndicators();

    /// Keeps the main window out of the task list when the tray can bring it back.
    void applyTaskList();

    /// Puts the run this many seconds later, telling the user when it cannot be.
    std::function<void(qint64 seconds)> postpone;

    Tray& tray() { return m_tray; }
    TrayMenu& menu() { return m_menu; }
    bool isMonitorOffWaiting() const;
    /// One tick of TmrGbxsq: the monitor goes off once the hotkey's keys are up.
    void tickGbxsq();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canHide() const;
    /// Names the entries of an unknown form, each once for the life of the program.
    void tellUnknownHotkeys();
    void refuse();
    QString caption() const;

    Platform& m_platform;
    Ui& m_ui;
    const Options& m_options;
    ProgramControl& m_program;
    MainWindowModel& m_model;
    frmZhu& m_window;
    const ModalWindows& m_modal;
    TaskStarter& m_tasks;
    Tray m_tray;
    TrayMenu m_menu;
    QTimer* m_TmrGbxsq = nullptr;
    bool m_installed = false;
    bool m_toldNoTray = false;
    bool m_toldUnavailable = false;
    bool m_refusing = false;
    QSet<QString> m_toldTaken;
    QSet<QString> m_toldUnknown;
};

} // namespace tavrin
