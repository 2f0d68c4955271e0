/*
 * Tests ClassDuiShi, which asks a Time Protocol server for its four-byte count and turns it into
 * local time in the zone it was given. When asked to, it hands the UTC time to a clock setter. It
 * reports through SocketRead, carrying the time and whether the clock was set, or through
 * SocketError, with the reason left in Error(). Most tests use the real socket link against
 * LoopbackTimeServer on a free loopback port, and take the clock and clock setter from
 * FakePlatform so time can be advanced and clock requests inspected. One test uses the fake
 * time-server link instead, to drive each link outcome directly.
 */
#include "TimeServers.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/SocketTimeServerLink.h"
#include "timesync/ClassDuiShi.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace tavrin;
using tavrin::test::answerAt;
using tavrin::test::LoopbackTimeServer;
using tavrin::test::plausibleTime;

// Lets the link's Outcome enum serve as a QTest data column.
Q_DECLARE_METATYPE(tavrin::TimeServerLink::Outcome)

namespace {

// The message for any exchange that ended without a usable count.
const QString NoServerTime = QStringLiteral("无法获取服务器时间");

} // namespace

class TestClassDuiShi : public QObject {
    Q_OBJECT

    struct Rig {
        // The client is built from fake's members and link, so both are declared before it; the
        // two spies record every outcome.
        FakePlatform fake;
        SocketTimeServerLink link;
        // The last argument becomes the interactive flag of clock requests, as setsTheClock
        // checks.
        ClassDuiShi client{fake.clock, fake.clockSetter, link, true};
        QSignalSpy read{&client, &ClassDuiShi::SocketRead};
        QSignalSpy error{&client, &ClassDuiShi::SocketError};

