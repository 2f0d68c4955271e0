#pragma once

#include <QtGlobal>

namespace tavrin {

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
