#include "shell/MainWindowProc.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "platform/Platform.h"
#include "shell/Application.h"
#include "tasks/TaskExecutor.h"
#include "timing/MainWindowModel.h"
#include "timing/frmZhu.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace tavrin {

MainWindowProc::MainWindowProc(Application& app, Platform& platform, Ui& ui)
    : m_app(app), m_platform(platform), m_ui(ui)
{
    m_TmrGbxsq = new QTimer(this);
    m_TmrGbxsq->setInterval(60);
    connect(m_TmrGbxsq, &QTimer::timeout, this, &MainWindowProc::tickGbxsq);

    connect(&m_tray, &Tray::activated, this, &MainWindowProc::trayActivated);
    // Hotkeys arrive inside the display connection's event handling; what they open (a
    // message box, the prompt) runs after it.
    m_platform.hotkeys.setHandler(
        [this](int id) { QTimer::singleShot(0, this, [this, id] { hotkey(id); }); });

    connect(&m_menu, &TrayMenu::toggleMainRequested, this, &MainWindowProc::toggleMainWindow);
    connect(&m_menu, &TrayMenu::startRequested, this, [this] { m_app.model().pressStart(); });
    connect(&m_menu, &TrayMenu::cancelRequested, this, [this] { m_app.pressCancel(); });
    connect(&m_menu, &TrayMenu::runNowRequested, this,
            [this](int kind) { m_app.executor().RunTaskNow(kind); });
    connect(&m_menu, &TrayMenu::methodChosen, this, [this](int method) {
        frmZhu* w = m_app.mainWindow();
        if (w->isMinimized())
            w->showNormal();
        m_app.model().setCombo(MainWindowModel::CboMethod, method);
    });
    connect(&m_menu, &TrayMenu::doorsRequested, this, [this](const QStringList& drives, bool open) {
        m_app.processEvents();
        m_app.moveDoors(drives, open);
    });
    connect(&m_menu, &TrayMenu::exitRequested, this, [this] { m_app.unloadMainWindow(); });

    connect(&m_app.model(), &MainWindowModel::changed, this, &MainWindowProc::TickIndicators);
    connect(&m_app.model(), &MainWindowModel::statusChanged, this, &MainWindowProc::TickIndicators);
    m_app.mainWindow()->installEventFilter(this);
}

MainWindowProc::~MainWindowProc()
{
    m_platform.hotkeys.setHandler({});
}

void MainWindowProc::install()
{
    m_installed = true;
}

void MainWindowProc::uninstall()
{
    m_installed = false;
    m_TmrGbxsq->stop();
}

QString MainWindowProc::caption() const
{
    return const_cast<Application&>(m_app).mainWindow()->windowTitle();
}

void MainWindowProc::applyTray()
{
    if (m_app.options().flag(OptTrayIcon)) {
        m_tray.TrayAdd(Tray::programIcon());
        m_tray.TraySetTip(caption());
    } else {
        m_tray.TrayRemove();
    }
    applyTaskList();
}

bool MainWindowProc::canHide() const
{
    return m_tray.exists() && Tray::isHostAvailable();
}

void MainWindowProc::applyTaskList()
{
    frmZhu* w = m_app.mainWindow();
    if (w->testAttribute(Qt::WA_WState_Created))
        m_platform.desktopSession.setInTaskList(w->winId(), !canHide());
}

void MainWindowProc::applyHotkeys()
{
    const Options& options = m_app.options();
    QStringList taken;
    bool unsupported = false;
    for (int id = 0; id < 13; ++id) {
        bool ok = false;
        const HotkeyCombo combo = HotkeyCombo::fromEntry(options.Hotkeys[id], &ok);
        if (!ok) {
            m_platform.hotkeys.unregisterHotkey(id);
            continue;
        }
        switch (m_platform.hotkeys.registerHotkey(id, combo)) {
        case GlobalHotkeys::Result::Registered:
            break;
        case GlobalHotkeys::Result::Taken:
            if (!m_toldTaken.contains(combo.text())) {
                m_toldTaken.insert(combo.text());
                taken << combo.text();
            }
            break;
        case GlobalHotkeys::Result::Unsupported:
            unsupported = true;
            break;
        }
    }
    // Said once, in a box and in the log, so that the user knows which keys do nothing.
    if (!taken.isEmpty()) {
        const QString text = LoadResText(Text::HotkeysTaken) + taken.join(LoadResText(Text::EnumerationComma));
        qWarning("%s", qUtf8Printable(text));
        m_ui.information(text);
    }
    if (unsupported && !m_toldUnavailable) {
        m_toldUnavailable = true;
        const QString reason = m_platform.hotkeys.unavailableReason();
        const QString text = reason.isEmpty() ? LoadResText(Text::HotkeysUnsupported) : reason;
        qWarning("%s", qUtf8Printable(text));
        m_ui.information(text);
    }
}

