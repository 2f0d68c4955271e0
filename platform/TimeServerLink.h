#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace tavrin {

/// Short exchanges with a server over TCP: a name is looked up, the port is connected to and
/// a few bytes are read. Everything is asynchronous and ends on the user-interface thread.
class TimeServerLink {
public:
    /// How an exchange ended.
    enum class Outcome {
        Received,    ///< connected; the bytes are what came before the count was reached or the peer closed
        BadAddress,  ///< the name has no address
        Refused,     ///< nothing listens on the port
        Unreachable, ///< no connection for another reason
        Broken,      ///< connected, but reading failed
    };
    struct Result {
        Outcome outcome = Outcome::Received;
        QByteArray bytes;
        /// For the log: the kind of failure, never the server's name.
        QString cause;
    };
    using Done = std::function<void(const Result&)>;

    /// An exchange under way. Destroying it cancels it: its Done never runs afterwards.
    class Exchange {
    public:
        virtual ~Exchange() = default;
    };

    virtual ~TimeServerLink() = default;

    /// Connects to \a port of \a host and reads until \a count bytes have arrived or the peer
    /// closed. A literal IPv4 or IPv6 address is used as it is; of the addresses of a name the
    /// first IPv4 one is taken, else the first. \a done runs once, on this thread, never
    /// before the call returns, and only while the returned exchange lives.
    [[nodiscard]] virtual std::unique_ptr<Exchange> exchange(const QString& host, quint16 port, int count,
                                                             Done done) = 0;
};

} // namespace tavrin
