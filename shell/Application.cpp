#include "shell/Application.h"

#include "core/Failures.h"
#include "core/PackedValue.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Platform.h"
#include "probes/ProcessList.h"
#include "shell/MainWindowProc.h"
#include "shell/Tray.h"
#include "tasks/TaskExecutor.h"
#include "timing/ConditionSettings.h"
#include "lists/FrmGbcx.h"
#include "lists/ListWindow.h"
#include "lists/ListWindowModel.h"
#include "lists/frmProc.h"
#include "timing/ConditionWindow.h"
#include "timing/MainWindowModel.h"
#include "timing/FrmDsdc2.h"
#include "timing/frmDsdc1.h"
#include "timing/frmTx.h"
#include "timing/frmZhu.h"
#include "timesync/TimeSyncTask.h"
#include "timesync/frmDs.h"
#include "sound/Sounds.h"
#include "tasks/FrmWzts.h"
#include "tasks/FrmWzts2.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QFile>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>

namespace tavrin {

namespace {

const QString& mainSection()
{
    static const QString name = LoadResText(620);
    return name;
}

const QString HelpFileName = QStringLiteral("help.html");

/// A reminder the last tasks put up is still on the screen.
FrmWzts2* openReminder()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* reminder = qobject_cast<FrmWzts2*>(widget); reminder && reminder->isVisible())
            return reminder;
    }
    return nullptr;
}

} // namespace

