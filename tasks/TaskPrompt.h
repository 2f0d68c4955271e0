#pragma once

#include "core/Types.h"

#include <array>

namespace tavrin {

/// The answers of the prompt before tasks run, as PromptResult holds them.
enum PromptAnswer : int {
    PromptRun = 0,
    PromptCancel = 1,
    PromptRestartTiming = 2,
};

/// The prompt window shown before tasks run, modally, with ModalOpen set meanwhile.
class TaskPrompt {
public:
    virtual ~TaskPrompt() = default;

    /// Before a timing run's tasks: lists \a selection in the order they run and answers
    /// run, cancel or restart timing.
    virtual int promptForRun(const TaskSelection& selection) = 0;
    /// Before task \a kind runs at once: answers run or cancel.
    virtual int promptForTask(int kind) = 0;
};

/// The main window's task timers TmrTask, TmrTask2 and TmrTask3, which a single-task prompt
/// holds still while the user decides.
class TaskTimers {
public:
    virtual ~TaskTimers() = default;

    /// Whether each of the three timers is enabled.
    virtual std::array<bool, 3> taskTimerStates() const = 0;
    /// Enables or disables each timer; a timer enabled again goes on from where it was.
    virtual void setTaskTimerStates(const std::array<bool, 3>& enabled) = 0;
};

} // namespace tavrin
