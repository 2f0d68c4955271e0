#include "shell/Application.h"

#include "core/Failures.h"
#include "core/PackedValue.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Platform.h"
#include "tasks/TaskExecutor.h"
#include "timing/ConditionSettings.h"
#include "lists/FrmGbcx.h"
#include "lists/ListWindow.h"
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

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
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
{
    m_executor->setTimeSync([this] { m_timeSync->FrmZhu_DuiShi(); });
    // Every firing and every task run at once goes through the same prompt.
    m_prompt->setTaskTimers(m_model.get());
    m_model->setPrompt(m_prompt.get());
    m_executor->setPrompt(m_prompt.get());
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

Application::~Application() = default;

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

    int left = m_settings.ReadSettingInt(mainSection(), LoadResText(1272), qRound((screenW - width) / 2.0));
    int top = m_settings.ReadSettingInt(mainSection(), LoadResText(1270), qRound((screenH - height) / 2.0));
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
        // Only a "1" checks a box; the click rules keep the system tasks exclusive.
        if (tasks[k] == u'1')
            m_model->clickTask(k, true);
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

    if (m_options.flag(OptHideAtStart))
        hideMainWindow();

    const Command command = parseCommandLine(commandLine);
    if (!commandLine.trimmed().isEmpty())
        applyCommand(command);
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
        const int number = fields[i].trimmed().toInt(&ok);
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

void Application::applyCommand(const Command& command)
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

void Application::listDrives()
{
    m_driveNames.clear();
    m_drives.GetCDROM(m_driveNames);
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
    QMenu menu(m_window.get());
    menu.addAction(QStringLiteral("全部"), [this, open] { moveDoors(m_driveNames, open); });
    menu.addSeparator();
    for (const QString& drive : m_driveNames)
        menu.addAction(drive, [this, drive, open] { moveDoors({drive}, open); });
    menu.exec(QCursor::pos());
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
    if (!m_options.flag(OptNoExitQuestion) && m_model->isRunActive()) {
        if (!m_ui.askOkCancel(LoadResText(103)))
            return false;
    }
    m_unloaded = true;
    m_sounds->shutDown();
    m_model->pressCancel();
    m_model->stopTimers();
    if (m_window->isMinimized())
        m_window->showNormal();
    writeNotice();
    m_window->hide();
    m_window->stopTitleTimer();
    saveMainWindow();
    m_cpu.CloseCpuCounters();
    // The program ends once control is back in the event loop, unless the reason for the
    // unload fell through meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_unloaded)
                return;
            emit unloaded();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return true;
}

void Application::reviveMainWindow()
{
    if (!m_unloaded)
        return;
    m_unloaded = false;
    m_model->pressCancel(); // the live readings of the chosen method come back
    showMainWindow();
    m_sounds->apply();
}

void Application::showMainWindow()
{
    m_window->show();
    // On the same second boundary as the run's timers, so that one repaint serves both.
    m_window->startTitleTimer([this] { return m_platform.clock.now().time().msec(); });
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
    if (!m_platform.launcher.openFile(path, m_programFolder))
        m_ui.information(QStringLiteral("无法打开帮助文件：%1").arg(path));
}

void Application::hideMainWindow()
{
    // Without a tray icon a hidden window could never be brought back: minimise instead.
    m_window->showMinimized();
}

} // namespace tavrin
