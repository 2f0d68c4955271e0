#pragma once

#include "core/Types.h"

#include <QString>

#include <array>

namespace tavrin {

/// The main window's controls as the timing run sees them: it reads the method, the list
/// positions and the task boxes, and writes the status lines. The window's arrays use the
/// same indexes.
struct RunControls {
    /// The lists Cbo(0) to Cbo(10).
    enum ComboIndex : int {
        CboMethod = 0,
        CboCountdownHours = 1,
        CboCountdownMinutes = 2,
        CboCountdownSeconds = 3,
        CboIdleHours = 4,
        CboIdleMinutes = 5,
        CboIdleSeconds = 6,
        CboOnceDay = 7,
        CboOnceHour = 8,
        CboOnceMinute = 9,
        CboOnceSecond = 10,
    };
    static constexpr int ComboCount = 11;
    /// The status lines Te(0) to Te(4), named by what they show during a run; the live
    /// readings of a method use the first four too.
    enum StatusLineIndex : int {
        TeElapsedTime = 0,
        TeElapsedSeconds = 1,
        TeRemainingTime = 2,
        TeRemainingSeconds = 3,
        TeUptime = 4,
    };
    static constexpr int StatusLineCount = 5;

    int method = Countdown;
    std::array<int, ComboCount> cbo{};
    TaskSelection selection{};
    std::array<QString, StatusLineCount> te;
};

} // namespace tavrin
