#include "shell/CommandRunner.h"

#include "core/Failures.h"
#include "core/PackedValue.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "tasks/TaskExecutor.h"
#include "timing/ConditionSettings.h"
#include "timing/MainWindowModel.h"
#include "timing/RegularSchedule.h"

#include <algorithm>
#include <iterator>

namespace tavrin {

CommandRunner::CommandRunner(MainWindowModel& model, TaskExecutor& executor, SettingsFile& settings, Ui& ui,
                             const QStringList& drives)
    : m_model(model), m_executor(executor), m_settings(settings), m_ui(ui), m_drives(drives)
{
}

namespace {

// The main-window lists each time method's fields fill, in order.
struct MainWindowLists {
    int method;
    int first;
    int count;
};
constexpr MainWindowLists MethodLists[] = {{Countdown, MainWindowModel::CboCountdownHours, 3},
                                           {Idle, MainWindowModel::CboIdleHours, 3},
                                           {Once, MainWindowModel::CboOnceDay, 4}};

// A monitor command's parameters laid onto its condition window's settings, in the order
// of the window's lists Co(k).
class MonitorFields {
public:
    MonitorFields(ConditionSettings& settings, const QStringList& fields, Ui& ui)
        : m_settings(settings), m_fields(fields), m_ui(ui)
    {
    }

    /// False for a method without a condition window of this kind: nothing was filled.
    bool fill()
    {
        ConditionSettings& s = m_settings;
        switch (s.method) {
        case MemoryMonitor:
            s.co[ConditionSettings::CoChoice] = belowIndex(0);
            s.number = text(1);
            delay(2);
            return true;
        case CpuMonitor:
            s.co[ConditionSettings::CoChoice] = belowIndex(0);
            position(1, ConditionSettings::CoSecondField);
            delay(2);
            return true;
        case NetworkMonitor:
            s.co[ConditionSettings::CoChoice] = text(0) == CommandWord::Download ? 0 : 1;
            s.co[ConditionSettings::CoSecondField] = belowIndex(1);
            s.number = text(2);
            delay(3);
            return true;
        case ProgramMonitor:
            s.co[ConditionSettings::CoChoice] = text(0) == CommandWord::Running ? 0 : 1;
            delay(1);
            s.program = text(4);
            return true;
        default:
            return false;
        }
    }

private:
    QString text(int i) const { return i < m_fields.size() ? m_fields[i].trimmed() : QString(); }
    int belowIndex(int i) const { return text(i) == CommandWord::Above ? 0 : 1; }

    void position(int i, int list)
    {
        if (i >= m_fields.size()) {
            m_ui.information(LoadResText(Text::CommandMissingArgument).arg(i + 1));
            return;
        }
        QString failure;
        const int count = ConditionSettings::listCounts(m_settings.method)[list];
        if (const auto pos = fieldPosition(text(i), count, &failure))
            m_settings.co[list] = *pos;
        else
            m_ui.information(failure);
    }

    // Hours, minutes and seconds of the delay, from field \a first on.
    void delay(int first)
    {
        for (int k = ConditionSettings::CoHours; k <= ConditionSettings::CoSeconds; ++k)
            position(first + k, k);
    }

