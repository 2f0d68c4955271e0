/*
 * Feeds the network probe successive scratch /proc/net/dev texts and a fake clock, then checks
 * download and upload rates in KB per second. The first GetSpeed only takes a sample. Each later
 * call sums the byte changes of the interfaces chosen at construction, divides by the time since
 * the previous reading, and moves the sample forward. Loopback never counts. The tests cover
 * half-to-even rounding, saturation, readings with no elapsed time, counters that go back,
 * interfaces that vanish and return, and a missing file.
 */
#include "ProcTree.h"
#include "platform/fake/FakePlatform.h"
#include "probes/ClassNetSpeed2.h"

#include <QTest>

#include <limits>

using namespace tavrin;
using tavrin::test::ProcTree;

namespace {

// One interface's byte counters for netDev, where the packet and error columns are filled with
// fixed values.
struct Interface {
    const char* name;
    qint64 received;
    qint64 sent;
};

/// /proc/net/dev as the kernel writes it.
QByteArray netDev(std::initializer_list<Interface> interfaces)
{
    // Header and rows follow the kernel's column widths, with the name right-aligned before its
    // colon, so the parser is exercised on real padding.
    QByteArray text = "Inter-|   Receive                                                |  Transmit\n"
                      " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
                      "errs drop fifo colls carrier compressed\n";
    for (const Interface& i : interfaces)
        text +=
            QString::asprintf("%6s: %8lld %7d %4d %4d %4d %5d %10d %9d %8lld %7d %4d %4d %4d %5d %7d %10d\n",
                              i.name, i.received, 1240, 0, 0, 0, 0, 0, 0, i.sent, 689, 0, 0, 0, 0, 0, 0)
                .toLatin1();
    return text;
}

} // namespace

