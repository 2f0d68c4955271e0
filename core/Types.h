#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace tavrin {

/// The twelve tasks; their names are string-table texts 170 to 181.
enum TaskKind : int {
    ShutDown = 0,
    Restart = 1,
    LogOff = 2,
    Standby = 3,
    Lock = 4,
    ClosePrograms = 5,
    HangUp = 6,
    Hibernate = 7,
    OpenFiles = 8,
    MonitorOff = 9,
    TextReminder = 10,
    TimeSync = 11,
};
constexpr int TaskKindCount = 12;

/// The nine timing methods, by their position in the main window's method list.
enum TimingMethod : int {
    Countdown = 0,
    Idle = 1,
    Once = 2,
    RegularSchedule = 3,
    AdvancedSchedule = 4,
    MemoryMonitor = 5,
    CpuMonitor = 6,
    NetworkMonitor = 7,
    ProgramMonitor = 8,
};
constexpr int TimingMethodCount = 9;

/// The task's name as the user knows it ("关机" ...).
QString taskName(int kind);
/// The method's name ("倒计时" ...), which is also its condition window's caption and
/// settings section for methods 3 to 8.
QString methodName(int method);

/// One byte per task, 1 when its checkbox is checked.
using TaskSelection = std::array<std::uint8_t, TaskKindCount>;

} // namespace tavrin
