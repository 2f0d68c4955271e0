#pragma once

#include <QString>

namespace tavrin {

/// Top-level windows of the desktop session (of every program, not only ours).
class WindowSystem {
public:
    using WindowId = quint64;

    virtual ~WindowSystem() = default;

    /// The first top-level window whose title is exactly \a title; 0 when there is none.
    virtual WindowId findWindow(const QString& title) const = 0;
    /// The window that has the keyboard focus (the active window); 0 when none.
    virtual WindowId foregroundWindow() const = 0;
    /// The window's title; empty when it has none or is gone.
    virtual QString windowTitle(WindowId window) const = 0;
    /// Asks the window to close, as its close box would; it may ask to save first.
    virtual bool closeWindow(WindowId window) = 0;
    /// Ends the window's program at once, without asking.
    virtual bool killWindowClient(WindowId window) = 0;
};

} // namespace tavrin
