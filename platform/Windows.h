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

/// Running processes.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    /// Ends the process at once (it cannot refuse), but only a process of the user the program
    /// runs as (the same real user id), never the program itself and never PID 1 or below.
    /// Given \a startTime (clock ticks after boot, as the process table shows it), only the
    /// process that started then: one that has taken over its identifier since is left alone.
    /// False when nothing was ended.
    virtual bool terminate(qint64 pid, quint64 startTime = 0) = 0;
    /// The program's own process identifier.
    virtual qint64 ownPid() const = 0;
    /// The real user id the program runs as.
    virtual quint32 ownUid() const = 0;
};

} // namespace tavrin
