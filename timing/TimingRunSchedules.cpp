// The main window's two schedules: starting them and their ticks. The schedule logic lives
// in RegularGrid and AdvancedRun; this is only the wiring into the timing run.

#include "core/FileIo.h"
#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/ListContext.h"
#include "platform/Clock.h"
#include "tasks/TaskExecutor.h"
#include "tasks/TaskOrder.h"
#include "timing/ScheduleStore.h"
#include "timing/StatusTexts.h"
#include "timing/TimingRun.h"

#include <QScopeGuard>

#include <utility>

namespace tavrin {

bool TimingRun::captureAdvanced()
{
    const ScheduleFolders folders{m_lists.programFolder};
    QList<ScheduleEntry> entries;
    {
        // A store cut short is finished or undone before the run takes the entries.
        const FileLock lock(scheduleLockPath(folders));
        recoverScheduleStore(folders);
        entries = loadScheduleFile(folders.scheduleFile());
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
        if (m_ui.askYesNo(
                LoadResText(entries.isEmpty() ? Text::AskAddScheduleTasks : Text::AskCheckScheduleTasks)))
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
    setStatusLine(RunControls::TeRemainingTime, unknown[0]);
    setStatusLine(RunControls::TeRemainingSeconds, unknown[1]);
    m_Counters.assign(5, 0);
    // The moment of Start answers for its own second: a minute already begun does not fire.
    m_previousScheduleTick = m_clock.now();
    (controls.method == RegularSchedule ? m_TmrTask2 : m_TmrTask3)->start();
    emit changed();
    return true;
}

void TimingRun::countElapsed()
{
    auto& c = m_Counters;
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
}

void TimingRun::showElapsed()
{
    const auto& c = m_Counters;
    setStatusLine(RunControls::TeElapsedTime,
                  elapsedTimeLine(c[ElapsedDays], c[ElapsedHours], c[ElapsedMinutes], c[ElapsedSeconds]));
    setStatusLine(RunControls::TeElapsedSeconds, elapsedSecondsLine(c[ElapsedTotal]));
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
    const auto endTick = qScopeGuard([this] { m_inTick = false; });
    countElapsed();
    showElapsed();
    const ScheduleTick tick = nextScheduleTick();
    if (!m_Grid.fires(tick)) {
        emit statusChanged();
        return;
    }
    std::fill(m_Counters.begin(), m_Counters.begin() + 5, 0);
    emit changed();

    FireTasks();
    if (m_promptAnswer != PromptRun) {
        followPromptAnswer(std::exchange(m_promptAnswer, PromptRun), Ticker::Grid);
    } else if (m_executor.TaskReturned() && m_options.flag(OptExitAfterTasks)) {
        cancel();
        m_program.unloadMainWindow();
    }
}

void TimingRun::tickTask3()
{
    if (m_inTick || m_Counters.size() < 5)
        return;
    m_inTick = true;
    const auto endTick = qScopeGuard([this] { m_inTick = false; });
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
        return;
    }
    std::fill(m_Counters.begin(), m_Counters.begin() + 5, 0);

    const TaskSelection saved = controls.selection;
    for (int k = 0; k < TaskKindCount; ++k)
        controls.selection[k] = fired.kinds[size_t(k)] ? 1 : 0;
    emit changed();

    if (const int answer = askPrompt(); answer != PromptRun) {
        controls.selection = saved;
        followPromptAnswer(answer, Ticker::Entries);
        emit changed();
        return;
    }
    runFiredEntries(fired);
    for (int kind : SystemTaskOrder) {
        if (fired.kinds[size_t(kind)]) {
            // The selection is back before a task that may end the program saves it.
            controls.selection = saved;
            m_executor.RunTask(kind);
            break;
        }
    }
    controls.selection = saved;
    if (m_executor.TaskReturned() && allPast) {
        cancel();
        if (m_options.flag(OptExitAfterTasks))
            m_program.unloadMainWindow();
    }
    emit changed();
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
        LoadEntryList(lists.EntryList, entryFileName(code, number), folders);
        m_executor.RunTask(code.mid(14, 2).toInt());
        lists.EntryListMode = false;
    }
    for (int kind : {HangUp, MonitorOff, TimeSync}) {
        if (fired.kinds[size_t(kind)])
            m_executor.RunTask(kind);
    }
}

} // namespace tavrin
