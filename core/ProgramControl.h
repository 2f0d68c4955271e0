#pragma once

namespace tavrin {

/// What the executor and the timing run may ask of the program as a whole.
class ProgramControl {
public:
    virtual ~ProgramControl() = default;

    /// Presses the main window's Cancel: ends any timing run.
    virtual void pressCancel() = 0;
    /// Unloads the main window: the shut-down sequence runs (it saves the window's state)
    /// and the program ends once control returns to the event loop. Returns false when the
    /// user chose to keep the program running.
    virtual bool unloadMainWindow() = 0;
    /// Brings the main window back after an unload whose reason fell through (the system
    /// refused to go down): the program keeps running, idle, with its settings saved.
    virtual void reviveMainWindow() = 0;
    /// Lets pending window messages be processed, so windows stay responsive between steps.
    virtual void processEvents() = 0;
};

} // namespace tavrin
