/*
 * Checks the idle tracker against a fake clock and a fake input source. The reported seconds count
 * from whichever is later, the last input or the tracker's creation, drop any fractional second,
 * and fall to 0 when the source cannot be read.
 */
#include "platform/fake/FakeIdleSource.h"
#include "platform/fake/FakePlatform.h"
#include "probes/ClassGetIdleTime.h"

#include <QTest>

using namespace tavrin;

class ProbeIdleTest final : public QObject {
    Q_OBJECT
private slots:
    void countsFromCreationAtTheLatest_data()
    {
        QTest::addColumn<int>("idleBeforeMs"); // since the last input, when the tracker is created
        QTest::addColumn<int>("inputAtMs");    // after creation; -1 for none
        QTest::addColumn<int>("readAtMs");     // after creation
        QTest::addColumn<int>("seconds");
        QTest::newRow("an hour idle, read at once") << 3600000 << -1 << 0 << 0;
        QTest::newRow("an hour idle, counts from creation") << 3600000 << -1 << 5000 << 5;
        // 1500 ms have passed since creation and 2300 ms since the input, and the reading of 1
        // second follows the shorter span.
        QTest::newRow("recent input before creation") << 800 << -1 << 1500 << 1;
        QTest::newRow("remainder dropped") << 0 << -1 << 1999 << 1;
        // Input 10000 ms after creation leaves 3999 ms by the time of the read, which truncates to
        // 3.
        QTest::newRow("input restarts the count") << 3600000 << 10000 << 13999 << 3;
        QTest::newRow("input just now") << 3600000 << 20000 << 20000 << 0;
    }
    void countsFromCreationAtTheLatest()
    {
        QFETCH(int, idleBeforeMs);
        QFETCH(int, inputAtMs);
        QFETCH(int, readAtMs);
        QFETCH(int, seconds);
        FakeClock clock;
        clock.setUptimeMs(100000);
        FakeIdleSource source(clock);
        // The source is made at uptime 100000 with no later input, so moving the clock here leaves
        // it idle for idleBeforeMs when the tracker is created.
        clock.setUptimeMs(100000 + idleBeforeMs);
        const qint64 created = clock.uptimeMs();
        const ClassGetIdleTime idle(source, clock);
        if (inputAtMs >= 0) {
            clock.setUptimeMs(created + inputAtMs);
            source.input();
        }
        clock.setUptimeMs(created + readAtMs);
        QCOMPARE(idle.GetIdleTime(), seconds);
    }

    void failedReadingGivesZero()
    {
        FakeClock clock;
        FakeIdleSource source(clock);
        const ClassGetIdleTime idle(source, clock);
        clock.advanceSeconds(30);
        QCOMPARE(idle.GetIdleTime(), 30);
        source.setWorking(false);
        QCOMPARE(idle.GetIdleTime(), 0);
    }
};

QTEST_GUILESS_MAIN(ProbeIdleTest)
#include "tst_probe_idle.moc"
