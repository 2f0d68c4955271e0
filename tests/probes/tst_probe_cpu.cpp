/*
 * Drives the processor probe over a scratch /proc/stat that is rewritten between readings. It
 * checks how busy and idle counters become a whole-number percentage. InitCpuCounters finds the
 * per-processor lines and CollectCpuCounters takes a baseline. Each GetCpuUsage compares the file
 * as it now stands with the previous sample and then moves the baseline forward. Data rows trace
 * rounding, which counters count as busy, saturation and unreadable lines, while the other tests
 * cover successive readings and a missing or closed probe.
 */
#include "ProcTree.h"
#include "probes/CpuCounters.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::ProcTree;

namespace {

/// A /proc/stat with the given per-processor lines; the all-processor line and the other
/// counters around them never change, so a probe that reads them measures 0 there.
QByteArray stat(const QByteArray& processors)
{
    return "cpu  5000 10 700 90000 300 0 20 0 0 0\n" + processors +
           "intr 140039 0 0 0\nctxt 288167\nbtime 1700000000\nprocesses 4000\n";
}

} // namespace

class ProbeCpuTest final : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the processor lines before and after, and the expected value is the mean of
    // the per-processor percentages. In the first row cpu0 gains 30 busy and 70 idle ticks (30 %)
    // and cpu1 gains 45 and 55 (45 %), so the mean is 37.5, which reads 38 because 38 is even.
    void averageOverProcessorsRoundsHalfToEven_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("usage");
        //                      user nice system idle iowait irq softirq steal guest guest_nice
        QTest::newRow("30 % and 45 % read 38")
            << QByteArray("cpu0 100 0 0 100 0 0 0 0 0 0\ncpu1 100 0 0 100 0 0 0 0 0 0\n")
            << QByteArray("cpu0 130 0 0 170 0 0 0 0 0 0\ncpu1 145 0 0 155 0 0 0 0 0 0\n") << 38;
        // Here cpu1 gains 43 busy ticks out of 100, so the mean is 36.5, which goes down to the
        // even 36.
        QTest::newRow("30 % and 43 % read 36")
            << QByteArray("cpu0 100 0 0 100 0 0 0 0 0 0\ncpu1 100 0 0 100 0 0 0 0 0 0\n")
            << QByteArray("cpu0 130 0 0 170 0 0 0 0 0 0\ncpu1 143 0 0 157 0 0 0 0 0 0\n") << 36;
        // Busy is 10+5+10+1+2+2 = 30 ticks and idle is 40+30 = 70, so 30 of 100.
        QTest::newRow("iowait is idle, system irq softirq steal are busy")
            << QByteArray("cpu0 0 0 0 0 0 0 0 0 0 0\n") << QByteArray("cpu0 10 5 10 40 30 1 2 2 0 0\n") << 30;
        // Counting guest a second time would give 80 of 140, so reading 40 of 100 shows guest time
        // is not added again.
        QTest::newRow("guest time is already in user time")
            << QByteArray("cpu0 0 0 0 0 0 0 0 0 0 0\n") << QByteArray("cpu0 40 0 0 60 0 0 0 0 40 0\n") << 40;
        // Absurd counters (a fuzzer's find) stop at the top instead of wrapping.
        QTest::newRow("counters at the top of qint64 read 100")
            << QByteArray("cpu0 0 0 0 0 0 0 0 0 0 0\n")
            << QByteArray("cpu0 9223372036854775807 9223372036854775807 9223372036854775807 0 0 0 0 0 0 0\n")
            << 100;
        // A processor line that cannot be read contributes nothing, so the usage reads 0.
        QTest::newRow("a negative counter makes the line unreadable")
            << QByteArray("cpu0 0 0 0 0 0 0 0 0 0 0\n")
            << QByteArray("cpu0 100 0 0 -9223372036854775807 -9223372036854775807 0 0 0 0 0\n") << 0;
        QTest::newRow("no time passed")
            << QByteArray("cpu0 5 0 5 10 0 0 0 0 0 0\n") << QByteArray("cpu0 5 0 5 10 0 0 0 0 0 0\n") << 0;
    }
    // processorCount must equal the number of per-processor lines, which is one per newline in the
    // row's text. CollectCpuCounters sets the baseline that the second write is measured against.
    void averageOverProcessorsRoundsHalfToEven()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, usage);
        ProcTree tree;
        tree.write(QStringLiteral("proc/stat"), stat(before));
        CpuCounters cpu(tree.root());
        QVERIFY(cpu.InitCpuCounters());
        QCOMPARE(cpu.processorCount(), before.count('\n'));
        cpu.CollectCpuCounters();

        tree.write(QStringLiteral("proc/stat"), stat(after));
        QCOMPARE(cpu.GetCpuUsage(), usage);
    }

    void eachReadingMeasuresSinceThePreviousOne()
    {
        ProcTree tree;
        tree.write(QStringLiteral("proc/stat"), stat("cpu0 0 0 0 0 0 0 0 0 0 0\n"));
        CpuCounters cpu(tree.root());
        QVERIFY(cpu.InitCpuCounters());
        tree.write(QStringLiteral("proc/stat"), stat("cpu0 100 0 0 0 0 0 0 0 0 0\n"));
        QCOMPARE(cpu.GetCpuUsage(), 0); // the first sample has nothing to compare with

        tree.write(QStringLiteral("proc/stat"), stat("cpu0 200 0 0 0 0 0 0 0 0 0\n"));
        // Measured from the Init sample, cpu0 gained 100 user ticks out of 100, so usage is 100,
        // and latestValues holds that same per-processor figure.
        QCOMPARE(cpu.GetCpuUsage(), 100);
        QCOMPARE(cpu.latestValues(), QList<double>{100.0});
        // Another caller reading now sees only what happened since the reading above.
        tree.write(QStringLiteral("proc/stat"), stat("cpu0 200 0 0 100 0 0 0 0 0 0\n"));
        QCOMPARE(cpu.GetCpuUsage(), 0);
    }

    void withoutCountersReadsZero()
    {
        ProcTree tree;
        CpuCounters cpu(tree.root());
        QVERIFY(!cpu.InitCpuCounters()); // no /proc/stat
        QCOMPARE(cpu.GetCpuUsage(), 0);

        tree.write(QStringLiteral("proc/stat"), "cpu  1 2 3 4\nintr 5\n");
        QVERIFY(!cpu.InitCpuCounters()); // no processor lines
        QCOMPARE(cpu.GetCpuUsage(), 0);

        tree.write(QStringLiteral("proc/stat"), stat("cpu0 0 0 0 0 0 0 0 0 0 0\n"));
        QVERIFY(cpu.InitCpuCounters());
        cpu.CollectCpuCounters();
        // Once closed, the probe has no processors, so the later change to the counters is not
        // measured.
        cpu.CloseCpuCounters();
        tree.write(QStringLiteral("proc/stat"), stat("cpu0 100 0 0 0 0 0 0 0 0 0\n"));
        QCOMPARE(cpu.GetCpuUsage(), 0);
        QCOMPARE(cpu.processorCount(), 0);
    }
};

QTEST_GUILESS_MAIN(ProbeCpuTest)
#include "tst_probe_cpu.moc"
