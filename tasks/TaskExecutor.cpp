/*
 * Runs one task by kind and reports its outcome. runTaskNow checks the kind and the lists it
 * needs, asks the prompt when the options want it, then calls RunTask. RunTask's switch does the
 * work through the platform services, program control and the lists. m_taskReturned tells
 * runTaskNow whether RunTask reached its end, which decides whether exit-after-tasks applies.
 * Opening files reports asynchronously, once all openers have answered.
 */
#include "tasks/TaskExecutor.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/FileUtils.h"
#include "lists/ListChecks.h"
#include "lists/ListContext.h"
#include "platform/Platform.h"
#include "tasks/Blockers.h"
#include "tasks/ClosePrograms.h"
#include "tasks/TaskPrompt.h"

namespace tavrin {

TaskExecutor::TaskExecutor(Platform& platform, const Options& options, ProgramControl& program, Ui& ui,
                           ListContext& lists)
    : m_platform(platform), m_options(options), m_program(program), m_ui(ui), m_lists(lists)
{
}

// One case a task: a flat dispatcher, as long as the list of tasks.
// NOLINTNEXTLINE(readability-function-size)
void TaskExecutor::RunTask(int kind)
{
    // Stays false for shut-down, restart and log-off, which return early.
    m_taskReturned = false;
    switch (kind) {
    case ShutDown:
    case Restart:
    case LogOff: {
        // The state is saved and no timer runs while the system goes down.
        m_program.pressCancel();
        m_program.unloadMainWindow();
        Power& power = m_platform.power;
        // Picks the power call for the kind.
        const ActionResult result = kind == ShutDown  ? power.powerOff()
                                    : kind == Restart ? power.reboot()
                                                      : power.logOff();
        if (!result.ok) {
            // Ending silently would look as if the machine were going down when it is not.
            m_program.reviveMainWindow();
            reportRefusal(kind, result);
        }
        // The return skips setting m_taskReturned, so runTaskNow never unloads the window a second
        // time.
        return;
    }
    case Standby:
        // reportRefusal says nothing when the result is ok.
        reportRefusal(kind, m_platform.power.suspend());
        break;
    case Lock:
        reportRefusal(kind, m_platform.power.lock());
        break;
    case HangUp:
        m_program.processEvents();
        m_platform.dialup.hangUpAll();
        break;
    case Hibernate:
        reportRefusal(kind, m_platform.power.hibernate());
        break;
    case MonitorOff:
        // A monitor that will not turn off is only logged, never shown.
        if (const ActionResult off = m_platform.monitor.monitorOff(); !off.ok)
            qCWarning(lcPower) << "Cannot turn the monitor off:" << off.error;
        break;
    case ClosePrograms:
        m_program.processEvents();
        // Only the checked entries of the close-programs list are used; events are processed
        // before each one.
        closeProgramEntries(checkedTexts(loadListEntries(ListKind::ClosePrograms, m_lists)),
                            m_platform.windows, m_platform.processes, m_options.flag(OptForceClose),
                            m_processRoot, [this] { m_program.processEvents(); });
        break;
    case OpenFiles:
        m_program.processEvents();
        openFiles(checkedTexts(loadListEntries(ListKind::OpenFiles, m_lists)));
        break;
    case TextReminder:
        // In entry mode the advanced schedule's entry lends its own reminder.
        if (m_reminderSettings)
            showTextReminder(loadTextReminder(*m_reminderSettings, m_lists, &m_ui));
        break;
    case TimeSync:
        // The answer comes later and sets the clock; nobody is told of the outcome.
        if (m_timeSync)
            m_timeSync();
        break;
    default:
        break;
    }
    m_taskReturned = true;
}

QString TaskExecutor::openFailureText(const OpenResult& result)
{
    switch (result.status) {
    case OpenResult::Opened:
        return {};
    case OpenResult::Missing:
        return LoadResText(Text::FileMissing);
    case OpenResult::NoOpener:
        return LoadResText(Text::OpenerMissing);
    case OpenResult::NoHandler:
        return LoadResText(Text::NoProgramForFile);
    case OpenResult::Failed:
        // Only a failed opener carries its exit code into the text.
        return LoadResText(Text::OpenerFailed).arg(result.exitCode);
    }
    return {};
}

void TaskExecutor::openFiles(const QStringList& paths)
{
    // One report per firing, naming every entry that did not open, once all openers answered.
    struct Batch {
        int pending = 1; // the loop below holds one until it has handed out every entry
        QStringList failures;
    };
    // Shared by every opener callback, so the count and failures outlive this call.
    auto batch = std::make_shared<Batch>();
    std::weak_ptr<int> alive = m_alive;
    const auto finishOne = [this, batch, alive] {
        // The report comes only when the count reaches 0, when there are failures, and when
        // m_alive has not expired. With two full paths the count goes 1, 2, 3; each answer takes
        // one, and the call after the loop takes the held one.
        if (--batch->pending != 0 || batch->failures.isEmpty() || alive.expired())
            return;
        m_ui.information(LoadResText(Text::FilesNotOpened).arg(batch->failures.join(u'\n')));
    };
    for (const QString& listed : paths) {
        m_program.processEvents();
        // Here a launcher counts only with the exact ending ".desktop"; a link always does.
        const QString path =
            shortcutTargetIfAsked(listed, m_options.flag(OptResolveShortcuts), Qt::CaseSensitive);
        // A path with no slash is recorded as a failure and never handed out, so the count is not
        // raised for it.
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0) {
            qCWarning(lcTasks) << "Not opening an entry that is no full path";
            batch->failures << LoadResText(Text::ItemWithNote).arg(path, LoadResText(Text::NotFullPath));
            continue;
        }
        ++batch->pending;
        // The working folder is the file's parent: "/home/a/b.txt" gives "/home/a", and "/b.txt"
        // gives "/".
        m_platform.launcher.openFile(
            path, slash == 0 ? QStringLiteral("/") : path.left(slash),
            [batch, path, finishOne](OpenResult result) {
                if (result.status != OpenResult::Opened) {
                    qCWarning(lcTasks)
                        << "Cannot open an entry: status" << result.status << "exit code" << result.exitCode;
                    batch->failures << LoadResText(Text::ItemWithNote).arg(path, openFailureText(result));
                }
                finishOne();
            });
    }
    finishOne();
}