        explicit Rig(const QTimeZone& zone = QTimeZone::utc()) { client.setTimeZone(zone); }
        void ask(const QTcpServer& server, bool setClock = false,
                 const QString& host = QStringLiteral("127.0.0.1"))
        {
            // The port comes from the loopback server, which listens on port 0 and so gets a free
            // one.
            client.setPort(server.serverPort());
            client.GetLocalDateTime(host, setClock);
        }
        bool outcome()
        {
            // True as soon as either signal has fired, false after five seconds with neither.
            return QTest::qWaitFor([this] { return read.size() + error.size() > 0; }, 5000);
        }
        QDateTime local() const { return read.first().at(0).toDateTime(); }
    };

private slots:
    // The server's count as local time in the computer's zone, whole offset and all.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("local");
        // Each row gives the raw count, the client's zone and the expected local time; the first
        // four share one count, so only the zone offset, including half-hour and quarter-hour
        // ones, changes the result, while the last three, in UTC, fix how counts at the ends of
        // the 32-bit range map to dates.
        QTest::newRow("UTC+8 carries into the next month")
            << QByteArray::fromHex("ED28E4C8") << QByteArray("Asia/Shanghai")
            << QStringLiteral("2026-02-01 04:30:00");
        QTest::newRow("UTC+5:30") << QByteArray::fromHex("ED28E4C8") << QByteArray("Asia/Kolkata")
                                  << QStringLiteral("2026-02-01 02:00:00");
        QTest::newRow("UTC+5:45") << QByteArray::fromHex("ED28E4C8") << QByteArray("Asia/Kathmandu")
                                  << QStringLiteral("2026-02-01 02:15:00");
        QTest::newRow("UTC-3:30") << QByteArray::fromHex("ED28E4C8") << QByteArray("America/St_Johns")
                                  << QStringLiteral("2026-01-31 17:00:00");
        QTest::newRow("next era after the wrap")
            << QByteArray::fromHex("00000001") << QByteArray("UTC") << QStringLiteral("2036-02-07 06:28:17");
        QTest::newRow("last second of the first era")
            << QByteArray::fromHex("FFFFFFFF") << QByteArray("UTC") << QStringLiteral("2036-02-07 06:28:15");
        QTest::newRow("top bit set is the first era")
            << QByteArray::fromHex("80000000") << QByteArray("UTC") << QStringLiteral("1968-01-20 03:14:08");
    }
    void answers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, zone);
        QFETCH(QString, local);
        Rig rig{QTimeZone(zone)};
        LoopbackTimeServer server(bytes);
        rig.ask(server);
        QVERIFY(rig.outcome());
        QCOMPARE(rig.error.size(), 0);
        QCOMPARE(rig.local().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), local);
        // Only reading was asked for, so the flag in SocketRead is false and no clock request is
        // made.
        QCOMPARE(rig.read.first().at(1).toBool(), false);
        QVERIFY(rig.fake.clockSetter.requests.isEmpty());
        // Once an outcome is reported the client is no longer waiting, so a new request can go out
        // at once.
        QVERIFY(!rig.client.isWaiting());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A zero count, a close with no bytes and a three-byte answer all end in the same error,
        // and even with setClock true nothing is set.
        QTest::newRow("zero count") << QByteArray::fromHex("00000000");
        QTest::newRow("closed without data") << QByteArray();
        QTest::newRow("cut-off answer") << QByteArray::fromHex("ED28E4");
    }
    void failures()
    {
        QFETCH(QByteArray, bytes);
        Rig rig;
        LoopbackTimeServer server(bytes);
        rig.ask(server, true);
        QVERIFY(rig.outcome());
        QCOMPARE(rig.read.size(), 0);
        QCOMPARE(rig.client.Error(), NoServerTime);
        QVERIFY(rig.fake.clockSetter.requests.isEmpty());
    }

    void hosts()
    {
        // A name is looked up; one that cannot be resolved is an address error.
        Rig rig;
        LoopbackTimeServer server(QByteArray::fromHex("ED28E4C8"));
        // localhost is looked up by name and reaches the same loopback server.
        rig.ask(server, false, QStringLiteral("localhost"));
        QVERIFY(rig.outcome());
        QCOMPARE(rig.read.size(), 1);

        // An unresolvable name and a blank one, empty once trimmed, both give the address error.
        for (const QString& host : {QStringLiteral("no-such-host.invalid"), QStringLiteral("  ")}) {
            Rig bad;
            bad.ask(server, false, host);
            QVERIFY(bad.outcome());
            QCOMPARE(bad.client.Error(), QStringLiteral("IP错误"));
        }
    }

    // What each way an exchange can end tells the user; the link gets the name as typed, trimmed.
    void linkOutcomes_data()
    {
        QTest::addColumn<TimeServerLink::Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::newRow("no address") << TimeServerLink::Outcome::BadAddress << QStringLiteral("IP错误");
        QTest::newRow("refused") << TimeServerLink::Outcome::Refused << LoadResText(Text::ServerRefused);
        QTest::newRow("unreachable") << TimeServerLink::Outcome::Unreachable
                                     << LoadResText(Text::ServerUnreachable);
        QTest::newRow("broken after connecting") << TimeServerLink::Outcome::Broken << NoServerTime;
    }
    void linkOutcomes()
    {
        QFETCH(TimeServerLink::Outcome, outcome);
        QFETCH(QString, error);
        FakePlatform fake;
        // The fake link replaces sockets: asked records each host:port requested, and answer()
        // delivers the chosen outcome to the waiting request.
        ClassDuiShi client(fake.clock, fake.clockSetter, fake.timeServers, true);
        QSignalSpy failed(&client, &ClassDuiShi::SocketError);
        client.GetLocalDateTime(QStringLiteral(" time.example.org "), true);
        // The host is trimmed and the Time Protocol port 37 is appended.
        QCOMPARE(fake.timeServers.asked, QStringList{QStringLiteral("time.example.org:37")});
        QVERIFY(client.isWaiting());
        // Each failure outcome wins over the bytes it carries: even with a full count there is no
        // SocketRead and no clock request.
        QVERIFY(fake.timeServers.answer({outcome, QByteArray::fromHex("ED28E4C8"), QStringLiteral("cause")}));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(client.Error(), error);
        QVERIFY(!client.isWaiting());
        QVERIFY(fake.clockSetter.requests.isEmpty());
    }

    void refusedConnectionIsReportedAtOnce()
    {
        Rig rig;
        // The server is destroyed at the end of the block, so its port is now closed and
        // connecting to it is refused.
        quint16 closedPort = 0;
        {
            LoopbackTimeServer gone({});
            closedPort = gone.serverPort();
        }
        rig.client.setPort(closedPort);
        // Enables every message level for the tavrin categories, so the refusal is logged.
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.*=true"));
        // QtMessageHandler is a plain function pointer, so the lambda cannot capture; messages go
        // to a static list, cleared here so earlier runs don't count.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
        rig.client.GetLocalDateTime(QStringLiteral("127.0.0.1"), true);
        QVERIFY(rig.outcome());
        // The previous handler and filter rules are restored before any check, since a failing
        // check returns early.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(rig.client.Error(), LoadResText(Text::ServerRefused));
        QVERIFY(!rig.client.isWaiting());
        // The log says what went wrong with the socket, read before the socket went.
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(QStringLiteral("ConnectionRefusedError")),
                 qPrintable(logged.first()));
    }

    void guardKeepsSecondRequestOutFor30Seconds()
    {
        Rig rig;
        // The silent server accepts the connection but never writes, so the first request stays
        // waiting.
        LoopbackTimeServer silent({}, true);
        rig.ask(silent);
        QVERIFY(QTest::qWaitFor([&] { return silent.connections == 1; }, 5000));

        // Ten seconds in, a second request is dropped: no new connection and no signal.
        rig.fake.clock.advanceSeconds(10);
        rig.ask(silent);
        QTest::qWait(200);
        QCOMPARE(silent.connections, 1);
        QCOMPARE(rig.read.size() + rig.error.size(), 0);

        // Past the guard the old request is reported as unanswered and the new one is sent.
        rig.fake.clock.advanceSeconds(21);
        // Now 31 seconds after the first request, past the 30-second guard: the old request ends
        // in a SocketError with an empty Error(), and the new one makes a second connection.
        rig.ask(silent);
        QVERIFY(QTest::qWaitFor([&] { return silent.connections == 2; }, 5000));
        QCOMPARE(rig.error.size(), 1);
        QCOMPARE(rig.client.Error(), QString());
        QVERIFY(rig.client.isWaiting());

        // The guard timer's own expiry says so too.
        rig.fake.clock.advanceSeconds(29);
        // The new request went out at 31 s; at 60 s, 29 s later, it is still waiting, and at 61 s,
        // a full 30 s after it, the check reports ServerSilent.
        rig.client.checkAnswerDeadline();
        QVERIFY(rig.client.isWaiting());
        rig.fake.clock.advanceSeconds(1);
        rig.client.checkAnswerDeadline();
        QCOMPARE(rig.error.size(), 2);
        QCOMPARE(rig.client.Error(), LoadResText(Text::ServerSilent));
    }

    void requestRightAfterAnOutcomeIsSent()
    {
        Rig rig;
        // Each exchange fails on the zero count, and because the first outcome was already
        // reported, the guard does not hold back the second request: two connections, two errors.
        LoopbackTimeServer server(QByteArray::fromHex("00000000"));
        rig.ask(server);
        QVERIFY(rig.outcome());
        rig.ask(server);
        QVERIFY(QTest::qWaitFor([&] { return rig.error.size() == 2; }, 5000));
        QCOMPARE(server.connections, 2);
    }

    void implausibleAnswersSetNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1968, far back") << QByteArray::fromHex("80000001");
        // answerAt builds the count for a UTC time; one second before earliestClock is the nearest
        // time that is refused.
        QTest::newRow("a second before the build") << answerAt(ClassDuiShi::earliestClock().addSecs(-1));
    }
    void implausibleAnswersSetNothing()
    {
        // Over plain TCP anyone on the way can answer: a time before this program existed
        // is refused, by the window and the unattended task alike.
        QFETCH(QByteArray, bytes);
        // Both the interactive window and the unattended task refuse the time before any clock
        // request is made.
        for (const bool interactive : {true, false}) {
            FakePlatform fake;
            SocketTimeServerLink link;
            ClassDuiShi client(fake.clock, fake.clockSetter, link, interactive);
            QSignalSpy read(&client, &ClassDuiShi::SocketRead);
            QSignalSpy error(&client, &ClassDuiShi::SocketError);
            LoopbackTimeServer server(bytes);
            client.setPort(server.serverPort());
            client.GetLocalDateTime(QStringLiteral("127.0.0.1"), true);
            QVERIFY(error.wait(5000));
            QCOMPARE(read.size(), 0);
            QCOMPARE(client.Error(), LoadResText(Text::ServerTimeBeforeBuild));
            QVERIFY(fake.clockSetter.requests.isEmpty());
        }
        // Only looking at the server's time sets nothing, so it is shown as it is.
        Rig rig;
        LoopbackTimeServer server(bytes);
        rig.ask(server, false);
        QVERIFY(rig.outcome());
        QCOMPARE(rig.read.size(), 1);
    }

    void setsTheClock()
    {
        // Kolkata's offset changes only the time shown; the clock setter receives plausibleTime in
        // UTC, unchanged.
        Rig rig{QTimeZone("Asia/Kolkata")};
        LoopbackTimeServer server(answerAt(plausibleTime()));
        rig.ask(server, true);
        QVERIFY(rig.outcome());
        QCOMPARE(rig.fake.clockSetter.requests.size(), 1);
        QCOMPARE(rig.fake.clockSetter.requests.first().utc, plausibleTime());
        QVERIFY(rig.fake.clockSetter.requests.first().interactive);
        QCOMPARE(rig.read.size(), 1);
        QCOMPARE(rig.read.first().at(1).toBool(), true);
    }

    void waitsForTheClockChange()
    {
        // A password prompt may stand open: the request ends only when the system answered.
        Rig rig;
        // answerLater holds back the clock setter's reply until pending() is called.
        rig.fake.clockSetter.answerLater = true;
        LoopbackTimeServer server(answerAt(plausibleTime()));
        rig.ask(server, true);
        QVERIFY(QTest::qWaitFor([&] { return rig.fake.clockSetter.requests.size() == 1; }, 5000));
        QVERIFY(rig.client.isWaiting());
        // Forty seconds pass while the clock change is outstanding, more than the 30 seconds after
        // which an unanswered request is reported.
        rig.fake.clock.advanceSeconds(40);
        rig.client.checkAnswerDeadline(); // an answered request is never "no answer"
        QCOMPARE(rig.error.size(), 0);
        // Releasing the held reply completes the request: SocketRead arrives and the client stops
        // waiting.
        rig.fake.clockSetter.pending();
        QCOMPARE(rig.read.size(), 1);
        QVERIFY(!rig.client.isWaiting());
    }

    void refusedClockChange()
    {
        Rig rig;
        // The clock setter's refusal text becomes the error after a fixed prefix, and no
        // SocketRead is sent.
        rig.fake.clockSetter.refusal = QStringLiteral("没有设置系统时间的权限");
        LoopbackTimeServer server(answerAt(plausibleTime()));
        rig.ask(server, true);
        QVERIFY(rig.outcome());
        QCOMPARE(rig.read.size(), 0);
        QCOMPARE(rig.error.size(), 1);
        QCOMPARE(rig.client.Error(), QStringLiteral("设置系统时间错误：没有设置系统时间的权限"));
    }

    void closedClientIgnoresALateClockAnswer()
    {
        // fake, link and server are declared outside the block, so they outlive the client
        // destroyed at its end.
        FakePlatform fake;
        SocketTimeServerLink link;
        fake.clockSetter.answerLater = true;
        LoopbackTimeServer server(answerAt(plausibleTime()));
        {
            ClassDuiShi client(fake.clock, fake.clockSetter, link, true);
            client.setPort(server.serverPort());
            client.GetLocalDateTime(QStringLiteral("127.0.0.1"), true);
            QVERIFY(QTest::qWaitFor([&] { return fake.clockSetter.requests.size() == 1; }, 5000));
        }
        fake.clockSetter.pending(); // must not touch the client that is gone
    }
};

QTEST_GUILESS_MAIN(TestClassDuiShi)
#include "tst_classduishi.moc"
