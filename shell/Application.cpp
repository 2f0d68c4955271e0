#include "shell/Application.h"

#include "core/AtomicFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Platform.h"
#include "probes/ProcessList.h"
#include "shell/CommandLine.h"
#include "shell/CommandRunner.h"
#include "shell/DriveDoors.h"
#include "shell/FloatingControl.h"
#include "shell/FrmDl.h"
#include "shell/HelpPage.h"
#include "shell/MainWindowDock.h"
#include "shell/MainWindowEffects.h"
#include "shell/MainWindowState.h"
#include "shell/SettingsControl.h"
#include "shell/TitleMatching.h"
#include "shell/Tray.h"
#include "shell/TrayAndHotkeys.h"
#include "shell/WindowFactory.h"
#include "sound/Sounds.h"
#include "tasks/FrmWzts2.h"
#include "tasks/TaskExecutor.h"
#include "timesync/TimeSyncTask.h"
#include "timing/ConditionSettings.h"
#include "timing/MainWindowModel.h"
#include "timing/TimingRun.h"
#include "timing/frmTx.h"
#include "timing/frmZhu.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <optional>

namespace tavrin {

namespace {

/// Calls back when the window it watches comes on the screen.
class ExposeWatch final : public QObject {
public:
    explicit ExposeWatch(std::function<void()> exposed) : m_exposed(std::move(exposed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            m_exposed();
        return false;
    }

private:
    std::function<void()> m_exposed;
};

/// A reminder the last tasks put up is still on the screen.
FrmWzts2* openReminder()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* reminder = qobject_cast<FrmWzts2*>(widget); reminder && reminder->isVisible())
            return reminder;
    }
    return nullptr;
}

/// The window that sets the condition of a time method; the fixed-time methods have none.
std::optional<Ui::Window> conditionWindow(int method)
{
    static constexpr std::array<Ui::Window, TimingMethodCount> windows = {
        Ui::Window::RegularSchedule, Ui::Window::RegularSchedule,  Ui::Window::RegularSchedule,
        Ui::Window::RegularSchedule, Ui::Window::AdvancedSchedule, Ui::Window::MemoryMonitor,
        Ui::Window::CpuMonitor,      Ui::Window::NetworkMonitor,   Ui::Window::ProgramMonitor};
    if (method >= RegularSchedule && method < TimingMethodCount)
        return windows[method];
    return std::nullopt;
}

} // namespace

