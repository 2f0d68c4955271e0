// The main window's two schedules: starting them and their ticks. The schedule logic lives
// in RegularGrid and AdvancedRun; this is only the wiring into the timing run.

#include "timing/TimingRun.h"

#include "core/FileIo.h"
#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/ListContext.h"
#include "platform/Clock.h"
#include "tasks/TaskExecutor.h"
#include "timing/ScheduleStore.h"
#include "timing/StatusTexts.h"

namespace tavrin {

namespace {
constexpr std::array<int, 5> SystemPrecedence = {ShutDown, Restart, LogOff, Standby, Hibernate};
} // namespace

bool TimingRun::captureAdvanced()
{
    const ScheduleFolders folders{m_lists.programFolder};
    QList<ScheduleEntry> entries;
    {
        // A store cut short is finished or undone before the run takes the entries.
        const FileLock lock(ScheduleLockPath(folders));
        RecoverScheduleStore(folders);
        entries = LoadScheduleFile(folders.scheduleFile());
    }
    QStringList codes;
    std::vector<int> numbers;
    for (const ScheduleEntry& e : entries) {
        if (e.checked) {
            codes << e.code();
            numbers.push_back(e.number);
        }
    }
    if (entries.isEmpty() || codes.isEmpty()) {
        if (m_ui.askYesNo(LoadResText(entries.isEmpty() ? Text::AskAddScheduleTasks : Text::AskCheckScheduleTasks)))
            m_ui.openWindow(Ui::Window::AdvancedSchedule);
        return false;
    }
    m_schedule.set(codes, numbers);
    if (m_schedule.allPast(m_clock.now())) {
        m_ui.information(LoadResText(Text::AllEntriesPast));
        m_schedule.clear();
        return false;
    }
    return true;
}

bool TimingRun::startSchedule()
{
    emit runStarting();
    const std::array<QString, 2> unknown = remainingUnknownLines();
    setStatusLine(2, unknown[0]);
    setStatusLine(3, unknown[1]);
    m_Counters.assign(5, 0);
    // The moment of Start answers for its own second: a minute already begun does not fire.
    m_previousScheduleTick = m_clock.now();
    (m_controls.method == RegularSchedule ? m_TmrTask2 : m_TmrTask3)->start();
    emit changed();
    return true;
}

void TimingRun::countElapsed()
{
    auto& c = m_Counters;
    if (++c[3] == 60) {
        c[3] = 0;
        if (++c[2] == 60) {
            c[2] = 0;
            if (++c[1] == 24) {
                c[1] = 0;
                ++c[0];
            }
        }
    }
    ++c[4];
}

void TimingRun::showElapsed()
{
    const auto& c = m_Counters;
    setStatusLine(0, elapsedTimeLine(c[0], c[1], c[2], c[3]));
    setStatusLine(1, elapsedSecondsLine(c[4]));
}

ScheduleTick TimingRun::nextScheduleTick()
{
    const QDateTime now = m_clock.now();
    ScheduleTick tick = ScheduleTick::between(m_previousScheduleTick, now);
    m_previousScheduleTick = now;
    return tick;
}

void TimingRun::tickTask2()
{
    // Ticks that fall due while the prompt or the tasks of an earlier one run are dropped;
    // the late-tick rule catches up the minute's second 0 afterwards.
    if (m_inTick || m_Counters.size() < 5)
        return;
    m_inTick = true;
    countElapsed();
    showElapsed();
    const ScheduleTick tick = nextScheduleTick();
    if (!m_Grid.fires(tick)) {
        m_inTick = false;
        emit statusChanged();
        return;
    }
    std::fill(m_Counters.begin(), m_Counters.begin() + 5, 0);
    emit changed();

    FireTasks();
    if (m_promptAnswer == PromptCancel) {
        m_promptAnswer = PromptRun;
        m_RepeatState = 0;
        cancel();
    } else if (m_promptAnswer == PromptRestartTiming) {
        // This occurrence is skipped; the run goes on.
        m_promptAnswer = PromptRun;
        m_RepeatLeft = m_options.OptionChoices[ChoiceRepeatCount];
    } else if (m_executor.TaskReturned() && m_options.flag(OptExitAfterTasks)) {
        cancel();
        m_program.unloadMainWindow();
    }
    m_inTick = false;
}

void TimingRun::tickTask3()
{
    if (m_inTick || m_Counters.size() < 5)
        return;
    m_inTick = true;
    const QDateTime now = m_clock.now();
    const bool allPast = m_schedule.allPast(now);
    const FiredEntries fired = m_schedule.fire(nextScheduleTick());
    if (!fired.any) {
        if (allPast) {
            cancel();
        } else {
            countElapsed();
            showElapsed();
            emit statusChanged();
        }
        m_inTick = false;
        return;
    }
    std::fill(m_Counters.begin(), m_Counters.begin() + 5, 0);

    const TaskSelection saved = m_controls.selection;
    for (int k = 0; k < TaskKindCount; ++k)
        m_controls.selection[k] = fired.kinds[size_t(k)] ? 1 : 0;
    emit changed();

    if (m_prompt && m_options.flag(OptPromptBeforeTasks)) {
        const int answer = m_prompt->promptForRun(m_controls.selection);
        if (answer == PromptCancel || answer == PromptRestartTiming) {
            m_controls.selection = saved;
            if (answer == PromptCancel)
                cancel();
            emit changed();
            m_inTick = false;
            return;
        }
    }
    runFiredEntries(fired);
    for (int kind : SystemPrecedence) {
        if (fired.kinds[size_t(kind)]) {
            // The selection is back before a task that may end the program saves it.
            m_controls.selection = saved;
            m_executor.RunTask(kind);
            break;
        }
    }
    m_controls.selection = saved;
    if (m_executor.TaskReturned() && allPast) {
        cancel();
        if (m_options.flag(OptExitAfterTasks))
            m_program.unloadMainWindow();
    }
    emit changed();
    m_inTick = false;
}

void TimingRun::runFiredEntries(const FiredEntries& fired)
{
    const ScheduleFolders folders{m_lists.programFolder};
    // Each list task works on its entry's own list, never on the list window's file.
    // 文字提示 entries reach the text reminder the same way: it reads EntryList in entry mode.
    // The context is the program's one shared ListContext, which the model only reads elsewhere.
    auto& lists = const_cast<ListContext&>(m_lists);
    for (const auto& [code, number] : fired.listEntries) {
        lists.EntryListMode = true;
        LoadEntryList(lists.EntryList, EntryFileName(code, number), folders);
        m_executor.RunTask(code.mid(14, 2).toInt());
        lists.EntryListMode = false;
    }
    for (int kind : {HangUp, MonitorOff, TimeSync}) {
        if (fired.kinds[size_t(kind)])
            m_executor.RunTask(kind);
    }
}

} // namespace tavrin
