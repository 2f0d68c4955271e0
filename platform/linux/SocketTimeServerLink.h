#pragma once

#include "platform/TimeServerLink.h"

namespace tavrin {

/// Non-blocking sockets watched by socket notifiers. A name is looked up with getaddrinfo
/// on a thread of its own: a resolver that takes its time never stops the event loop.
class SocketTimeServerLink final : public TimeServerLink {
public:
    std::unique_ptr<Exchange> exchange(const QString& host, quint16 port, int count, Done done) override;
};

} // namespace tavrin
