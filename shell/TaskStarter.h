#pragma once

namespace tavrin {

/// Runs one task at once, as its hotkey or the tray menu asks.
class TaskStarter {
public:
    virtual ~TaskStarter() = default;

    virtual void runTaskNow(int kind) = 0;
};

} // namespace tavrin
