#pragma once

#include "floating/frmSx.h"

#include <QObject>

#include <memory>

namespace tavrin {

class MainWindowModel;
class SettingsFile;
class TrayAndHotkeys;
class Ui;
class frmZhu;
struct Options;
struct Platform;

/// The floating window and what it takes from the rest of the program: its load at start-up
/// and unload at shut-down, the tray menu's "显示悬浮窗" and mn33 with the main window's
/// 悬浮窗 button, the tray menu on the window, and the traffic light of a timing run.
class FloatingControl final : public QObject, private FloatingHost {
    Q_OBJECT
public:
    struct Links {
        Platform& platform;
        Ui& ui;
        SettingsFile& settings;
        const Options& options;
        TrayAndHotkeys& tray;
        MainWindowModel& model;
        frmZhu& mainWindow;
    };

    explicit FloatingControl(const Links& links);
    ~FloatingControl() override;

    /// Loads the window the first time; shows it when "显示悬浮窗" is checked.
    void load();
    /// Hides the window and has it write its settings section; nothing when it never loaded.
    void unload();
    /// The main window's 悬浮窗 button: hides a checked window, shows an unchecked one, and
    /// inverts the check mark.
    void toggleShown();
    /// The settings window's restore: the window as at the first start, applied and shown.
    void restoreDefaults();
    /// The window; null until load().
    frmSx* window() { return m_window.get(); }

private:
    bool isMainWindowVisible() const override;
    void toggleMainWindow() override;
    void popupMenu(QPoint globalPos) override;
    QString remainingTime() const override;

    frmSx& loaded();
    void connectMenu();
    void syncMenu();
    void command(int item);
    void chooseColour(int item);
    void choosePicture();
    void runLight();
    quint32 mainWindowColour() const;

    Platform& m_platform;
    Ui& m_ui;
    SettingsFile& m_settings;
    const Options& m_options;
    TrayAndHotkeys& m_tray;
    MainWindowModel& m_model;
    frmZhu& m_mainWindow;
    std::unique_ptr<frmSx> m_window;
};

} // namespace tavrin
