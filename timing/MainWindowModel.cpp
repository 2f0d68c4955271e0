#include "timing/MainWindowModel.h"

#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "timing/MethodProbes.h"

namespace tavrin {

namespace {

constexpr std::array<int, MainWindowModel::ComboCount> ComboCounts = {9, 100, 60, 60, 100, 60, 60, 31, 24, 60, 60};

// Thousands grouped by commas; 0 shows as nothing.
QString grouped(qint64 value)
{
    if (value == 0)
        return {};
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

bool hasLiveReadings(int method)
{
    return method == Idle || method == MemoryMonitor || method == CpuMonitor || method == NetworkMonitor;
}

const QString ElapsedTimeLabel = QStringLiteral("已过时间：");
const QString ElapsedSecondsLabel = QStringLiteral("已过秒数：");
const QString RemainingTimeLabel = QStringLiteral("还剩时间：");
const QString RemainingSecondsLabel = QStringLiteral("还剩秒数：");

} // namespace

MainWindowModel::MainWindowModel(const Clock& clock, const Options& options, TaskExecutor& executor,
                                 ProgramControl& program, Ui& ui, MethodProbes& probes,
                                 const SettingsFile& settings, const ListContext& lists, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_ui(ui)
    , m_probes(probes)
    , m_run(std::make_unique<TimingRun>(clock, options, executor, program, ui, probes, settings, lists,
                                        m_controls))
    , confirmStart(m_run->confirmStart)
    , m_TmrStat(new SecondTimer(ClockPhase(clock), this))
{
    connect(m_run.get(), &TimingRun::changed, this, &MainWindowModel::changed);
    connect(m_run.get(), &TimingRun::runStarting, m_TmrStat, &SecondTimer::stop);
    connect(m_run.get(), &TimingRun::runStopped, this, [this] {
        if (hasLiveReadings(m_controls.method))
            restartStat();
    });
    connect(m_TmrStat, &SecondTimer::timeout, this, &MainWindowModel::tickStat);
    const QString defaults = defaultPackedCombos();
    for (int k = 0; k < ComboCount; ++k)
        m_controls.cbo[k] = defaults.mid(k * 2, 2).toInt();
    clickMethod();
}

MainWindowModel::~MainWindowModel() = default;

int MainWindowModel::comboCount(int k)
{
    return (k >= 0 && k < ComboCount) ? ComboCounts[k] : 0;
}

QString MainWindowModel::comboText(int k, int pos)
{
    if (k == 0)
        return methodName(pos);
    return QString::number(k == 7 ? pos + 1 : pos);
}

QString MainWindowModel::defaultPackedCombos()
{
    return QStringLiteral("0000005900005900000000");
}

QString MainWindowModel::packedCombos() const
{
    QString packed;
    for (int pos : m_controls.cbo)
        packed += PadNumber(pos, 2);
    return packed;
}

QString MainWindowModel::packedTasks() const
{
    QString packed;
    for (auto flag : m_controls.selection)
        packed += QString::number(flag);
    return packed;
}

bool MainWindowModel::setCombo(int k, int pos)
{
    if (k < 0 || k >= ComboCount || pos < 0 || pos >= ComboCounts[k])
        return false;
    m_controls.cbo[k] = pos;
    if (k == 0)
        clickMethod();
    emit changed();
    return true;
}

void MainWindowModel::clickMethod()
{
    m_controls.method = m_controls.cbo[0];
    setStatusLine(0, ElapsedTimeLabel);
    setStatusLine(1, ElapsedSecondsLabel);
    setStatusLine(2, RemainingTimeLabel);
    setStatusLine(3, RemainingSecondsLabel);

    if (m_controls.method == Idle)
        m_probes.startIdleTracking();
    else
        m_probes.stopIdleTracking();
    restartStat();
}

void MainWindowModel::restartStat()
{
    if (hasLiveReadings(m_controls.method)) {
        tickStat();
        m_TmrStat->start();
    } else {
        m_TmrStat->stop();
    }
}

bool MainWindowModel::isStatTimerActive() const
{
    return m_TmrStat->isActive();
}

void MainWindowModel::tickStat()
{
    switch (m_controls.method) {
    case Idle: {
        const std::optional<int> seconds = m_probes.idleSeconds();
        if (!seconds) {
            setStatusLine(0, QStringLiteral("空闲时间：") + LoadResText(1402));
            setStatusLine(1, QStringLiteral("空闲秒数：") + LoadResText(1402));
            break;
        }
        const int n = *seconds;
        const int r = n % 86400;
        setStatusLine(0, QStringLiteral("空闲时间：%1天,%2小时,%3分,%4秒")
                             .arg(n / 86400)
                             .arg(r / 3600)
                             .arg(r % 3600 / 60)
                             .arg(r % 60));
        setStatusLine(1, QStringLiteral("空闲秒数：%1秒").arg(n));
        break;
    }
    case MemoryMonitor: {
        const MemoryReading m = m_probes.memory();
        const std::array<qint64, 4> values = {m.totalPhys, m.availPhys, m.totalVirtual, m.availVirtual};
        const std::array<const char*, 4> labels = {"全部物理内存：", "可用物理内存：", "全部虚拟内存：",
                                                   "可用虚拟内存："};
        for (int i = 0; i < 4; ++i) {
            QString line = QString::fromUtf8(labels[i]) + grouped(values[i]) +
                           QStringLiteral(" KB(%1 MB)").arg(values[i] / 1024);
            if (i == 1)
                line += QStringLiteral("(%1%)").arg(100 - m.load);
            setStatusLine(i, line);
        }
        break;
    }
    case CpuMonitor:
        setStatusLine(0, QStringLiteral("CPU 占用率：%1%").arg(m_probes.cpuUsage()));
        break;
    case NetworkMonitor: {
        const NetReading r = m_probes.netSpeed();
        setStatusLine(0, QStringLiteral("下载流量(KB/s)：%1").arg(r.download));
        setStatusLine(1, QStringLiteral("上传流量(KB/s)：%1").arg(r.upload));
        break;
    }
    default:
        return;
    }
    emit changed();
}

void MainWindowModel::clickTask(int kind, bool checked)
{
    if (kind < 0 || kind >= TaskKindCount)
        return;
    if (checked) {
        static const std::array<std::vector<int>, TaskKindCount> clears = {{
            {Restart, LogOff, Standby, Lock, Hibernate},    // 关机
            {ShutDown, LogOff, Standby, Lock, Hibernate},   // 重启
            {ShutDown, Restart, Standby, Lock, Hibernate},  // 注销
            {ShutDown, Restart, LogOff, Hibernate},         // 待机
            {ShutDown, Restart, LogOff},                    // 锁定
            {}, {},
            {ShutDown, Restart, LogOff, Standby},           // 休眠
            {}, {}, {}, {},
        }};
        for (int other : clears[kind])
            m_controls.selection[other] = 0;
    }
    m_controls.selection[kind] = checked ? 1 : 0;
    emit changed();
}

void MainWindowModel::rightClickTask(int kind)
{
    if (kind == ClosePrograms)
        m_ui.openWindow(Ui::Window::ClosePrograms);
    else if (kind == OpenFiles)
        m_ui.openWindow(Ui::Window::OpenFiles);
    else if (kind == TextReminder)
        m_ui.openWindow(Ui::Window::TextReminder);
    else if (kind == TimeSync)
        m_ui.openWindow(Ui::Window::TimeSync);
}

bool MainWindowModel::isComboVisible(int k) const
{
    if (k == 0)
        return true;
    if (k <= 3)
        return m_controls.method == Countdown;
    if (k <= 6)
        return m_controls.method == Idle;
    return m_controls.method == Once;
}

void MainWindowModel::stopTimers()
{
    m_run->stopTimers();
    m_TmrStat->stop();
}

bool MainWindowModel::pressStart()
{
    return m_run->start();
}

void MainWindowModel::pressCancel()
{
    m_run->cancel();
}

void MainWindowModel::setStatusLine(int i, const QString& text)
{
    m_controls.te[i] = text;
}

void MainWindowModel::pressPresentDate()
{
    const QDateTime now = m_clock.now();
    m_controls.cbo[7] = now.date().day() - 1;
    m_controls.cbo[8] = now.time().hour();
    m_controls.cbo[9] = now.time().minute();
    m_controls.cbo[10] = now.time().second();
    emit changed();
}

QString MainWindowModel::uptimeLine() const
{
    const qint64 total = m_clock.uptimeMs() / 1000;
    return QStringLiteral("系统已经运行时间：%1:%2:%3").arg(total / 3600).arg(total / 60 % 60).arg(total % 60);
}

} // namespace tavrin
