/*
 * Runs the prompt shown before tasks fire. load builds the task text, plays the prompt sound and
 * starts a one-second countdown whose end presses run. press is the single exit, reached from the
 * buttons, the countdown, dismiss or the destructor. The first press records the answer, stops the
 * timer, gives back held task timers, closes the sound and emits closed; any later press is
 * ignored.
 */
#include "timing/PromptModel.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "sound/SoundPlayer.h"
#include "tasks/TaskOrder.h"

#include <QStringList>

#include <algorithm>

namespace tavrin {

namespace {

constexpr int LastWaitPosition = 157;

} // namespace

PromptModel::PromptModel(const Options& options, SoundPlayer& sound, TaskTimers* timers, int promptResult,
                         const TaskSelection& selection, QObject* parent)
    : QObject(parent), m_options(options), m_sound(sound), m_timers(timers), m_promptResult(promptResult),
      m_selection(selection)
{
    m_T.setInterval(1000);
    connect(&m_T, &QTimer::timeout, this, &PromptModel::tick);
}

PromptModel::~PromptModel()
{
    // An unload without an answer still gives the timers back and stops the sound.
    if (!m_closed)
        dismiss();
}

QString PromptModel::heading()
{
    return LoadResText(Text::PromptLead);
}

QStringList PromptModel::orderedTaskNames(const TaskSelection& selection)
{
    QStringList names;
    // Lists every selected returning task, then only the first selected system task.
    for (int kind : ReturningTaskOrder)
        if (selection[kind])
            names << taskName(kind);
    for (int kind : SystemTaskOrder) {
        if (selection[kind]) {
            names << taskName(kind);
            break;
        }
    }
    return names;
}

void PromptModel::load()
{
    if (isSingleTask()) {
        if (m_timers) {
            m_savedTimers = m_timers->taskTimerStates();
            m_holding = true;
            // A single-task prompt saves the three timer states and turns all of them off until
            // press restores them.
            m_timers->setTaskTimerStates({false, false, false});
        }
        // The result holds 100 plus the task kind, so 103 names kind 3.
        m_taskList = u'\n' + taskName(m_promptResult - 100);
    } else {
        m_taskList.clear();
        for (const QString& name : orderedTaskNames(m_selection))
            m_taskList += u'\n' + name;
    }
    if (!m_note.isEmpty())
        m_taskList += QStringLiteral("\n\n") + m_note;

    if (m_options.flag(OptPromptSound)) {
        if (m_options.flag(OptPcSpeaker))
            m_sound.Beep(200, 1000);
        else
            m_sound.PlaySoundFile(m_options.SoundPaths[0], soundAlias(AliasTaskTip));
    }

    // Positions 0 to 58 wait 1 to 59 seconds, 59 to 157 wait 1 to 99 minutes.
    const int p = std::clamp(m_options.OptionChoices[ChoicePromptWait], 0, LastWaitPosition);
    // Position 60 waits 2 minutes 0 seconds; position 0 waits 0 minutes 1 second.
    m_minutesLeft = p > 58 ? p - 58 : 0;
    m_secondsLeft = p > 58 ? 0 : p + 1;
    writeCountdown();
    // writeCountdown emits changed, and a slot reacting to it may already have closed the prompt.
    if (!m_closed)
        m_T.start();
}

void PromptModel::writeCountdown()
{
    const QString text =
        LoadResText(Text::MinutesSeconds).arg(PadNumber(m_minutesLeft, 2), PadNumber(m_secondsLeft, 2));
    if (text == m_countdown)
        return;
    m_countdown = text;
    emit changed();
}

void PromptModel::tick()
{
    if (m_closed)
        return;
    m_sound.IsSoundStopped(soundAlias(AliasTaskTip));
    const qint32 s = m_secondsLeft;
    m_secondsLeft = s - 1;
    // From 0:01 the next tick shows 0:00 and the tick after that presses run; at 1:00 the seconds
    // wrap to 0:59.
    if (m_minutesLeft != 0 || s != 0) {
        if (s == 0) {
            --m_minutesLeft;
            m_secondsLeft = 59;
        }
        writeCountdown();
        return;
    }
    press(PromptRun);
}

void PromptModel::press(int button)
{
    if (m_closed || button < PromptRun || button > PromptRestartTiming)
        return;
    if (button == PromptRestartTiming && isSingleTask())
        return; // the single-task form has no such button
    // Marking closed first makes presses from slots of closed, or a later dismiss, do nothing.
    m_closed = true;
    m_T.stop();
    if (m_holding) {
        m_holding = false;
        m_timers->setTaskTimerStates(m_savedTimers);
    }
    m_promptResult = button;
    m_sound.CloseSound(soundAlias(AliasTaskTip));
    emit closed();
}

void PromptModel::dismiss()
{
    press(PromptCancel);
}

} // namespace tavrin
