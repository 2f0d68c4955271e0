#include "platform/linux/SocketTimeServerLink.h"

#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tavrin {

namespace {

using Outcome = TimeServerLink::Outcome;
using Result = TimeServerLink::Result;

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

/// What getaddrinfo gave: the address taken, or the failure for the log.
struct Lookup {
    std::optional<Address> address;
    QString cause;
};

QString lookupCause(int status)
{
    // 1 for a name that does not exist, 2 for any other failure, as the log has always said.
    bool notFound = status == EAI_NONAME || status == EAI_FAIL;
#ifdef EAI_NODATA
    notFound = notFound || status == EAI_NODATA;
#endif
    return QStringLiteral("name lookup error %1").arg(status == 0 ? 0 : notFound ? 1 : 2);
}

Lookup lookUp(const QByteArray& name, int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    int status = ::getaddrinfo(name.constData(), nullptr, &hints, &list);
    if (status == EAI_BADFLAGS && (flags & AI_ADDRCONFIG)) {
        hints.ai_flags = flags & ~AI_ADDRCONFIG;
        status = ::getaddrinfo(name.constData(), nullptr, &hints, &list);
    }
    if (status != 0)
        return {std::nullopt, lookupCause(status)};
    // The first IPv4 address, as the protocol has always been used; a host with IPv6 only still works.
    const addrinfo* chosen = list;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET) {
            chosen = entry;
            break;
        }
    }
    Lookup found{std::nullopt, lookupCause(0)};
    if (chosen && chosen->ai_addr && chosen->ai_addrlen <= sizeof(sockaddr_storage)) {
        Address address;
        std::memcpy(&address.storage, chosen->ai_addr, chosen->ai_addrlen);
        address.length = chosen->ai_addrlen;
        found.address = address;
    }
    ::freeaddrinfo(list);
    return found;
}

/// The names the log gives a failed connection, by errno.
Result connectFailure(int error)
{
    switch (error) {
    case ECONNREFUSED:
    case EINVAL:
        return {Outcome::Refused, {}, QStringLiteral("ConnectionRefusedError")};
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EADDRINUSE:
        return {Outcome::Unreachable, {}, QStringLiteral("NetworkError")};
    case EACCES:
    case EPERM:
        return {Outcome::Unreachable, {}, QStringLiteral("SocketAccessError")};
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return {Outcome::Unreachable, {}, QStringLiteral("SocketResourceError")};
    default:
        return {Outcome::Unreachable, {}, QStringLiteral("UnknownSocketError")};
    }
}

/// Where the lookup thread posts its answer. Emptied, under the lock, before the exchange
/// goes, so the thread never posts to an object that is gone.
struct Mailbox {
    std::mutex lock;
    QObject* context = nullptr;
};

/// One exchange: lookup, connection and reading, then the answer, posted.
class Session final : public std::enable_shared_from_this<Session> {
public:
    Session(quint16 port, int count, TimeServerLink::Done done);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void start(const QString& host);
    /// Nothing runs for this exchange from now on.
    void cancel();

private:
    void lookUpInBackground(const QByteArray& name);
    void found(const Lookup& lookup);
    void connectTo(Address address);
    void connectionSettled();
    void watch(QSocketNotifier::Type type, void (Session::*handler)());
    void readSome();
    void finish(Result result);
    void deliver(const Result& result);
    void closeSocket();