Application::Application(Platform& platform, Ui& ui, QString programFolder, const QString& settingsName,
                         const QString& probeRoot)
    : m_platform(platform), m_ui(ui), m_programFolder(std::move(programFolder)),
      m_settings(m_programFolder + settingsName), m_passwords(m_programFolder + PasswordStore::fileName()),
      m_options(Options::defaults()), m_lists{m_programFolder, {}, false, false}, m_cpu(probeRoot),
      m_probes(
          std::make_unique<SystemProbes>(platform.idle, platform.clock, m_cpu, &platform.windows, probeRoot)),
      m_executor(std::make_unique<TaskExecutor>(platform, m_options, *this, ui, m_lists)),
      m_run(std::make_unique<TimingRun>(platform.clock, m_options, *m_executor, *this, ui, *m_probes,
                                        m_settings, m_lists)),
      m_model(std::make_unique<MainWindowModel>(platform.clock, ui, *m_probes, *m_run)),
      m_window(std::make_unique<frmZhu>(*m_model)),
      m_sounds(std::make_unique<Sounds>(platform.sound, platform.clock, m_options, m_lists, ui)),
      m_windows(std::make_unique<WindowFactory>(platform, ui, m_settings, m_lists, m_options,
                                                m_sounds->player, *m_window)),
      m_help(std::make_unique<HelpPage>(platform.launcher, ui, m_programFolder)), m_probeRoot(probeRoot)
{
    // Made on the first sync: its time-zone data and network stack wait until then.
    m_executor->setTimeSync([this] {
        if (!m_timeSync)
            m_timeSync = std::make_unique<TimeSyncTask>(m_platform.clock, m_platform.clockSetter,
                                                        m_platform.timeServers, m_settings);
        m_timeSync->FrmZhu_DuiShi();
    });
    m_executor->setTextReminder(&m_settings, [this](const TextReminderSettings& settings) {
        showFrmWzts2(settings, m_options, m_sounds->player);
    });
    // Every firing and every task run at once goes through the same prompt.
    PromptWindowHost& prompt = m_windows->prompt();
    prompt.setTaskTimers(m_run.get());
    m_run->setPrompt(&prompt);
    m_executor->setPrompt(&prompt);
    m_settings.setUi(&m_ui); // refusals and failed writes reach the user
    m_run->confirmStart = [this] { return confirmTitleMatching(); };
    // Every window of the program, message boxes and file dialogs too, carries its icon.
    QApplication::setWindowIcon(Tray::programIcon());
    m_trayAndHotkeys = std::make_unique<TrayAndHotkeys>(
        TrayAndHotkeys::Links{platform, ui, m_options, *this, *m_model, *m_window, *m_windows, *this});
    m_doors = std::make_unique<DriveDoors>(platform.opticalDrives, probeRoot, m_trayAndHotkeys->menu());
    m_floating = std::make_unique<FloatingControl>(
        FloatingControl::Links{platform, ui, m_settings, m_options, *m_trayAndHotkeys, *m_model, *m_window});
    m_commands = std::make_unique<CommandRunner>(*m_model, *m_executor, m_settings, m_ui, m_doors->names());
    m_commands->moveDoors = [this](const QStringList& drives, bool open) { m_doors->move(drives, open); };
    m_commands->postpone = [this](qint64 seconds) {
        if (const QString refused = m_run->postpone(seconds); !refused.isEmpty())
            m_ui.information(refused);
    };
    m_trayAndHotkeys->postpone = m_commands->postpone;
    m_windows->setPasswords(&m_passwords);
    m_settingsControl = std::make_unique<SettingsControl>(SettingsControl::Links{
        platform, ui, m_settings, m_options, m_lists, m_passwords, *m_sounds, *m_trayAndHotkeys, *m_floating,
        *m_model, *m_window, *m_windows, [this] { applyAutoHide(); }});
    m_dock = std::make_unique<MainWindowDock>(*m_window, m_options, platform.desktopSession);
    m_effects = std::make_unique<MainWindowEffects>(*m_window, *m_dock);
    endAtOnce = [](int status) { std::_Exit(status); };
    connectMainWindow();
}

void Application::connectMainWindow()
{
    connect(m_window.get(), &frmZhu::exitRequested, this, [this] { unloadMainWindow(); });
    connect(m_window.get(), &frmZhu::helpRequested, m_help.get(), &HelpPage::show);
    connect(m_window.get(), &frmZhu::hideRequested, m_trayAndHotkeys.get(), &TrayAndHotkeys::hideMainWindow);
    connect(m_window.get(), &frmZhu::doorMenuRequested, m_doors.get(), &DriveDoors::showMenu);
    connect(m_window.get(), &frmZhu::floatingRequested, m_floating.get(), &FloatingControl::toggleShown);
    connect(m_window.get(), &frmZhu::conditionRequested, this, [this](int method) {
        if (const auto window = conditionWindow(method))
            m_ui.openWindow(*window);
    });
}

Application::~Application()
{
    // Reminders still open play through this object's sound player: they go first.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* reminder = qobject_cast<FrmWzts2*>(widget))
            delete reminder;
    }
}

const Clock& Application::clock() const
{
    return m_platform.clock;
}

void Application::writeNotice()
{
    m_settings.write(Setting::Notice, LoadResText(Text::SettingsNoticeText));
}

void Application::restorePosition()
{
    frmZhu& w = *m_window;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->size() : QSize(1024, 768);
    const QSize screenTwips(w.twips(screenPx.width()), w.twips(screenPx.height()));
    // The size the fonts give, not the nominal one: at a higher dpi the window is taller.
    bool centred = false;
    const QPoint position = restoredPosition(m_settings, m_ui, screenTwips, w.outerSizeTwips(), &centred);
    w.move(w.pixels(position.x()), w.pixels(position.y()));
    if (centred)
        centreOnScreen(&w); // the frame the window manager draws, known only then
}