void TaskExecutor::showTextReminder(const TextReminderSettings& settings)
{
    if (m_showReminder)
        m_showReminder(settings);
}

void TaskExecutor::reportRefusal(int kind, const ActionResult& result)
{
    if (!result.ok) {
        qCWarning(lcPower) << "Task" << kind << "was refused:" << result.error;
        QString text = LoadResText(Text::SystemRefused).arg(taskName(kind), result.error);
        // A selection holding only the refused task, so the note names only what blocks that one.
        TaskSelection refused{};
        refused[kind] = 1;
        if (const QString note = blockersNote(m_platform.power, refused); !note.isEmpty())
            text += u'\n' + note;
        m_ui.information(text);
    }
}

void TaskExecutor::runTaskNow(int kind)
{
    // Kinds outside the task range are ignored.
    if (kind < 0 || kind >= TaskKindCount)
        return;
    if (kind == ClosePrograms && !CheckClosePrograms(m_lists, m_ui))
        return;
    if (kind == OpenFiles && !CheckOpenFiles(m_lists, m_ui))
        return;
    if (kind == TextReminder && m_reminderSettings &&
        !CheckTextReminder(*m_reminderSettings, m_lists, m_options, m_ui))
        return;
    // Asks only when a prompt exists, the prompt option is on and direct tasks are not exempted;
    // any answer but PromptRun cancels.
    if (m_prompt && m_options.flag(OptPromptBeforeTasks) && !m_options.flag(OptNoPromptForDirectTasks) &&
        m_prompt->promptForTask(kind) != PromptRun)
        return;
    RunTask(kind);
    // Exit after tasks applies only when RunTask reached its end.
    if (m_taskReturned && m_options.flag(OptExitAfterTasks))
        m_program.unloadMainWindow();
}

} // namespace tavrin
