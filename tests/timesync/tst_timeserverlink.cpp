// The socket link against servers on the loopback interface.
#include "TimeServers.h"
#include "platform/linux/SocketTimeServerLink.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace tavrin;
using tavrin::test::LoopbackTimeServer;
using Outcome = TimeServerLink::Outcome;

// Lets Outcome be used as a data column type read back by QFETCH.
Q_DECLARE_METATYPE(TimeServerLink::Outcome)

namespace {

/// One exchange and what it ended with, if it ended.
struct Asked {
    // Empty until the done callback runs, then holds the last result passed to it.
    std::optional<TimeServerLink::Result> result;
    // Counts callback invocations, so tests can require exactly one.
    int calls = 0;
    // Resetting this drops the exchange, after which the callback must never run.
    std::unique_ptr<TimeServerLink::Exchange> exchange;

    // count is the number of bytes asked for. The callback captures this, so the object has to
    // stay where it was built while the exchange lives.
    Asked(TimeServerLink& link, const QString& host, quint16 port, int count = 4)
    {
        exchange = link.exchange(host, port, count, [this](const TimeServerLink::Result& r) {
            result = r;
            ++calls;
        });
    }
    bool ended()
    {
        // Runs the event loop for up to 5000 ms until the callback has been called.
        return QTest::qWaitFor([this] { return calls > 0; }, 5000);
    }
};

// Binds a throwaway server, reads its port and lets it go out of scope, giving a just-released
// port for the cases where nothing should listen.
quint16 closedPort()
{
    LoopbackTimeServer gone({});
    return gone.serverPort();
}

} // namespace

class TestTimeServerLink : public QObject {
    Q_OBJECT

    SocketTimeServerLink m_link;

private slots:
    void endings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        // Six bytes are sent but four are asked for, so a full reply is cut to the first four. A
        // server that closes early yields whatever arrived, even nothing, still as Received.
        const QByteArray six = QByteArray::fromHex("ED28E4C80102");
        QTest::newRow("more than asked for")
            << "127.0.0.1" << six << true << Outcome::Received << six.left(4) << QString();
        QTest::newRow("closed after two bytes")
            << "127.0.0.1" << six.left(2) << true << Outcome::Received << six.left(2) << QString();
        QTest::newRow("closed without a word")
            << "127.0.0.1" << QByteArray() << true << Outcome::Received << QByteArray() << QString();
        QTest::newRow("a name, served on IPv4")
            << "localhost" << six << true << Outcome::Received << six.left(4) << QString();
        // Failure rows use closedPort(), and each expects a fixed cause string.
        QTest::newRow("nothing listens") << "127.0.0.1" << QByteArray() << false << Outcome::Refused
                                         << QByteArray() << "ConnectionRefusedError";
        QTest::newRow("no route to a broadcast address")
            << "255.255.255.255" << QByteArray() << false << Outcome::Unreachable << QByteArray()
            << "NetworkError";
        QTest::newRow("unknown name") << "no-such-host.invalid" << QByteArray() << false
                                      << Outcome::BadAddress << QByteArray() << "name lookup error 1";
        // A host made only of spaces is trimmed to nothing and rejected as having no address.
        QTest::newRow("blank name") << "  " << QByteArray() << false << Outcome::BadAddress << QByteArray()
                                    << "no server address";
    }
    void endings()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, sent);
        QFETCH(bool, listening);
        QFETCH(Outcome, outcome);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        LoopbackTimeServer server(sent);
        const quint16 port = listening ? server.serverPort() : closedPort();
        Asked asked(m_link, host, port);
        // Even a failure known at once is told from the event loop, after the call returned.
        QCOMPARE(asked.calls, 0);
        QVERIFY(asked.ended());
        QCOMPARE(asked.result->outcome, outcome);
        QCOMPARE(asked.result->bytes, bytes);
        QCOMPARE(asked.result->cause, cause);
        // The cause never repeats the host name. A blank host is exempt, because every string
        // contains the empty string.
        QVERIFY(!asked.result->cause.contains(host.trimmed()) || host.trimmed().isEmpty());
        // After another 50 ms the callback must still have run only once.
        QTest::qWait(50);
        QCOMPARE(asked.calls, 1);
    }

    void ipv6Literal()
    {
        LoopbackTimeServer server(QByteArray::fromHex("ED28E4C8"));
        // Rebinds the server to the IPv6 loopback. Machines without it skip the test rather than
        // fail it.
        server.close();
        if (!server.listen(QHostAddress::LocalHostIPv6, 0))
            QSKIP("no IPv6 loopback here");
        Asked asked(m_link, QStringLiteral("::1"), server.serverPort());
        QVERIFY(asked.ended());
        QCOMPARE(asked.result->outcome, Outcome::Received);
        QCOMPARE(asked.result->bytes, QByteArray::fromHex("ED28E4C8"));
    }

    void droppedExchangeNeverCallsBack_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("while the name is looked up") << "localhost";
        QTest::newRow("while the answer is awaited") << "127.0.0.1";
    }
    void droppedExchangeNeverCallsBack()
    {
        QFETCH(QString, host);
        LoopbackTimeServer silent({}, true);
        Asked asked(m_link, host, silent.serverPort());
        // A name is dropped during its lookup, before any connection. For a literal address the
        // test first waits until the server has accepted the connection.
        const bool lookingUp = host == QLatin1String("localhost");
        if (!lookingUp)
            QVERIFY(QTest::qWaitFor([&] { return silent.connections == 1; }, 5000));
        asked.exchange.reset();
        // The lookup's answer, the connection and the closing all come and go unheard.
        QTest::qWait(300);
        QCOMPARE(asked.calls, 0);
        QCOMPARE(silent.connections, lookingUp ? 0 : 1);
        if (!lookingUp) {
            // The socket went with the exchange: the server sees it closed.
            auto* peer = silent.findChild<QTcpSocket*>();
            QVERIFY(peer);
            QVERIFY(
                QTest::qWaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
        }
    }

    void aDoneThatDropsItsExchangeIsSafe()
    {
        LoopbackTimeServer server(QByteArray::fromHex("ED28E4C8"));
        std::unique_ptr<TimeServerLink::Exchange> exchange;
        int calls = 0;
        // The done callback destroys its own exchange while it is being called. The test checks
        // that this brings no second call.
        exchange = m_link.exchange(QStringLiteral("127.0.0.1"), server.serverPort(), 4,
                                   [&](const TimeServerLink::Result&) {
                                       ++calls;
                                       exchange.reset();
                                   });
        QVERIFY(QTest::qWaitFor([&] { return calls == 1; }, 5000));
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }
};

// No widgets are used, so a core application suffices.
QTEST_GUILESS_MAIN(TestTimeServerLink)
#include "tst_timeserverlink.moc"