class ProbeNetworkTest final : public QObject {
    Q_OBJECT
private slots:
    void ratesRoundHalfToEven_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<qint64>("ethReceived");
        QTest::addColumn<qint64>("ethSent");
        QTest::addColumn<qint64>("wlanReceived");
        QTest::addColumn<double>("download");
        QTest::addColumn<double>("upload");
        // 1536 B/s is 1.5 KB/s, rounded to the even 2. In the next rows 2.5 KB/s goes down to 2,
        // and 1537 B/s, just above 1.5 KB/s, goes up to 2.
        QTest::newRow("1536 B/s reads 2") << 1000 << qint64(1536) << qint64(0) << qint64(0) << 2.0 << 0.0;
        QTest::newRow("2560 B/s reads 2") << 1000 << qint64(2560) << qint64(0) << qint64(0) << 2.0 << 0.0;
        QTest::newRow("1537 B/s reads 2") << 1000 << qint64(1537) << qint64(0) << qint64(0) << 2.0 << 0.0;
        // 3584 B/s is 3.5 KB/s, which goes up to the even 4.
        QTest::newRow("upload 3584 B/s reads 4")
            << 1000 << qint64(0) << qint64(3584) << qint64(0) << 0.0 << 4.0;
        // Over 2 s, 5120 bytes give 2.5 KB/s, which reads 2, and 10240 bytes give 5.
        QTest::newRow("averaged over 2 s")
            << 2000 << qint64(5120) << qint64(10240) << qint64(0) << 2.0 << 5.0;
        // 1000 bytes on eth0 and 536 on wlan0 sum to 1536 B/s, which reads 2, while lo's far
        // larger change is ignored.
        QTest::newRow("interfaces summed") << 1000 << qint64(1000) << qint64(0) << qint64(536) << 2.0 << 0.0;
    }
    void ratesRoundHalfToEven()
    {
        QFETCH(int, elapsedMs);
        QFETCH(qint64, ethReceived);
        QFETCH(qint64, ethSent);
        QFETCH(qint64, wlanReceived);
        QFETCH(double, download);
        QFETCH(double, upload);
        ProcTree tree;
        FakeClock clock;
        clock.setUptimeMs(50000);
        tree.write(QStringLiteral("proc/net/dev"),
                   netDev({{"lo", 3267, 3267}, {"eth0", 59452103, 58970}, {"wlan0", 7000, 9000}}));
        ClassNetSpeed2 net(clock, tree.root());

        double up = -1;
        QCOMPARE(net.GetSpeed(up), 0.0); // the first reading only takes a sample
        QCOMPARE(up, 0.0);

        clock.setUptimeMs(50000 + elapsedMs);
        // Loopback traffic moves too, and must not count.
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"lo", 3267 + 10000000, 3267 + 10000000},
                                                           {"eth0", 59452103 + ethReceived, 58970 + ethSent},
                                                           {"wlan0", 7000 + wlanReceived, 9000}}));
        QCOMPARE(net.GetSpeed(up), download);
        QCOMPARE(up, upload);
        QCOMPARE(net.lastError(), QString());
    }

    void absurdCountersStopAtTheTop()
    {
        ProcTree tree;
        FakeClock clock;
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", 0, 0}, {"eth1", 0, 0}}));
        ClassNetSpeed2 net(clock, tree.root());
        double up = 0;
        net.GetSpeed(up);
        clock.setUptimeMs(1000);
        const qint64 top = std::numeric_limits<qint64>::max();
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", top, top}, {"eth1", top, 0}}));
        // 2^63 bytes in a second are 2^53 KB/s; the two interfaces together do not wrap.
        QCOMPARE(net.GetSpeed(up), 9007199254740992.0);
        QCOMPARE(up, 9007199254740992.0);
        // A further call at the same uptime has no elapsed time and must still not come out
        // negative.
        QVERIFY(net.GetSpeed(up) >= 0);
    }

    void eachReadingMeasuresSinceThePreviousOne()
    {
        ProcTree tree;
        FakeClock clock;
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", 0, 0}}));
        ClassNetSpeed2 net(clock, tree.root());
        double up = 0;
        net.GetSpeed(up);

        clock.setUptimeMs(1000);
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", 4096, 0}}));
        // 4096 bytes in one second read 4 KB/s.
        QCOMPARE(net.GetSpeed(up), 4.0);
        // A second caller half a second later: 1024 bytes in 0.5 s.
        clock.setUptimeMs(1500);
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", 5120, 0}}));
        QCOMPARE(net.GetSpeed(up), 2.0);
        // No time at all between two readings.
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", 9000, 0}}));
        // The clock has not moved since the previous reading, so the 3880 new bytes give 0.
        QCOMPARE(net.GetSpeed(up), 0.0);
    }

    void interfacesAreFixedAtCreation()
    {
        ProcTree tree;
        FakeClock clock;
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"lo", 0, 0}, {"eth0", 0, 0}}));
        ClassNetSpeed2 net(clock, tree.root());
        // lo is dropped at construction, which leaves only eth0.
        QCOMPARE(net.interfaceNames(), QStringList{QStringLiteral("eth0")});
        double up = 0;
        net.GetSpeed(up);

        clock.setUptimeMs(1000);
        tree.write(QStringLiteral("proc/net/dev"),
                   netDev({{"lo", 0, 0}, {"eth0", 2048, 0}, {"usb0", 1 << 20, 0}}));
        // usb0 appears only later and its 1 MB is not counted, so eth0's 2048 bytes give 2.
        QCOMPARE(net.GetSpeed(up), 2.0);
    }

    void recreatedInterfaceCountsOnlyFromItsReturn()
    {
        ProcTree tree;
        FakeClock clock;
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"ppp0", 500000, 500000}, {"eth1", 0, 0}}));
        ClassNetSpeed2 net(clock, tree.root());
        double up = 0;
        net.GetSpeed(up);

        // Counters that went back mean the interface was re-created: no negative rate.
        clock.setUptimeMs(1000);
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"ppp0", 100, 100}, {"eth1", 3072, 1024}}));
        // ppp0 went from 500000 down to 100 and adds nothing, while eth1's 3072 and 1024 bytes
        // give 3 and 1.
        QCOMPARE(net.GetSpeed(up), 3.0);
        QCOMPARE(up, 1.0);

        // Gone for a reading, then back: what it counted before its return is not this second's.
        clock.setUptimeMs(2000);
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth1", 3072, 1024}}));
        // ppp0 is absent and eth1 is unchanged, so the reading is 0.
        QCOMPARE(net.GetSpeed(up), 0.0);
        clock.setUptimeMs(3000);
        tree.write(QStringLiteral("proc/net/dev"), netDev({{"ppp0", 900000, 900000}, {"eth1", 3072, 1024}}));
        // Measuring ppp0 from 100 would give about 879 KB/s. Reading 0 shows that its returned
        // value only becomes the new baseline.
        QCOMPARE(net.GetSpeed(up), 0.0);
        QCOMPARE(up, 0.0);
    }

    void missingCountersReadZeroAndSayWhy()
    {
        ProcTree tree;
        FakeClock clock;
        ClassNetSpeed2 missing(clock, tree.root());
        double up = -1;
        // Without the file every reading, not just the first, returns 0, sets the upload to 0 and
        // leaves an error.
        for (int reading = 0; reading < 2; ++reading) {
            clock.advanceSeconds(1);
            QCOMPARE(missing.GetSpeed(up), 0.0);
            QCOMPARE(up, 0.0);
            QVERIFY(!missing.lastError().isEmpty());
        }

        tree.write(QStringLiteral("proc/net/dev"), netDev({{"eth0", 0, 0}}));
        ClassNetSpeed2 vanishing(clock, tree.root());
        vanishing.GetSpeed(up);
        tree.remove(QStringLiteral("proc/net/dev"));
        clock.advanceSeconds(1);
        up = -1;
        // A file that disappears after the first sample also gives 0 with an error, and the upload
        // goes from -1 to 0.
        QCOMPARE(vanishing.GetSpeed(up), 0.0);
        QCOMPARE(up, 0.0);
        QVERIFY(!vanishing.lastError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProbeNetworkTest)
#include "tst_probe_network.moc"
