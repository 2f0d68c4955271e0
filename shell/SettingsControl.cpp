/*
 * Connects the settings window to the rest of the shell. The constructor registers a factory that
 * builds frmSz with the links from windowLinks(), and sends both the main window's and the tray
 * menu's settings request to open(). The class also serves as the window's SettingsHost, so 确定, 应用
 * and the restore call back into ApplySettings and the two restore methods here. ApplySettings
 * pushes every option store out to sounds, tray, hotkeys, session start, opacity, log-on and the
 * login marker, and can be run again at any time.
 */
#include "shell/SettingsControl.h"

#include "core/Log.h"
#include "core/Options.h"
#include "platform/Platform.h"
#include "shell/FloatingControl.h"
#include "shell/LogonSettings.h"
#include "shell/MainWindowState.h"
#include "shell/TrayAndHotkeys.h"
#include "shell/WindowFactory.h"
#include "shell/frmSz.h"
#include "sound/Sounds.h"
#include "timing/frmZhu.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tavrin {

SettingsControl::SettingsControl(const Links& links)
    : m_platform(links.platform), m_ui(links.ui), m_settings(links.settings), m_options(links.options),
      m_lists(links.lists), m_passwords(links.passwords), m_sounds(links.sounds), m_tray(links.tray),
      m_floating(links.floating), m_model(links.model), m_mainWindow(links.mainWindow),
      m_windows(links.windows), m_applyAutoHide(links.applyAutoHide)
{
    // The factory lambda captures this, so the destructor must unregister it before the object
    // goes away.
    m_windows.setSettingsWindow(
        [this](QWidget* owner) { return std::make_unique<frmSz>(windowLinks(), owner); });
    connect(&m_mainWindow, &frmZhu::settingsRequested, this, &SettingsControl::open);
    connect(&m_tray.menu(), &TrayMenu::settingsRequested, this, &SettingsControl::open);
}

SettingsControl::~SettingsControl()
{
    // Clears the factory so the window manager is never left holding a lambda with a dangling
    // this.
    m_windows.setSettingsWindow({});
}

SettingsLinks SettingsControl::windowLinks()
{
    // SettingsHost is a private base, so the conversion to the host reference can only happen
    // inside the class.
    SettingsHost& host = *this;
    return SettingsLinks{m_options,   m_settings,           m_lists, m_ui, m_sounds,
                         m_passwords, m_platform.autoLogon, host};
}

void SettingsControl::open()
{
    m_windows.openWindow(Ui::Window::Settings);
    // Not when the program is ending: the window closed because it shuts down.
    if (m_tray.isInstalled())
        m_floating.load();
}

void SettingsControl::ApplySettings()
{
    m_sounds.apply();
    if (m_applyAutoHide)
        m_applyAutoHide();
    m_tray.applyTray();
    // Each apply says it again, so an entry removed behind the program's back comes back.
    if (!m_platform.desktopSession.setStartWithSession(m_options.flag(OptStartWithSession)))
        qCWarning(lcShell) << "Starting with the desktop session could not be set";
    m_tray.applyHotkeys();
    // Without a compositor the window manager ignores the opacity; nothing else changes.
    m_mainWindow.setWindowOpacity(std::clamp(m_options.Opacity[0], 0, 255) / 255.0);
    if (frmSx* floating = m_floating.window())
        floating->setOpacity(m_options.Opacity[1]);
    applyAutoLogon(m_options, m_platform.autoLogon, m_ui);
    applyLoginMarker(m_options, m_passwords, m_ui);
}

void SettingsControl::restoreMainWindow()
{
    restoreDefaultControls(m_model);
    frmZhu& w = m_mainWindow;
    // Uses the screen the window is on, then the primary screen, and finally a fixed 1024×768 size
    // if neither exists.
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->size() : QSize(1024, 768);
    // The window's outer size is in twips, so the screen size is converted to twips before
    // centring and the result converted back to pixels for move().
    const QSize screenTwips(w.twips(screenPx.width()), w.twips(screenPx.height()));
    const QPoint centre = centredPosition(screenTwips, w.outerSizeTwips());
    w.move(w.pixels(centre.x()), w.pixels(centre.y()));
}

void SettingsControl::restoreFloatingWindow()
{
    m_floating.restoreDefaults();
}

} // namespace tavrin