void Application::startup(const QString& commandLine)
{
    if (m_cpu.InitCpuCounters())
        m_cpu.CollectCpuCounters();
    removeLeftoverTemporaries(m_programFolder,
                              {m_settings.path().mid(m_programFolder.size()), PasswordStore::fileName()});
    if (!passLogin()) {
        m_unloaded = true;
        // A store that cannot be trusted is a failed start; 取消 is the user's own choice.
        endAtOnce(m_passwords.refusal().isEmpty() ? 0 : 1);
        return;
    }
    restorePosition();
    restoreControls(m_settings, *m_model, m_ui);
    m_options.load(m_settings, m_ui);
    m_restored = true;
    if (m_loginAsked)
        m_options.OptionFlags[OptOpenPassword] = 1;

    m_window->setDriveButtonsEnabled(m_doors->list());
    if (m_options.flag(OptStartExitEffect))
        m_effects->playStart();
    if (m_unloaded)
        return; // ended while the window grew
    showMainWindow();
    if (m_options.flag(OptHideAtStart)) {
        // Never painted: hiding needs the tray now.
        finishStartup();
        m_trayAndHotkeys->hideMainWindow();
    } else {
        finishAfterFirstPaint();
    }

    if (!commandLine.trimmed().isEmpty()) {
        waitUntilMainWindowShown();
        finishStartup(); // the task may hide to the tray or sound at once
    }
    if (m_unloaded)
        return; // ended while a box of the start-up was open
    const Command command = parseCommandLine(commandLine);
    if (!commandLine.trimmed().isEmpty())
        m_commands->applyCommand(command, commandLine);
    else if (m_options.flag(OptAutoStartRun))
        m_model->pressStart();
}

void Application::finishAfterFirstPaint()
{
    // The window paints while its first expose is handled; a zero timer set then runs once
    // that paint is on its way to the screen. A window manager that never shows the window
    // must not leave the program without its tray and hotkeys.
    QTimer::singleShot(1000, this, [this] { finishStartup(); });
    QWindow* handle = m_window->windowHandle();
    if (!handle)
        return;
    if (handle->isExposed()) { // painted while the start effect grew it
        QTimer::singleShot(0, this, [this] { finishStartup(); });
        return;
    }
    m_firstPaintWatch = new ExposeWatch([this] { QTimer::singleShot(0, this, [this] { finishStartup(); }); });
    m_firstPaintWatch->setParent(this);
    handle->installEventFilter(m_firstPaintWatch);
}

void Application::finishStartup()
{
    // The system services, the tray, the hotkeys and sound: none of them is on the first
    // paint, and each costs a connection or a library.
    if (m_startupFinished || m_unloaded)
        return;
    m_startupFinished = true;
    delete m_firstPaintWatch; // never from inside its own event filter: this runs from a timer
    m_firstPaintWatch = nullptr;
    // The platform is of the family that needs no extra rights step; the settings folder
    // stands for the program folder. The file lock and the read wait until the window is up.
    writeNotice();
    m_settingsControl->ApplySettings(); // auto-hide among the rest
    m_trayAndHotkeys->install();
    m_platform.desktopSession.watchEnd([this] { shutdownWithoutQuestion(); });
    m_platform.power.watchSleep([this](bool sleeping) {
        if (!sleeping)
            m_run->resumed();
    });
    m_floating->load(); // after the main window's first paint, which it would only delay
}

bool Application::passLogin()
{
    // A store that cannot be trusted may hide a password: the program stays closed until
    // the user removes the file the message names.
    if (!m_passwords.load()) {
        m_ui.information(m_passwords.refusal());
        return false;
    }
    if (!m_passwords.hasLoginMarker())
        return true;
    m_loginAsked = true;
    return askPassword();
}

bool Application::askPassword()
{
    FrmDl login(m_passwords, m_ui);
    return login.exec() == QDialog::Accepted;
}

void Application::applyCommandLine(const QString& commandLine)
{
    if (m_unloaded || commandLine.trimmed().isEmpty())
        return;
    m_commands->applyCommand(parseCommandLine(commandLine), commandLine);
}

bool Application::confirmTitleMatching()
{
    if (!m_platform.desktopSession.isWayland())
        return true;
    // Entries that name no running program can only match a window's title, and the titles
    // of native Wayland windows cannot be seen: a "关闭后" monitor would fire at once.
    const QStringList entries = programEntries(*m_model, m_settings, m_lists);
    if (entries.isEmpty())
        return true;
    QStringList names;
    QList<qint32> ids;
    GetProcessList(names, ids, m_probeRoot);
    const QStringList byTitle = entriesNotRunning(entries, names);
    if (byTitle.isEmpty())
        return true;
    return m_ui.askYesNo(LoadResText(Text::WaylandTitlesHidden).arg(byTitle.join(u'\n')), Ui::Icon::Question);
}

void Application::pressCancel()
{
    m_model->pressCancel();
}

void Application::runTaskNow(int kind)
{
    m_executor->runTaskNow(kind);
}

