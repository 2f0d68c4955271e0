#include "timing/MainWindowModel.h"

#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Clock.h"
#include "tasks/TaskExecutor.h"

namespace tavrin {

namespace {

constexpr std::array<int, MainWindowModel::ComboCount> ComboCounts = {9, 100, 60, 60, 100, 60, 60, 31, 24, 60, 60};

// Slots of m_Counters.
enum Slot : int {
    ElapsedDays = 0,
    ElapsedHours = 1,
    ElapsedMinutes = 2,
    ElapsedSeconds = 3,
    ElapsedTotal = 4,
    RemainingDays = 5,
    RemainingHours = 6,
    RemainingMinutes = 7,
    RemainingSeconds = 8,
    RemainingTotal = 9,
};

const QString ElapsedTimeLabel = QStringLiteral("已过时间：");
const QString ElapsedSecondsLabel = QStringLiteral("已过秒数：");
const QString RemainingTimeLabel = QStringLiteral("还剩时间：");
const QString RemainingSecondsLabel = QStringLiteral("还剩秒数：");

// Lock and the tasks that return, then at most one of the system tasks.
constexpr std::array<int, 7> ReturningOrder = {Lock, ClosePrograms, HangUp, OpenFiles, MonitorOff,
                                               TextReminder, TimeSync};
constexpr std::array<int, 5> SystemOrder = {ShutDown, Restart, LogOff, Standby, Hibernate};

} // namespace

MainWindowModel::MainWindowModel(const Clock& clock, const Options& options, TaskExecutor& executor,
                                 ProgramControl& program, Ui& ui, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_options(options)
    , m_executor(executor)
    , m_program(program)
    , m_ui(ui)
    , m_TmrTask(new SecondTimer([&clock] { return clock.now().time().msec(); }, this))
{
    connect(m_TmrTask, &SecondTimer::timeout, this, &MainWindowModel::tickTask);
    const QString defaults = defaultPackedCombos();
    for (int k = 0; k < ComboCount; ++k)
        m_cbo[k] = defaults.mid(k * 2, 2).toInt();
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
    for (int pos : m_cbo)
        packed += PadNumber(pos, 2);
    return packed;
}

QString MainWindowModel::packedTasks() const
{
    QString packed;
    for (auto flag : m_selection)
        packed += QString::number(flag);
    return packed;
}

bool MainWindowModel::setCombo(int k, int pos)
{
    if (k < 0 || k >= ComboCount || pos < 0 || pos >= ComboCounts[k])
        return false;
    m_cbo[k] = pos;
    if (k == 0)
        clickMethod();
    emit changed();
    return true;
}

void MainWindowModel::clickMethod()
{
    m_Method = m_cbo[0];
    setStatusLine(0, ElapsedTimeLabel);
    setStatusLine(1, ElapsedSecondsLabel);
    setStatusLine(2, RemainingTimeLabel);
    setStatusLine(3, RemainingSecondsLabel);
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
            m_selection[other] = 0;
    }
    m_selection[kind] = checked ? 1 : 0;
    emit changed();
}

bool MainWindowModel::isComboVisible(int k) const
{
    if (k == 0)
        return true;
    if (k <= 3)
        return m_Method == Countdown;
    if (k <= 6)
        return m_Method == Idle;
    return m_Method == Once;
}

bool MainWindowModel::isTaskTimerActive() const
{
    return m_TmrTask->isActive();
}

bool MainWindowModel::isRunActive() const
{
    return isTaskTimerActive();
}

bool MainWindowModel::pressStart()
{
    if (isRunActive())
        return false;
    if (m_Method != Countdown) {
        // The other methods need their condition windows and probes, which are not part of
        // the program yet; refusing is better than a run that never fires.
        m_ui.information(QStringLiteral("计时方式“%1”暂不可用，请选择“倒计时”。").arg(methodName(m_Method)));
        return false;
    }
    if (std::all_of(m_selection.begin(), m_selection.end(), [](auto f) { return f == 0; })) {
        m_ui.information(LoadResText(119));
        return false;
    }

    m_Counters.assign(10, 0);
    m_Counters[RemainingHours] = m_cbo[1];
    m_Counters[RemainingMinutes] = m_cbo[2];
    m_Counters[RemainingSeconds] = m_cbo[3];

    if (m_RepeatState == 0) {
        m_RepeatState = 1;
        m_RepeatLeft = m_options.OptionChoices[ChoiceRepeatCount];
    }
    if (m_Method != Once)
        m_Counters[RemainingTotal] =
            3600 * m_Counters[RemainingHours] + 60 * m_Counters[RemainingMinutes] + m_Counters[RemainingSeconds];
    m_TmrTask->start();
    emit changed();
    return true;
}

void MainWindowModel::pressCancel()
{
    m_TmrTask->stop();
    if (m_RepeatState == 1)
        m_RepeatState = 0;
    m_Counters.clear();
    emit changed();
}

void MainWindowModel::pressPresentDate()
{
    const QDateTime now = m_clock.now();
    m_cbo[7] = now.date().day() - 1;
    m_cbo[8] = now.time().hour();
    m_cbo[9] = now.time().minute();
    m_cbo[10] = now.time().second();
    emit changed();
}

void MainWindowModel::setStatusLine(int i, const QString& text)
{
    m_te[i] = text;
}

void MainWindowModel::tickTask()
{
    // A tick that falls due while the previous one still runs tasks is dropped.
    if (m_inTick || m_Counters.size() < 10)
        return;
    m_inTick = true;
    auto& c = m_Counters;
    const QString dhms = QStringLiteral("%1天,%2小时,%3分,%4秒");
    setStatusLine(0, ElapsedTimeLabel +
                         dhms.arg(c[ElapsedDays]).arg(c[ElapsedHours]).arg(c[ElapsedMinutes]).arg(c[ElapsedSeconds]));
    setStatusLine(1, ElapsedSecondsLabel + QString::number(c[ElapsedTotal]) + QStringLiteral("秒"));
    setStatusLine(2, RemainingTimeLabel + dhms.arg(c[RemainingDays])
                                              .arg(c[RemainingHours])
                                              .arg(c[RemainingMinutes])
                                              .arg(c[RemainingSeconds]));
    setStatusLine(3, RemainingSecondsLabel + QString::number(c[RemainingTotal]) + QStringLiteral("秒"));

    if (c[RemainingTotal] != 0) {
        if (++c[ElapsedSeconds] == 60) {
            c[ElapsedSeconds] = 0;
            if (++c[ElapsedMinutes] == 60) {
                c[ElapsedMinutes] = 0;
                if (++c[ElapsedHours] == 24) {
                    c[ElapsedHours] = 0;
                    ++c[ElapsedDays];
                }
            }
        }
        ++c[ElapsedTotal];
        if (--c[RemainingSeconds] == -1) {
            c[RemainingSeconds] = 59;
            if (--c[RemainingMinutes] == -1) {
                c[RemainingMinutes] = 59;
                if (--c[RemainingHours] == -1) {
                    c[RemainingHours] = 23;
                    --c[RemainingDays];
                }
            }
        }
        --c[RemainingTotal];
        m_inTick = false;
        emit changed();
        return;
    }

    emit changed();
    FireTasks();
    afterStep();
    m_inTick = false;
}

bool MainWindowModel::FireTasks()
{
    bool ran = false;
    for (int kind : ReturningOrder) {
        if (m_selection[kind]) {
            m_executor.RunTask(kind);
            ran = true;
        }
    }
    for (int kind : SystemOrder) {
        if (m_selection[kind]) {
            m_executor.RunTask(kind);
            ran = true;
            break;
        }
    }
    return ran;
}

void MainWindowModel::afterStep()
{
    if (!m_executor.TaskReturned())
        return; // shut down, restart or log off ran: the main window is already gone
    if (m_RepeatLeft > 0) {
        --m_RepeatLeft;
        m_RepeatState = 2;
        pressCancel();
        pressStart();
        m_RepeatState = 1;
        return;
    }
    m_RepeatState = 0;
    pressCancel();
    if (m_options.flag(OptExitAfterTasks))
        m_program.unloadMainWindow();
}

QString MainWindowModel::uptimeLine() const
{
    const qint64 total = m_clock.uptimeMs() / 1000;
    return QStringLiteral("系统已经运行时间：%1:%2:%3").arg(total / 3600).arg(total / 60 % 60).arg(total % 60);
}

} // namespace tavrin
