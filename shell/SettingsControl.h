#pragma once

#include "shell/SettingsWindowModel.h"

#include <QObject>

#include <functional>

namespace tavrin {

class FloatingControl;
class MainWindowModel;
class PasswordStore;
class Sounds;
class TrayAndHotkeys;
class WindowFactory;
class frmZhu;
struct ListContext;
struct Platform;

/// The settings window and applying the options: the main window's 设置(&X)... and the tray's
/// 设置... open it, ApplySettings puts the option stores into effect (at start-up too), and the
/// restore reaches the main and the floating window through it.
class SettingsControl final : public QObject, private SettingsHost {
    Q_OBJECT
public:
    struct Links {
        Platform& platform;
        Ui& ui;
        SettingsFile& settings;
        Options& options;
        ListContext& lists;
        PasswordStore& passwords;
        Sounds& sounds;
        TrayAndHotkeys& tray;
        FloatingControl& floating;
        MainWindowModel& model;
        frmZhu& mainWindow;
        WindowFactory& windows;
        /// The main window's auto-hide as option 15 and its edge say.
        std::function<void()> applyAutoHide;
    };

    explicit SettingsControl(const Links& links);
    ~SettingsControl() override;

    /// Opens the settings window modally; once it is closed the floating window shows again
    /// when its item "显示悬浮窗" is checked.
    void open();
    /// Puts the option stores into effect, in this order: the chimes and the music, auto-hide,
    /// the tray icon, start with the session, the hotkeys, the opacity of the main and the
    /// floating window, the automatic log-on and the login marker. Applying twice gives the
    /// same result.
    void ApplySettings() override;

private:
    void restoreMainWindow() override;
    void restoreFloatingWindow() override;
    SettingsLinks windowLinks();

    Platform& m_platform;
    Ui& m_ui;
    SettingsFile& m_settings;
    Options& m_options;
    ListContext& m_lists;
    PasswordStore& m_passwords;
    Sounds& m_sounds;
    TrayAndHotkeys& m_tray;
    FloatingControl& m_floating;
    MainWindowModel& m_model;
    frmZhu& m_mainWindow;
    WindowFactory& m_windows;
    std::function<void()> m_applyAutoHide;
};

} // namespace tavrin