Application::Application(Platform& platform, Ui& ui, QString programFolder, const QString& settingsName,
                         const QString& probeRoot)
    : m_platform(platform)
    , m_ui(ui)
    , m_programFolder(std::move(programFolder))
    , m_settings(m_programFolder + settingsName)
    , m_options(Options::defaults())
    , m_lists{m_programFolder, {}, false, false}
    , m_cpu(probeRoot)
    , m_drives(platform.opticalDrives, probeRoot)
    , m_probes(std::make_unique<SystemProbes>(platform.idle, platform.clock, m_cpu, &platform.windows, probeRoot))
    , m_executor(std::make_unique<TaskExecutor>(platform, m_options, *this, ui, m_lists))
    , m_timeSync(std::make_unique<TimeSyncTask>(platform.clock, platform.clockSetter, m_settings))
    , m_model(std::make_unique<MainWindowModel>(platform.clock, m_options, *m_executor, *this, ui, *m_probes,
                                                m_settings, m_lists))
    , m_window(std::make_unique<frmZhu>(*m_model))
    , m_sounds(std::make_unique<Sounds>(platform.sound, platform.clock, m_options, m_lists, ui))
    , m_prompt(std::make_unique<PromptWindowHost>(m_options, m_sounds->player, ModalOpen))
    , m_probeRoot(probeRoot)
{
    m_executor->setTimeSync([this] { m_timeSync->FrmZhu_DuiShi(); });
    m_executor->setTextReminder(&m_settings, [this](const TextReminderSettings& settings) {
        ShowFrmWzts2(settings, m_options, m_sounds->player);
    });
    // Every firing and every task run at once goes through the same prompt.
    m_prompt->setTaskTimers(m_model.get());
    m_model->setPrompt(m_prompt.get());
    m_executor->setPrompt(m_prompt.get());
    m_settings.setUi(&m_ui); // refusals and failed writes reach the user
    waylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
                     || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    m_model->confirmStart = [this] { return confirmTitleMatching(); };
    m_window->setWindowIcon(Tray::programIcon());
    m_proc = std::make_unique<MainWindowProc>(*this, platform, ui);
    connect(m_window.get(), &frmZhu::exitRequested, this, [this] { unloadMainWindow(); });
    connect(m_window.get(), &frmZhu::helpRequested, this, &Application::showHelp);
    connect(m_window.get(), &frmZhu::hideRequested, this, &Application::hideMainWindow);
    connect(m_window.get(), &frmZhu::doorMenuRequested, this, &Application::showDoorMenu);
    connect(m_window.get(), &frmZhu::conditionRequested, this, [this](int method) {
        static constexpr std::array<Ui::Window, TimingMethodCount> windows = {
            Ui::Window::RegularSchedule, Ui::Window::RegularSchedule, Ui::Window::RegularSchedule,
            Ui::Window::RegularSchedule, Ui::Window::AdvancedSchedule, Ui::Window::MemoryMonitor,
            Ui::Window::CpuMonitor,      Ui::Window::NetworkMonitor,  Ui::Window::ProgramMonitor};
        if (method >= RegularSchedule && method < TimingMethodCount)
            m_ui.openWindow(windows[method]);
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

void Application::writeNotice()
{
    const QString notice = LoadResText(138);
    m_settings.WriteSetting(notice, notice, LoadResText(136));
}

void Application::restorePosition()
{
    frmZhu& w = *m_window;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->size() : QSize(1024, 768);
    const int screenW = w.twips(screenPx.width());
    const int screenH = w.twips(screenPx.height());
    const int width = frmZhu::WidthTwips;
    const int height = frmZhu::HeightTwips;

    // A stored edge that is not a number is reported as the other keys' values are, and the
    // window takes its centred place instead of a guessed 0.
    const auto edge = [this](int resource, int centred) {
        const QString text = m_settings.ReadSettingText(mainSection(), LoadResText(resource), QString());
        if (text.isEmpty())
            return centred;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok) {
            m_ui.information(typeMismatchText(text));
            return centred;
        }
        if (!(value >= -1e9 && value <= 1e9)) {
            m_ui.information(invalidValueText(text));
            return centred;
        }
        return qRound(value);
    };
    int left = edge(1272, qRound((screenW - width) / 2.0));
    int top = edge(1270, qRound((screenH - height) / 2.0));
    // Only a window wholly off the screen comes back; one partly off stays where it was.
    if (left < -width)
        left = 0;
    if (top < -height)
        top = 0;
    if (left > screenW)
        left = screenW - width;
    if (top > screenH)
        top = screenH - height;
    w.move(w.pixels(left), w.pixels(top));
}

void Application::restoreControls()
{
    const QString combos = readFixedLength(m_settings, mainSection(), LoadResText(125),
                                           MainWindowModel::defaultPackedCombos());
    const QStringList fields = splitFields(combos, 2);
    for (int k = 0; k < MainWindowModel::ComboCount; ++k) {
        QString failure;
        if (const auto pos = fieldPosition(fields[k], MainWindowModel::comboCount(k), &failure))
            m_model->setCombo(k, *pos);
        else
            m_ui.information(failure);
    }
    const QString tasks = readFixedLength(m_settings, mainSection(), LoadResText(124), ZeroDigits(TaskKindCount));
    for (int k = 0; k < TaskKindCount; ++k) {
        // A checkbox holds 0, 1 or 2 (greyed); only a "1" checks it, and the click rules keep
        // the system tasks exclusive. Anything else is reported like the other keys' values.
        QString failure;
        if (const auto value = fieldPosition(QString(tasks[k]), 3, &failure)) {
            if (*value == 1)
                m_model->clickTask(k, true);
        } else {
            m_ui.information(failure);
        }
    }
}

void Application::startup(const QString& commandLine)
{
    if (m_cpu.InitCpuCounters())
        m_cpu.CollectCpuCounters();
    // The platform is of the family that needs no extra rights step; the settings folder
    // stands for the program folder.
    writeNotice();
    restorePosition();
    restoreControls();
    m_options.load(m_settings, m_ui);

    showMainWindow();
    listDrives();
    m_sounds->apply(); // the sound part of applying the settings: chimes and music
    m_proc->applyTray();
    m_proc->applyHotkeys();

    if (m_options.flag(OptHideAtStart))
        hideMainWindow();
    m_proc->install();
    m_platform.desktopSession.watchEnd([this] { shutdownWithoutQuestion(); });

    if (m_unloaded)
        return; // ended while a box of the start-up was open
    const Command command = parseCommandLine(commandLine);
    if (!commandLine.trimmed().isEmpty())
        applyCommand(command, commandLine);
    else if (m_options.flag(OptAutoStartRun))
        m_model->pressStart();
}

void Application::fillMethodFields(int method, const QStringList& fields)
{
    // Which main-window lists each method's fields fill; the once method's day is 1-based.
    int first = -1;
    int count = 0;
    if (method == Countdown) {
        first = 1;
        count = 3;
    } else if (method == Idle) {
        first = 4;
        count = 3;
    } else if (method == Once) {
        first = 7;
        count = 4;
    }
    if (first < 0) {
        fillConditionFields(method, fields);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        if (i >= fields.size()) {
            m_ui.information(QStringLiteral("命令行缺少参数：第 %1 项").arg(i + 1));
            continue;
        }
        QString failure;
        const int offset = (k == 7) ? 1 : 0;
        bool ok = false;
        const qint64 number = fields[i].trimmed().toLongLong(&ok);
        const QString asPosition = ok ? QString::number(number - offset) : fields[i];
        if (const auto pos = fieldPosition(asPosition, MainWindowModel::comboCount(k), &failure))
            m_model->setCombo(k, *pos);
        else
            m_ui.information(ok ? invalidValueText(fields[i]) : failure);
    }
}

void Application::fillConditionFields(int method, const QStringList& fields)
{
    if (method == RegularSchedule) {
        // As the schedule window's 确定 would: the named boxes, stored.
        RegularGrid grid = RegularGrid::load(m_settings);
        for (const QString& bad : grid.applyCommandFields(fields))
            m_ui.information(invalidValueText(bad));
        grid.save(m_settings);
        return;
    }
    if (method < MemoryMonitor)
        return; // the advanced schedule runs as saved
    ConditionSettings s = ConditionSettings::load(method, m_settings, m_ui);
    const auto field = [&](int i) { return i < fields.size() ? fields[i].trimmed() : QString(); };
    const auto position = [&](int i, int co) {
        if (i >= fields.size()) {
            m_ui.information(QStringLiteral("命令行缺少参数：第 %1 项").arg(i + 1));
            return;
        }
        QString failure;
        if (const auto pos = fieldPosition(field(i), ConditionSettings::listCounts(method)[co], &failure))
            s.co[co] = *pos;
        else
            m_ui.information(failure);
    };
    const auto isBelow = [&](int i) { return field(i) == QStringLiteral("大于") ? 0 : 1; };
    // Hours, minutes and seconds of the delay, from field \a first on.
    const auto delay = [&](int first) {
        for (int k = 0; k < 3; ++k)
            position(first + k, k);
    };
    switch (method) {
    case MemoryMonitor:
        s.co[3] = isBelow(0);
        s.number = field(1);
        delay(2);
        break;
    case CpuMonitor:
        s.co[3] = isBelow(0);
        position(1, 4);
        delay(2);
        break;
    case NetworkMonitor:
        s.co[3] = field(0) == QStringLiteral("下载时") ? 0 : 1;
        s.co[4] = isBelow(1);
        s.number = field(2);
        delay(3);
        break;
    case ProgramMonitor:
        s.co[3] = field(0) == QStringLiteral("运行时") ? 0 : 1;
        delay(1);
        s.program = field(4);
        break;
    default:
        return;
    }
    // As the window's 确定 would: check the typed number, then store.
    if (!ConditionSettings::historySection(method).isEmpty())
        ValidateNumberCombo(s.number, s.history, m_ui);
    s.save(m_settings);
}

void Application::applyCommand(const Command& command, const QString& commandLine)
{
    switch (command.kind) {
    case Command::Kind::None:
        return;
    case Command::Kind::Start:
        m_model->pressStart();
        return;
    case Command::Kind::RunTaskNow:
        m_executor->RunTaskNow(command.task);
        return;
    case Command::Kind::SelectTask:
    case Command::Kind::StartMethod:
        for (int k = 0; k < TaskKindCount; ++k)
            m_model->clickTask(k, false);
        m_model->clickTask(command.task, true);
        if (command.kind == Command::Kind::SelectTask)
            return;
        // A field that is missing or does not convert starts nothing and changes nothing
        // else: acting on half a command would run a task nobody asked for.
        if (const QString problem = checkCommandFields(command, commandLine); !problem.isEmpty()) {
            m_ui.information(problem);
            return;
        }
        m_model->setCombo(0, command.method);
        fillMethodFields(command.method, command.fields);
        m_model->pressStart();
        return;
    case Command::Kind::OpenAllDoors:
    case Command::Kind::CloseAllDoors:
        moveDoors(m_driveNames, command.kind == Command::Kind::OpenAllDoors);
        return;
    case Command::Kind::OpenDoors:
    case Command::Kind::CloseDoors: {
        // Each character names the drives whose name begins with it, compared in capitals.
        QStringList chosen;
        for (QChar letter : command.letters) {
            for (const QString& drive : m_driveNames) {
                if (!letter.isSpace() && drive.front().toUpper() == letter.toUpper())
                    chosen << drive;
            }
        }
        moveDoors(chosen, command.kind == Command::Kind::OpenDoors);
        return;
    }
    }
}

bool Application::confirmTitleMatching()
{
    if (!waylandSession)
        return true;
    // Entries that name no running program can only match a window's title, and the titles
    // of native Wayland windows cannot be seen: a "关闭后" monitor would fire at once.
    QStringList entries;
    if (m_model->method() == ProgramMonitor) {
        const QString program =
            m_settings.ReadSettingText(methodName(ProgramMonitor), LoadResText(126), QString()).trimmed();
        if (!program.isEmpty())
            entries << program;
    }
    if (m_model->task(ClosePrograms)) {
        for (const ListEntry& entry : LoadListEntries(ListKind::ClosePrograms, m_lists)) {
            if (entry.checked && !entry.text.trimmed().isEmpty())
                entries << entry.text.trimmed();
        }
    }
    if (entries.isEmpty())
        return true;
    QStringList names;
    QList<qint32> ids;
    GetProcessList(names, ids, m_probeRoot);
    QStringList byTitle;
    for (const QString& entry : std::as_const(entries)) {
        if (!names.contains(entry, Qt::CaseSensitive) && !byTitle.contains(entry))
            byTitle << entry;
    }
    if (byTitle.isEmpty())
        return true;
    return m_ui.askYesNo(LoadResText(1462).arg(byTitle.join(u'\n')), Ui::Icon::Question);
}

void Application::listDrives()
{
    m_driveNames.clear();
    m_drives.GetCDROM(m_driveNames);
    m_proc->menu().setDrives(m_driveNames);
    m_window->setDriveButtonsEnabled(!m_driveNames.isEmpty());
}

void Application::moveDoors(const QStringList& drives, bool open)
{
    for (const QString& drive : drives)
        m_drives.OpenCDROM(drive, open);
}

void Application::showDoorMenu(bool open)
{
    if (m_driveNames.isEmpty())
        return;
    TrayMenu& menu = m_proc->menu();
    (open ? menu.mn34 : menu.mn35)->exec(QCursor::pos());
}

void Application::pressCancel()
{
    m_model->pressCancel();
}

void Application::processEvents()
{
    QCoreApplication::processEvents();
}

void Application::saveMainWindow()
{
    frmZhu& w = *m_window;
    m_settings.WriteSetting(mainSection(), LoadResText(1272), QString::number(w.twips(w.x())));
    m_settings.WriteSetting(mainSection(), LoadResText(1270), QString::number(w.twips(w.y())));
    m_settings.WriteSetting(mainSection(), LoadResText(125), m_model->packedCombos());
    m_settings.WriteSetting(mainSection(), LoadResText(124), m_model->packedTasks());
}

bool Application::unloadMainWindow()
{
    if (m_unloaded)
        return true;
    if (m_askBeforeExit && !m_options.flag(OptNoExitQuestion) && m_model->isRunActive()) {
        if (!m_ui.askOkCancel(LoadResText(103)))
            return false;
    }
    m_unloaded = true;
    m_sounds->shutDown();
    m_proc->uninstall();
    m_model->pressCancel();
    m_model->stopTimers();
    if (m_window->isMinimized())
        m_window->showNormal();
    m_proc->tray().TrayRemove();
    writeNotice();
    m_window->hide();
    m_window->stopTitleTimer();
    saveMainWindow();
    m_proc->unregisterHotkeys();
    m_cpu.CloseCpuCounters();
    // The program ends once control is back in the event loop, unless the reason for the
    // unload fell through meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this] { endOnceNoReminderIsOpen(); }, Qt::QueuedConnection);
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
    showMainWindow();
    m_sounds->apply();
    m_proc->applyTray();
    m_proc->applyHotkeys();
    m_proc->install();
}

void Application::showMainWindow()
{
    m_window->show();
    // On the same second boundary as the run's timers, so that one repaint serves both.
    m_window->startTitleTimer(ClockPhase(m_platform.clock));
}

void Application::openWindow(Ui::Window window)
{
    std::unique_ptr<QDialog> dialog;
    switch (window) {
    case Ui::Window::ClosePrograms:
        dialog = std::make_unique<FrmGbcx>(m_lists, m_options, m_ui, m_platform.windows, m_window.get());
        break;
    case Ui::Window::OpenFiles:
        dialog = std::make_unique<FrmDkwj>(m_lists, m_options, m_ui, m_window.get());
        break;
    case Ui::Window::MemoryMonitor:
        dialog = std::make_unique<FrmNcjc>(m_settings, m_ui, m_window.get());
        break;
    case Ui::Window::CpuMonitor:
        dialog = std::make_unique<FrmCPUjc>(m_settings, m_ui, m_window.get());
        break;
    case Ui::Window::NetworkMonitor:
        dialog = std::make_unique<FrmWljc>(m_settings, m_ui, m_window.get());
        break;
    case Ui::Window::ProgramMonitor:
    {
        auto program = std::make_unique<FrmCxjc>(m_settings, m_ui, &m_platform.windows, m_window.get());
        program->pickProcess = [](ConditionWindow& owner) {
            frmProc picker(1, &owner);
            QObject::connect(&picker, &frmProc::namePicked, owner.te, &QLineEdit::setText);
            picker.exec();
        };
        dialog = std::move(program);
        break;
    }
    case Ui::Window::TextReminder:
        dialog = std::make_unique<FrmWzts>(m_settings, m_lists, m_options, m_ui, m_sounds->player, m_window.get());
        break;
    case Ui::Window::RegularSchedule:
        dialog = std::make_unique<frmDsdc1>(m_settings, m_window.get());
        break;
    case Ui::Window::AdvancedSchedule: {
        auto schedule = std::make_unique<FrmDsdc2>(m_settings, m_lists, m_options, m_ui, m_platform.clock.now(),
                                                   m_window.get());
        // An entry's list is edited in the task's own list window, in entry mode.
        schedule->editor().openListWindow = [this, owner = schedule.get()](int kind) {
            std::unique_ptr<QDialog> list;
            if (kind == ClosePrograms)
                list = std::make_unique<FrmGbcx>(m_lists, m_options, m_ui, m_platform.windows, owner);
            else if (kind == OpenFiles)
                list = std::make_unique<FrmDkwj>(m_lists, m_options, m_ui, owner);
            else if (kind == Lock)
                list = std::make_unique<FrmSdtp>(m_lists, m_options, m_ui, owner);
            if (list)
                list->exec();
            else if (kind == TextReminder)
                m_ui.openWindow(Ui::Window::TextReminder); // the text reminder's settings, in entry mode
        };
        dialog = std::move(schedule);
        break;
    }
    case Ui::Window::TimeSync:
        dialog = std::make_unique<frmDs>(m_settings, m_ui, m_platform.clock, m_platform.clockSetter, m_window.get());
        break;
    default:
        return; // the other windows are not part of the program yet
    }
    ModalOpen = true;
    dialog->exec();
    ModalOpen = false;
}

void Application::showHelp()
{
    const QString path = m_programFolder + HelpFileName;
    // The page ships inside the program and is put beside the settings on first use.
    if (!QFile::exists(path)) {
        QFile::copy(QStringLiteral(":/tavrin/help.html"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QPointer<Application> self(this);
    m_platform.launcher.openFile(path, m_programFolder, [self, path](OpenResult result) {
        if (self && result.status != OpenResult::Opened)
            self->m_ui.information(LoadResText(1463).arg(path, TaskExecutor::openFailureText(result)));
    });
}

void Application::hideMainWindow()
{
    m_proc->hideMainWindow();
}

void Application::shutdownWithoutQuestion()
{
    endOnRequest();
    m_platform.desktopSession.done(); // the delay lock goes once the settings are saved
}

} // namespace tavrin
