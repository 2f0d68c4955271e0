#pragma once

#include "platform/ActionResult.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

/// What a timing run is doing, as the control interface reports it.
struct RunReport {
    bool active = false;
    /// The method's name as the main window lists it.
    QString method;
    /// Seconds left before the tasks run, or -1 where the method counts none down.
    qint64 remaining = -1;
    /// Seconds counted since the run (or the condition) began.
    qint64 elapsed = 0;
    /// The selected tasks' names in the order a firing runs them.
    QStringList tasks;

    bool operator==(const RunReport&) const = default;
};

/// The requests other programs of the user's session make of the running instance. Each
/// answers an empty text when done, else the refusal to send back, worded for the user.
class ControlRequests {
public:
    virtual ~ControlRequests() = default;

    virtual RunReport status() = 0;
    /// \a commandLine in the program's own command-line grammar.
    virtual QString start(const QString& commandLine) = 0;
    virtual QString cancel() = 0;
    /// \a task is a task's name as the command line writes it.
    virtual QString runTaskNow(const QString& task) = 0;
    virtual QString postpone(qint64 seconds) = 0;
    /// Called once with the refusal, or with an empty text when the request was taken.
    using Answer = std::function<void(const QString& refusal)>;
    /// A second start of the program: its command line, or empty to bring the window forward.
    /// The answer may come later: a start made while the program is still starting waits.
    virtual void activate(const QString& commandLine, Answer answer) = 0;
};

/// The one instance of the program in the user's session, and its control interface.
class InstanceLink {
public:
    enum class Claim {
        First,   ///< no other instance: this one serves the session
        Running, ///< another instance serves the session already
        NoBus,   ///< no session bus: every start runs on its own, as without this link
    };

    virtual ~InstanceLink() = default;

    /// Tries to become the session's instance.
    virtual Claim claim() = 0;
    /// Hands a second start's \a commandLine to the running instance.
    virtual ActionResult handOver(const QString& commandLine) = 0;
    /// Answers the session's requests from now on (after a First claim).
    virtual void serve(ControlRequests& requests) = 0;
    /// Tells listeners what the run is doing now.
    virtual void reportChanged(const RunReport& report) = 0;
};

} // namespace tavrin
