// The time client and the real clock setter against real servers on port 37 of this
// network namespace and a mock timedated on the private system bus (see timesync.sh).
#include "platform/linux/LinuxPlatform.h"
#include "timesync/ClassDuiShi.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tavrin;

class TestTimeSyncLive : public QObject {
    Q_OBJECT

    SystemClock m_clock;
    TimedateClockSetter m_setter;
    SocketTimeServerLink m_link;

    /// Runs one request to completion.
    bool ask(ClassDuiShi& client, const QString& host, bool setClock)
    {
        QSignalSpy read(&client, &ClassDuiShi::SocketRead);
        QSignalSpy error(&client, &ClassDuiShi::SocketError);
        client.GetLocalDateTime(host, setClock);
        return QTest::qWaitFor([&] { return read.size() + error.size() > 0; }, 10000) && read.size() == 1;
    }

private slots:
    void initTestCase()
    {
        // Never the real clock: the test runs without the right to set it.
        QVERIFY2(!m_setter.canSetDirectly(), "run without CAP_SYS_TIME (setpriv)");
    }

    void xinetdTimeService()
    {
        ClassDuiShi client(m_clock, m_setter, m_link, true);
        QSignalSpy read(&client, &ClassDuiShi::SocketRead);
        QVERIFY(ask(client, QStringLiteral("time-a-g.nist.gov"), false));
        const QDateTime local = read.first().at(0).toDateTime();
        QVERIFY2(qAbs(local.secsTo(QDateTime::currentDateTime())) <= 2,
                 qPrintable(local.toString(Qt::ISODate)));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("error");
        QTest::newRow("closes without data")
            << QStringLiteral("time-b-g.nist.gov") << QStringLiteral("无法获取服务器时间");
        QTest::newRow("sends 00 00 00 00")
            << QStringLiteral("time-c-g.nist.gov") << QStringLiteral("无法获取服务器时间");
        QTest::newRow("nothing listens")
            << QStringLiteral("time-d-g.nist.gov") << QStringLiteral("服务器拒绝连接");
        QTest::newRow("unresolvable name")
            << QStringLiteral("no-such-host.invalid") << QStringLiteral("IP错误");
    }
    void failures()
    {
        QFETCH(QString, host);
        QFETCH(QString, error);
        ClassDuiShi client(m_clock, m_setter, m_link, true);
        QVERIFY(!ask(client, host, false));
        QCOMPARE(client.Error(), error);
    }

    // The window's synchronisation goes to timedated, which a test mock records or refuses.
    void setTime()
    {
        ClassDuiShi client(m_clock, m_setter, m_link, true);
        const bool ok = ask(client, QStringLiteral("time.nist.gov"), true);
        const QByteArray expect = qgetenv("EXPECT_ERROR");
        if (expect.isEmpty()) {
            QVERIFY2(ok, qPrintable(client.Error()));
        } else {
            QVERIFY(!ok);
            QCOMPARE(client.Error(), QString::fromUtf8(expect));
        }
    }
};

QTEST_GUILESS_MAIN(TestTimeSyncLive)
#include "tst_timesync.moc"
