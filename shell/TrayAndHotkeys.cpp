#include "shell/TrayAndHotkeys.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/StringTable.h"
#include "platform/Platform.h"
#include "shell/ModalWindows.h"
#include "shell/TaskStarter.h"
#include "timing/MainWindowModel.h"
#include "timing/frmZhu.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace tavrin {

TrayAndHotkeys::TrayAndHotkeys(const Links& links)
    : m_platform(links.platform), m_ui(links.ui), m_options(links.options), m_program(links.program),
      m_model(links.model), m_window(links.mainWindow), m_modal(links.modal), m_tasks(links.tasks)
{
    m_TmrGbxsq = new QTimer(this);
    m_TmrGbxsq->setInterval(60);
    connect(m_TmrGbxsq, &QTimer::timeout, this, &TrayAndHotkeys::tickGbxsq);

    connect(&m_tray, &Tray::activated, this, &TrayAndHotkeys::trayActivated);
    // Hotkeys arrive inside the display connection's event handling; what they open (a
    // message box, the prompt) runs after it.
    m_platform.hotkeys.setHandler(
        [this](int id) { QTimer::singleShot(0, this, [this, id] { hotkey(id); }); });

    connect(&m_menu, &TrayMenu::toggleMainRequested, this, &TrayAndHotkeys::toggleMainWindow);
    connect(&m_menu, &TrayMenu::startRequested, this, [this] { m_model.pressStart(); });
    connect(&m_menu, &TrayMenu::cancelRequested, this, [this] { m_program.pressCancel(); });
    connect(&m_menu, &TrayMenu::postponeRequested, this, [this] {
        constexpr qint64 TenMinutes = 600;
        if (postpone)
            postpone(TenMinutes);
    });
    connect(&m_menu, &TrayMenu::runNowRequested, this, [this](int kind) { m_tasks.runTaskNow(kind); });
    connect(&m_menu, &TrayMenu::methodChosen, this, [this](int method) {
        if (m_window.isMinimized())
            m_window.showNormal();
        m_model.setCombo(MainWindowModel::CboMethod, method);
    });
    connect(&m_menu, &TrayMenu::exitRequested, this, [this] { m_program.unloadMainWindow(); });
    // 关于... of the tray menu and of the main window: the about window, modally.
    connect(&m_menu, &TrayMenu::aboutRequested, this, [this] { m_ui.openWindow(Ui::Window::About); });
    connect(&m_window, &frmZhu::aboutRequested, this, [this] { m_ui.openWindow(Ui::Window::About); });

    connect(&m_model, &MainWindowModel::changed, this, &TrayAndHotkeys::TickIndicators);
    connect(&m_model, &MainWindowModel::statusChanged, this, &TrayAndHotkeys::TickIndicators);
    m_window.installEventFilter(this);
}

TrayAndHotkeys::~TrayAndHotkeys()
{
    m_platform.hotkeys.setHandler({});
}

void TrayAndHotkeys::install()
{
    m_installed = true;
}

void TrayAndHotkeys::uninstall()
{
    m_installed = false;
    m_TmrGbxsq->stop();
}

QString TrayAndHotkeys::caption() const
{
    return m_window.windowTitle();
}

void TrayAndHotkeys::applyTray()
{
    if (m_options.flag(OptTrayIcon)) {
        m_tray.TrayAdd(Tray::programIcon());
        m_tray.TraySetTip(caption());
    } else {
        m_tray.TrayRemove();
    }
    applyTaskList();
}

bool TrayAndHotkeys::canHide() const
{
    return m_tray.exists() && Tray::isHostAvailable();
}

void TrayAndHotkeys::applyTaskList()
{
    frmZhu* w = &m_window;
    if (w->testAttribute(Qt::WA_WState_Created))
        m_platform.desktopSession.setInTaskList(w->winId(), !canHide());
}

void TrayAndHotkeys::tellUnknownHotkeys()
{
    // Only a settings file edited by hand holds one; the entry stays as it is stored, and
    // does nothing until the user sets it in the settings window.
    QStringList unknown;
    for (int id = 0; id < HotkeyCount; ++id) {
        const QString& entry = m_options.Hotkeys[id];
        if (HotkeyCombo::entryForm(entry) != HotkeyEntryForm::Unknown)
            continue;
        const QString name =
            LoadResText(id == 0 ? Text::HotkeyShowHideMainEntry : Text::TaskShutDown + id - 1);
        const QString item = LoadResText(Text::ItemWithNote).arg(name, entry);
        if (!m_toldUnknown.contains(item)) {
            m_toldUnknown.insert(item);
            unknown << item;
        }
    }
    if (unknown.isEmpty())
        return;
    const QString text =
        LoadResText(Text::HotkeyEntriesUnknown) + unknown.join(LoadResText(Text::EnumerationComma));
    qCWarning(lcHotkeys) << "Hotkey entries of an unknown form are left switched off";
    m_ui.information(text);
}

