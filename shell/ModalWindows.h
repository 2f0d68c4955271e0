#pragma once

#include "core/Ui.h"

namespace tavrin {

/// The program's own windows that open modally over the main window.
class ModalWindows {
public:
    virtual ~ModalWindows() = default;

    /// True while one of them (or the prompt before tasks run) is open: hotkeys and tray
    /// clicks wait until it closes.
    virtual bool ModalOpen() const = 0;
    /// Builds the window and opens it modally; returns once it is closed.
    virtual void openWindow(Ui::Window window) = 0;
};

} // namespace tavrin