void Application::processEvents()
{
    QCoreApplication::processEvents();
}

void Application::applyAutoHide()
{
    m_dock->apply();
}

void Application::saveMainWindow()
{
    frmZhu& w = *m_window;
    // The client area's corner, which the next start restores as such: the frame's corner would
    // bring the window back one caption higher at every start.
    const QPoint corner = w.geometry().topLeft();
    saveMainWindowState(m_settings, QPoint(w.twips(corner.x()), w.twips(corner.y())), *m_model);
}

bool Application::unloadMainWindow()
{
    if (m_unloaded)
        return true;
    if (m_askBeforeExit && !m_options.flag(OptNoExitQuestion) && m_model->isRunActive()) {
        if (!m_ui.askOkCancel(LoadResText(Text::ConfirmExitWhileTiming)))
            return false;
    }
    m_unloaded = true;
    m_effects->restore(); // a start effect under way ends here
    m_sounds->shutDown();
    m_trayAndHotkeys->uninstall();
    m_model->pressCancel();
    m_model->stopTimers();
    m_dock->stop();
    if (m_window->isMinimized())
        m_window->showNormal();
    m_trayAndHotkeys->tray().TrayRemove();
    // Ended before the window was restored (a log-out during the login): what it shows now is
    // not what the file holds, and saving it would wipe the user's settings.
    if (m_restored)
        writeNotice();
    m_floating->unload();
    // Not when the system asked us to end: it waits for nobody's effect.
    const bool effect = m_askBeforeExit && m_options.flag(OptStartExitEffect) && m_window->isVisible();
    if (effect)
        m_effects->pullOnScreen(); // the place the effect shows is the one saved
    else
        m_window->hide();
    m_window->stopTitleTimer();
    if (m_restored)
        saveMainWindow();
    m_trayAndHotkeys->unregisterHotkeys();
    m_cpu.CloseCpuCounters();
    // The program ends once control is back in the event loop and the effect is through,
    // unless the reason for the unload fell through meanwhile.
    const auto end = [this] {
        m_window->hide();
        QMetaObject::invokeMethod(
            this, [this] { endOnceNoReminderIsOpen(); }, Qt::QueuedConnection);
    };
    if (effect)
        m_effects->playExit(end);
    else
        end();
    return true;
}

void Application::endOnRequest()
{
    m_askBeforeExit = false;
    unloadMainWindow();
    // A box or window waiting for an answer would hold the program until someone answers:
    // close them all, the most recent first.
    for (int guard = 0; guard < 32; ++guard) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        dialog->done(QDialog::Rejected);
    }
}

bool Application::isDone() const
{
    return m_unloaded && !(m_askBeforeExit && openReminder());
}

void Application::endOnceNoReminderIsOpen()
{
    if (!m_unloaded)
        return;
    // A reminder the tasks just showed would vanish unread: the program ends when it closes.
    // Not when the system asked us to end: nobody may be there to close it.
    if (FrmWzts2* reminder = m_askBeforeExit ? openReminder() : nullptr) {
        connect(reminder, &QObject::destroyed, this, &Application::endOnceNoReminderIsOpen,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    emit unloaded();
    QCoreApplication::quit();
}

void Application::reviveMainWindow()
{
    if (!m_unloaded)
        return;
    m_unloaded = false;
    m_model->pressCancel(); // the live readings of the chosen method come back
    m_effects->restore();
    showMainWindow();
    if (!m_startupFinished)
        return finishStartup();         // unloaded before the start-up was through
    m_settingsControl->ApplySettings(); // auto-hide among the rest
    m_trayAndHotkeys->install();
    m_floating->load();
}

void Application::showMainWindow()
{
    m_window->show();
    // On the same second boundary as the run's timers, so that one repaint serves both.
    m_window->startTitleTimer(ClockPhase(m_platform.clock));
}

void Application::waitUntilMainWindowShown()
{
    // A task run at once may hide the window and show it again within milliseconds; a window
    // manager that has not taken the window yet can leave it withdrawn, so the task waits
    // for the window to be on the screen.
    QWindow* handle = m_window->windowHandle();
    if (!m_window->isVisible() || !handle || handle->isExposed())
        return;
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    ExposeWatch watch([&loop] { loop.quit(); });
    handle->installEventFilter(&watch);
    loop.exec();
}

void Application::shutdownWithoutQuestion()
{
    endOnRequest();
    m_platform.desktopSession.done(); // the delay lock goes once the settings are saved
}

} // namespace tavrin
