#pragma once

#include "core/Ui.h"

namespace tavrin {

/// The program's own windows that open modally over the main window.
class ModalWindows {
public:
    virtual ~ModalWindows() = default;

    /// True while a window waits for the user: one of them, the prompt before tasks run, a
    /// message box, the login or a password window. Hotkeys, tray clicks and requests from
    /// other programs wait until it closes.
    virtual bool ModalOpen() const = 0;
    /// Brings the window that waits for the user to the front; false when there is none.
    virtual bool raiseModalWindow() = 0;
    /// Builds the window and opens it modally; returns once it is closed.
    virtual void openWindow(Ui::Window window) = 0;
};

} // namespace tavrin