    QObject m_context; // lives on the user-interface thread: posted calls and notifiers run there
    std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>();
    quint16 m_port;
    int m_count;
    TimeServerLink::Done m_done;
    QByteArray m_bytes;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

Session::Session(quint16 port, int count, TimeServerLink::Done done)
    : m_port(port), m_count(std::max(count, 1)), m_done(std::move(done))
{
    m_mailbox->context = &m_context;
}

Session::~Session()
{
    cancel();
}

void Session::cancel()
{
    m_done = nullptr;
    {
        const std::lock_guard hold(m_mailbox->lock);
        m_mailbox->context = nullptr;
    }
    closeSocket();
}

void Session::start(const QString& host)
{
    const QString name = host.trimmed();
    if (name.isEmpty()) {
        finish({Outcome::BadAddress, {}, QStringLiteral("no server address")});
        return;
    }
    // A literal address needs no resolver, and no thread.
    if (Lookup literal = lookUp(name.toUtf8(), AI_NUMERICHOST); literal.address) {
        connectTo(*literal.address);
        return;
    }
    const QByteArray ace = QUrl::toAce(name);
    if (ace.isEmpty()) {
        finish({Outcome::BadAddress, {}, lookupCause(EAI_NONAME)});
        return;
    }
    lookUpInBackground(ace);
}

void Session::lookUpInBackground(const QByteArray& name)
{
    // The thread holds neither the session nor its context: only the mailbox, whose context
    // the session clears before it goes, and a weak reference that the posted call checks.
    std::weak_ptr<Session> weak = weak_from_this();
    std::shared_ptr<Mailbox> mailbox = m_mailbox;
    try {
        std::thread([name, weak, mailbox] {
            const Lookup lookup = lookUp(name, AI_ADDRCONFIG);
            const std::lock_guard hold(mailbox->lock);
            if (!mailbox->context)
                return;
            QMetaObject::invokeMethod(
                mailbox->context,
                [weak, lookup] {
                    if (const std::shared_ptr<Session> self = weak.lock())
                        self->found(lookup);
                },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        finish({Outcome::BadAddress, {}, QStringLiteral("no thread for the name lookup")});
    }
}

void Session::found(const Lookup& lookup)
{
    if (!m_done)
        return;
    if (!lookup.address) {
        finish({Outcome::BadAddress, {}, lookup.cause});
        return;
    }
    connectTo(*lookup.address);
}

void Session::connectTo(Address address)
{
    auto* generic = reinterpret_cast<sockaddr*>(&address.storage);
    if (generic->sa_family == AF_INET)
        reinterpret_cast<sockaddr_in*>(generic)->sin_port = qToBigEndian(m_port);
    else if (generic->sa_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(generic)->sin6_port = qToBigEndian(m_port);
    m_fd = ::socket(generic->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        finish(connectFailure(errno));
        return;
    }
    if (::connect(m_fd, generic, address.length) == 0) {
        watch(QSocketNotifier::Read, &Session::readSome);
        return;
    }
    // An interrupted connection carries on in the background, as one in progress does.
    if (errno != EINPROGRESS && errno != EINTR) {
        finish(connectFailure(errno));
        return;
    }
    watch(QSocketNotifier::Write, &Session::connectionSettled);
}

void Session::connectionSettled()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        finish(connectFailure(error));
        return;
    }
    watch(QSocketNotifier::Read, &Session::readSome);
}

void Session::watch(QSocketNotifier::Type type, void (Session::*handler)())
{
    // Called from the old notifier's own signal: it goes later, not now.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, type);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &m_context,
                     [this, handler] { (this->*handler)(); });
}

void Session::readSome()
{
    char buffer[64];
    for (;;) {
        const auto want = std::min<qsizetype>(qsizetype(sizeof buffer), m_count - m_bytes.size());
        const ssize_t got = ::read(m_fd, buffer, size_t(want));
        if (got > 0) {
            m_bytes.append(buffer, qsizetype(got));
            if (m_bytes.size() >= m_count) {
                finish({Outcome::Received, m_bytes, {}});
                return;
            }
            continue;
        }
        // A reset is the peer closing too: what came before it is the answer.
        if (got == 0 || errno == ECONNRESET) {
            finish({Outcome::Received, m_bytes, {}});
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            finish({Outcome::Broken, m_bytes, QStringLiteral("NetworkError")});
        return;
    }
}

void Session::finish(Result result)
{
    closeSocket();
    // Posted, so the owner hears of it from the event loop, never from inside exchange() or
    // a notifier's signal, and may drop the exchange there.
    QMetaObject::invokeMethod(
        &m_context,
        [weak = weak_from_this(), result = std::move(result)] {
            if (const std::shared_ptr<Session> self = weak.lock())
                self->deliver(result);
        },
        Qt::QueuedConnection);
}

void Session::deliver(const Result& result)
{
    if (!m_done)
        return;
    const TimeServerLink::Done done = std::move(m_done);
    m_done = nullptr;
    done(result);
}

void Session::closeSocket()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

class SocketExchange final : public TimeServerLink::Exchange {
public:
    explicit SocketExchange(std::shared_ptr<Session> session) : m_session(std::move(session)) {}
    ~SocketExchange() override { m_session->cancel(); }
    SocketExchange(const SocketExchange&) = delete;
    SocketExchange& operator=(const SocketExchange&) = delete;

private:
    std::shared_ptr<Session> m_session;
};

} // namespace

std::unique_ptr<TimeServerLink::Exchange> SocketTimeServerLink::exchange(const QString& host, quint16 port,
                                                                         int count, Done done)
{
    auto session = std::make_shared<Session>(port, count, std::move(done));
    session->start(host);
    return std::make_unique<SocketExchange>(std::move(session));
}

} // namespace tavrin