void MainWindowProc::unregisterHotkeys()
{
    for (int id = 0; id < 13; ++id)
        m_platform.hotkeys.unregisterHotkey(id);
}

void MainWindowProc::refuse()
{
    // Held or repeated keys would stack one box on the next.
    if (m_refusing)
        return;
    m_refusing = true;
    m_ui.information(LoadResText(Text::CloseWindowFirst));
    m_refusing = false;
}

void MainWindowProc::hotkey(int id)
{
    if (!m_installed)
        return;
    if (m_app.ModalOpen) {
        refuse();
        return;
    }
    if (id == 0)
        toggleMainWindow();
    else if (id == MonitorOff + 1) {
        // Releasing the keys would wake the monitor again: wait until they are up.
        if (!m_TmrGbxsq->isActive())
            m_TmrGbxsq->start();
    } else if (id >= 1 && id <= TaskKindCount)
        m_app.executor().RunTaskNow(id - 1);
}

bool MainWindowProc::isMonitorOffWaiting() const
{
    return m_TmrGbxsq->isActive();
}

void MainWindowProc::tickGbxsq()
{
    bool ok = false;
    const HotkeyCombo combo = HotkeyCombo::fromEntry(m_app.options().Hotkeys[MonitorOff + 1], &ok);
    const GlobalHotkeys& keys = m_platform.hotkeys;
    if (keys.isKeyDown(combo.vk))
        return;
    if ((combo.ctrl && keys.isKeyDown(VkControl)) || (combo.alt && keys.isKeyDown(VkMenu)) ||
        (combo.shift && keys.isKeyDown(VkShift)))
        return;
    m_TmrGbxsq->stop();
    m_app.executor().RunTaskNow(MonitorOff);
}

void MainWindowProc::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (!m_installed)
        return;
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Context)
        return;
    // Hotkeys are refused with a word while a modal window is open; tray clicks just do
    // nothing.
    if (m_app.ModalOpen)
        return;
    if (reason == QSystemTrayIcon::DoubleClick) {
        toggleMainWindow();
        return;
    }
    frmZhu* w = m_app.mainWindow();
    const bool shown = w->isVisible() && !w->isMinimized();
    m_menu.setMainVisible(shown);
    // The window the menu acts on comes to the front first; a hidden one stays hidden.
    if (shown) {
        w->raise();
        w->activateWindow();
    }
    m_menu.mn1->exec(QCursor::pos());
}

void MainWindowProc::toggleMainWindow()
{
    frmZhu* w = m_app.mainWindow();
    if (w->isVisible() && !w->isMinimized()) {
        hideMainWindow();
        return;
    }
    w->showNormal();
    w->raise();
    w->activateWindow();
}

void MainWindowProc::hideMainWindow()
{
    frmZhu* w = m_app.mainWindow();
    if (!canHide()) {
        // Hidden with no tray icon, the window could never be brought back.
        w->showMinimized();
        if (!m_toldNoTray) {
            qCWarning(lcShell) << "No system tray: the main window is minimised instead of hidden";
            m_toldNoTray = true;
            m_ui.information(LoadResText(Text::NoSystemTray));
        }
        return;
    }
    // Straight to hidden: a minimise request still on its way to the window manager would
    // iconify the window again once it is shown.
    w->hide();
}

void MainWindowProc::TickIndicators()
{
    m_menu.setRunActive(m_app.model().isRunActive());
    if (!m_tray.exists())
        return;
    if (!m_app.model().isRunActive()) {
        m_tray.TraySetTip(caption());
        m_tray.TraySetIcon(Tray::programIcon(), QStringLiteral("main"));
        return;
    }
    const Options& options = m_app.options();
    m_tray.TraySetTip(caption() + QStringLiteral(" · ") +
                      m_app.model().statusLine(MainWindowModel::TeRemainingTime));
    // The picture follows the clock's second, so it changes at most once a second however
    // often the run's state changes.
    if (options.flag(OptAnimatedTray) && m_platform.clock.epochMs() / 1000 % 2)
        m_tray.TraySetIcon(Tray::alternateIcon(), QStringLiteral("alternate"));
    else
        m_tray.TraySetIcon(Tray::programIcon(), QStringLiteral("main"));
}

bool MainWindowProc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_app.mainWindow() && event->type() == QEvent::WindowStateChange) {
        frmZhu* w = m_app.mainWindow();
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Option 19: a minimised main window leaves the screen and the task list.
        if (m_installed && w->isMinimized() && !(change->oldState() & Qt::WindowMinimized) &&
            m_app.options().flag(OptHideWhenMinimised) && canHide())
            QTimer::singleShot(0, w, [w] {
                if (w->isMinimized())
                    w->hide();
            });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
