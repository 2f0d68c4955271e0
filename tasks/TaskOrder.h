#pragma once

#include "core/Types.h"

#include <array>

namespace tavrin {

/// The order the checked tasks run in: Lock and the tasks that return first, in this order...
constexpr std::array<int, 7> ReturningTaskOrder = {Lock,       ClosePrograms, HangUp,  OpenFiles,
                                                   MonitorOff, TextReminder,  TimeSync};
/// ...then only the first checked of the tasks that end the session or suspend the machine.
constexpr std::array<int, 5> SystemTaskOrder = {ShutDown, Restart, LogOff, Standby, Hibernate};

} // namespace tavrin
