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

namespace tavrin {

CommandRunner::CommandRunner(MainWindowModel& model, TaskExecutor& executor, SettingsFile& settings, Ui& ui,
                             const QStringList& drives)
    : m_model(model)
    , m_executor(executor)
    , m_settings(settings)
    , m_ui(ui)
    , m_drives(drives)
{
}

void CommandRunner::fillMethodFields(int method, const QStringList& fields)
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
            m_ui.information(LoadResText(1700).arg(i + 1));
            continue;
        }
        QString failure;
        const int offset = (k == 7) ? 1 : 0;
        bool ok = false;
        const qint64 number = fields[i].trimmed().toLongLong(&ok);
        const QString asPosition = ok ? QString::number(number - offset) : fields[i];
        if (const auto pos = fieldPosition(asPosition, MainWindowModel::comboCount(k), &failure))
            m_model.setCombo(k, *pos);
        else
            m_ui.information(ok ? invalidValueText(fields[i]) : failure);
    }
}

void CommandRunner::fillConditionFields(int method, const QStringList& fields)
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
            m_ui.information(LoadResText(1700).arg(i + 1));
            return;
        }
        QString failure;
        if (const auto pos = fieldPosition(field(i), ConditionSettings::listCounts(method)[co], &failure))
            s.co[co] = *pos;
        else
            m_ui.information(failure);
    };
    const auto isBelow = [&](int i) { return field(i) == CommandWord::Above ? 0 : 1; };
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
        s.co[3] = field(0) == CommandWord::Download ? 0 : 1;
        s.co[4] = isBelow(1);
        s.number = field(2);
        delay(3);
        break;
    case ProgramMonitor:
        s.co[3] = field(0) == CommandWord::Running ? 0 : 1;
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

void CommandRunner::applyCommand(const Command& command, const QString& commandLine)
{
    switch (command.kind) {
    case Command::Kind::None:
        return;
    case Command::Kind::Start:
        m_model.pressStart();
        return;
    case Command::Kind::RunTaskNow:
        m_executor.RunTaskNow(command.task);
        return;
    case Command::Kind::SelectTask:
    case Command::Kind::StartMethod:
        for (int k = 0; k < TaskKindCount; ++k)
            m_model.clickTask(k, false);
        m_model.clickTask(command.task, true);
        if (command.kind == Command::Kind::SelectTask)
            return;
        // A field that is missing or does not convert starts nothing and changes nothing
        // else: acting on half a command would run a task nobody asked for.
        if (const QString problem = checkCommandFields(command, commandLine); !problem.isEmpty()) {
            m_ui.information(problem);
            return;
        }
        m_model.setCombo(0, command.method);
        fillMethodFields(command.method, command.fields);
        m_model.pressStart();
        return;
    case Command::Kind::OpenAllDoors:
    case Command::Kind::CloseAllDoors:
        moveDoors(m_drives, command.kind == Command::Kind::OpenAllDoors);
        return;
    case Command::Kind::OpenDoors:
    case Command::Kind::CloseDoors: {
        // Each character names the drives whose name begins with it, compared in capitals.
        QStringList chosen;
        for (QChar letter : command.letters) {
            for (const QString& drive : m_drives) {
                if (!letter.isSpace() && drive.front().toUpper() == letter.toUpper())
                    chosen << drive;
            }
        }
        moveDoors(chosen, command.kind == Command::Kind::OpenDoors);
        return;
    }
    }
}

} // namespace tavrin
