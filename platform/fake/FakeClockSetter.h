#pragma once

#include "platform/ClockSetter.h"

#include <QList>

namespace tavrin {

/// Records every clock change asked of it and never touches the real clock.
class FakeClockSetter final : public ClockSetter {
public:
    struct Request {
        QDateTime utc;
        bool interactive = false;
    };

    void setTime(const QDateTime& utc, bool interactive, Done done) override
    {
        requests.append({utc.toUTC(), interactive});
        const ActionResult result =
            refusal.isEmpty() ? ActionResult::success() : ActionResult::failure(refusal);
        if (answerLater)
            pending = [done = std::move(done), result] { done(result); };
        else
            done(result);
    }
    bool canSetDirectly() const override { return false; }

    QList<Request> requests;
    /// A non-empty text makes every change fail with it.
    QString refusal;
    /// Holds the answer back until the test calls pending(), as a password prompt would.
    bool answerLater = false;
    std::function<void()> pending;
};

} // namespace tavrin
