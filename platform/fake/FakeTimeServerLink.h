#pragma once

#include "platform/TimeServerLink.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace tavrin {

/// Records every exchange asked of it as "host:port" and ends the latest one when the test
/// says how; nothing goes over the network.
class FakeTimeServerLink final : public TimeServerLink {
public:
    std::unique_ptr<Exchange> exchange(const QString& host, quint16 port, int count, Done done) override
    {
        Q_UNUSED(count);
        asked << QStringLiteral("%1:%2").arg(host).arg(port);
        auto pending = std::make_shared<Done>(std::move(done));
        m_latest = pending;
        return std::make_unique<Pending>(std::move(pending));
    }

    /// Ends the latest exchange with \a result; false when it was dropped or has ended.
    bool answer(const Result& result)
    {
        const std::shared_ptr<Done> pending = m_latest.lock();
        if (!pending || !*pending)
            return false;
        const Done done = std::exchange(*pending, nullptr);
        done(result);
        return true;
    }

    QStringList asked;

private:
    class Pending final : public Exchange {
    public:
        explicit Pending(std::shared_ptr<Done> done) : m_done(std::move(done)) {}
        ~Pending() override { *m_done = nullptr; }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;

    private:
        std::shared_ptr<Done> m_done;
    };

    std::weak_ptr<Done> m_latest;
};

} // namespace tavrin