void TrayAndHotkeys::applyHotkeys()
{
    tellUnknownHotkeys();
    QStringList taken;
    bool unsupported = false;
    for (int id = 0; id < HotkeyCount; ++id) {
        bool ok = false;
        const HotkeyCombo combo = HotkeyCombo::fromEntry(m_options.Hotkeys[id], &ok);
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
        const QString text =
            LoadResText(Text::HotkeysTaken) + taken.join(LoadResText(Text::EnumerationComma));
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

void TrayAndHotkeys::unregisterHotkeys()
{
    for (int id = 0; id < HotkeyCount; ++id)
        m_platform.hotkeys.unregisterHotkey(id);
}

void TrayAndHotkeys::refuse()
{
    // Held or repeated keys would stack one box on the next.
    if (m_refusing)
        return;
    m_refusing = true;
    m_ui.information(LoadResText(Text::CloseWindowFirst));
    m_refusing = false;
}

void TrayAndHotkeys::hotkey(int id)
{
    if (!m_installed)
        return;
    if (m_modal.ModalOpen()) {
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
        m_tasks.runTaskNow(id - 1);
}

bool TrayAndHotkeys::isMonitorOffWaiting() const
{
    return m_TmrGbxsq->isActive();
}

void TrayAndHotkeys::tickGbxsq()
{
    bool ok = false;
    const HotkeyCombo combo = HotkeyCombo::fromEntry(m_options.Hotkeys[MonitorOff + 1], &ok);
    const GlobalHotkeys& keys = m_platform.hotkeys;
    if (keys.isKeyDown(combo.vk))
        return;
    if ((combo.ctrl && keys.isKeyDown(VkControl)) || (combo.alt && keys.isKeyDown(VkMenu)) ||
        (combo.shift && keys.isKeyDown(VkShift)))
        return;
    m_TmrGbxsq->stop();
    m_tasks.runTaskNow(MonitorOff);
}

void TrayAndHotkeys::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (!m_installed)
        return;
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Context)
        return;
    // Hotkeys are refused with a word while a modal window is open; tray clicks just do
    // nothing.
    if (m_modal.ModalOpen())
        return;
    if (reason == QSystemTrayIcon::DoubleClick) {
        toggleMainWindow();
        return;
    }
    frmZhu* w = &m_window;
    const bool shown = w->isVisible() && !w->isMinimized();
    m_menu.setMainVisible(shown);
    // The window the menu acts on comes to the front first; a hidden one stays hidden.
    if (shown) {
        w->raise();
        w->activateWindow();
    }
    m_menu.mn1->exec(QCursor::pos());
}

void TrayAndHotkeys::toggleMainWindow()
{
    const frmZhu* w = &m_window;
    if (w->isVisible() && !w->isMinimized()) {
        hideMainWindow();
        return;
    }
    showMainWindow();
}

void TrayAndHotkeys::showMainWindow()
{
    frmZhu* w = &m_window;
    w->showNormal();
    w->raise();
    w->activateWindow();
}

void TrayAndHotkeys::hideMainWindow()
{
    frmZhu* w = &m_window;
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

void TrayAndHotkeys::TickIndicators()
{
    m_menu.setRunActive(m_model.isRunActive());
    m_menu.setPostponable(m_model.canPostpone());
    if (!m_tray.exists())
        return;
    if (!m_model.isRunActive()) {
        m_tray.TraySetTip(caption());
        m_tray.TraySetIcon(Tray::programIcon(), QStringLiteral("main"));
        return;
    }
    m_tray.TraySetTip(caption() + QStringLiteral(" · ") +
                      m_model.statusLine(MainWindowModel::TeRemainingTime));
    // The picture follows the clock's second, so it changes at most once a second however
    // often the run's state changes.
    if (m_options.flag(OptAnimatedTray) && m_platform.clock.epochMs() / 1000 % 2)
        m_tray.TraySetIcon(Tray::alternateIcon(), QStringLiteral("alternate"));
    else
        m_tray.TraySetIcon(Tray::programIcon(), QStringLiteral("main"));
}

bool TrayAndHotkeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::WindowStateChange) {
        frmZhu* w = &m_window;
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Option 19: a minimised main window leaves the screen and the task list.
        if (m_installed && w->isMinimized() && !(change->oldState() & Qt::WindowMinimized) &&
            m_options.flag(OptHideWhenMinimised) && canHide())
            QTimer::singleShot(0, w, [w] {
                if (w->isMinimized())
                    w->hide();
            });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