    ConditionSettings& m_settings;
    const QStringList& m_fields;
    Ui& m_ui;
};

} // namespace

QStringList drivesByLetter(const QStringList& drives, const QString& letters)
{
    // Each character names the drives whose name begins with it, compared in capitals.
    QStringList chosen;
    for (QChar letter : letters) {
        for (const QString& drive : drives) {
            if (!letter.isSpace() && drive.front().toUpper() == letter.toUpper())
                chosen << drive;
        }
    }
    return chosen;
}

void CommandRunner::applyCommand(const Command& command, const QString& commandLine)
{
    switch (command.kind) {
    case Command::Kind::None:
        return;
    case Command::Kind::Start:
        m_model.pressStart();
        return;
    case Command::Kind::RunTaskNow:
        m_executor.runTaskNow(command.task);
        return;
    case Command::Kind::SelectTask:
        selectOnly(command.task);
        return;
    case Command::Kind::StartMethod:
        selectOnly(command.task);
        startMethod(command, commandLine);
        return;
    case Command::Kind::OpenAllDoors:
    case Command::Kind::CloseAllDoors:
        moveDoors(m_drives, command.kind == Command::Kind::OpenAllDoors);
        return;
    case Command::Kind::OpenDoors:
    case Command::Kind::CloseDoors:
        moveDoors(drivesByLetter(m_drives, command.letters), command.kind == Command::Kind::OpenDoors);
        return;
    case Command::Kind::Postpone:
        if (const QString problem = checkCommandFields(command, commandLine); !problem.isEmpty())
            m_ui.information(problem);
        else if (postpone)
            postpone(command.fields.value(0).toLongLong() * 60);
        return;
    }
}

void CommandRunner::selectOnly(int task)
{
    for (int k = 0; k < TaskKindCount; ++k)
        m_model.clickTask(k, false);
    m_model.clickTask(task, true);
}

void CommandRunner::startMethod(const Command& command, const QString& commandLine)
{
    // A field that is missing or does not convert starts nothing and changes nothing
    // else: acting on half a command would run a task nobody asked for.
    if (const QString problem = checkCommandFields(command, commandLine); !problem.isEmpty()) {
        m_ui.information(problem);
        return;
    }
    m_model.setCombo(MainWindowModel::CboMethod, command.method);
    // Without parameters the run starts from the fields and windows as they were saved.
    if (!command.fields.isEmpty())
        fillMethodFields(command.method, command.fields);
    m_model.pressStart();
}

void CommandRunner::fillMethodFields(int method, const QStringList& fields)
{
    const auto lists = std::find_if(std::begin(MethodLists), std::end(MethodLists),
                                    [method](const MainWindowLists& l) { return l.method == method; });
    if (lists == std::end(MethodLists)) {
        fillConditionFields(method, fields);
        return;
    }
    for (int i = 0; i < lists->count; ++i) {
        if (i >= fields.size())
            m_ui.information(LoadResText(Text::CommandMissingArgument).arg(i + 1));
        else
            fillMainWindowList(lists->first + i, fields[i]);
    }
}

void CommandRunner::fillMainWindowList(int k, const QString& field)
{
    QString failure;
    // The once method's day list: day 1 is its first entry.
    const int offset = (k == MainWindowModel::CboOnceDay) ? 1 : 0;
    bool ok = false;
    const qint64 number = field.trimmed().toLongLong(&ok);
    const QString asPosition = ok ? QString::number(number - offset) : field;
    if (const auto pos = fieldPosition(asPosition, MainWindowModel::comboCount(k), &failure))
        m_model.setCombo(k, *pos);
    else
        m_ui.information(ok ? invalidValueText(field) : failure);
}

void CommandRunner::fillConditionFields(int method, const QStringList& fields)
{
    if (method == RegularSchedule) {
        fillRegularSchedule(fields);
        return;
    }
    if (method < MemoryMonitor)
        return; // the advanced schedule runs as saved
    ConditionSettings s = ConditionSettings::load(method, m_settings, m_ui);
    if (!MonitorFields(s, fields, m_ui).fill())
        return;
    // As the window's 确定 would: check the typed number, then store.
    if (!ConditionSettings::historySection(method).isEmpty())
        ValidateNumberCombo(s.number, s.history, m_ui);
    s.save(m_settings);
}

void CommandRunner::fillRegularSchedule(const QStringList& fields)
{
    // As the schedule window's 确定 would: the named boxes, stored.
    RegularGrid grid = RegularGrid::load(m_settings);
    for (const QString& bad : grid.applyCommandFields(fields))
        m_ui.information(invalidValueText(bad));
    grid.save(m_settings);
}

} // namespace tavrin
