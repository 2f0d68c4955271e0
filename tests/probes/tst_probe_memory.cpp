/*
 * Points the memory probe at fixture and scratch /proc trees and checks the physical and virtual
 * sizes in KB and the load percentage after each Refresh. The proc-2gb fixture is the baseline,
 * and most tests copy it and then overwrite or remove a single file. This exercises saturation of
 * absurd sizes, half-to-even rounding, the address-space limit taken from proc/self/limits, and
 * falling to 0 with an error text when a reading fails. All values stay 0 until the first Refresh.
 */
#include "ProcTree.h"
#include "probes/ClassLargeMem.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::ProcTree;

namespace {

// 2^47 bytes: the x86-64 user address space, which the fixture's stack sits just below.
constexpr qint64 UserSpaceKB = (qint64(1) << 47) / 1024;

// Builds a proc/self/limits in the kernel's column layout, with the address-space soft and hard
// limits both set to the given text and each padded to 21 characters.
QByteArray limitsWith(const QByteArray& addressSpace)
{
    return "Limit                     Soft Limit           Hard Limit           Units     \n"
           "Max stack size            8388608              unlimited            bytes     \n"
           "Max address space         " +
           addressSpace.leftJustified(21, ' ') + addressSpace.leftJustified(21, ' ') +
           "bytes     \n"
           "Max file locks            unlimited            unlimited            locks     \n";
}

} // namespace

class ProbeMemoryTest final : public QObject {
    Q_OBJECT
private slots:
    void twoGigabyteMachine()
    {
        ClassLargeMem mem(test::fixture(QStringLiteral("proc-2gb")));
        QCOMPARE(mem.TotalPhys(), 0); // nothing before the first snapshot
        QCOMPARE(mem.MemoryLoad(), 0);

        mem.Refresh();
        QCOMPARE(mem.lastError(), QString());
        // 2097152 KB is 2 GB, and 786432 KB available leaves 1310720 KB used, which is 62.5 %.
        QCOMPARE(mem.TotalPhys(), 2097152);
        QCOMPARE(mem.AvailPhys(), 786432);
        QCOMPARE(mem.MemoryLoad(), 62); // 62.5 % goes to the even neighbour
        QCOMPARE(mem.TotalVirtual(), UserSpaceKB);
        // UserSpaceKB is 2^37 KB, and the 262144 KB the fixture maps comes off it.
        QCOMPARE(mem.AvailVirtual(), UserSpaceKB - 262144);
    }

    void absurdSizesStopAtTheTop_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<int>("load");
        // A size in KB at the top of qint64 saturates at 2^53 KB, which is the 2^63 bytes a qint64
        // can hold.
        QTest::newRow("total at the top of qint64")
            << QByteArray("MemTotal: 9223372036854775807 kB\nMemAvailable: 1 kB\n")
            << qint64(9007199254740992) << qint64(1) << 100;
        // Both sizes saturate to the same 2^53 KB, yet the load reads 50. The load therefore
        // follows the sizes as written, 5e16 KB available out of 1e17 KB.
        QTest::newRow("both beyond bytes")
            << QByteArray("MemTotal: 100000000000000000 kB\nMemAvailable: 50000000000000000 kB\n")
            << qint64(9007199254740992) << qint64(9007199254740992) << 50;
    }

    void absurdSizesStopAtTheTop()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(qint64, total);
        QFETCH(qint64, available);
        QFETCH(int, load);
        ProcTree tree;
        tree.copyFixture(QStringLiteral("proc-2gb"));
        tree.write(QStringLiteral("proc/meminfo"), meminfo);
        tree.write(QStringLiteral("proc/self/status"), "VmSize: 9223372036854775807 kB\n");
        ClassLargeMem mem(tree.root());
        mem.Refresh();
        QCOMPARE(mem.TotalPhys(), total);
        QCOMPARE(mem.AvailPhys(), available);
        QCOMPARE(mem.MemoryLoad(), load);
        // A VmSize larger than the whole user space leaves no available virtual space, so it reads
        // 0 rather than a negative size.
        QCOMPARE(mem.AvailVirtual(), 0);
    }

    void memoryLoadRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("availableKB");
        // MemFree stays at 1 KB in every row, so the expected loads show that MemAvailable is the
        // figure used.
        QTest::addColumn<int>("load");
        // Out of 1000 KB.
        QTest::newRow("37.5 % reads 38") << 625 << 38;
        // 635 KB available leaves 365 KB used, which is 36.5 %, and that goes down to the even 36.
        // The row before it, 37.5 %, goes up to 38.
        QTest::newRow("36.5 % reads 36") << 635 << 36;
        QTest::newRow("37.4 % reads 37") << 626 << 37;
        QTest::newRow("all available") << 1000 << 0;
        QTest::newRow("none available") << 0 << 100;
    }
    void memoryLoadRoundsHalfToEven()
    {
        QFETCH(int, availableKB);
        QFETCH(int, load);
        ProcTree tree;
        tree.write(QStringLiteral("proc/meminfo"),
                   "MemTotal:    1000 kB\nMemFree:       1 kB\nMemAvailable: " +
                       QByteArray::number(availableKB) + " kB\n");
        ClassLargeMem mem(tree.root());
        mem.Refresh();
        QCOMPARE(mem.MemoryLoad(), load);
        QCOMPARE(mem.AvailPhys(), availableKB);
    }

    void addressSpaceLimit_data()
    {
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<qint64>("totalKB");
        QTest::addColumn<qint64>("availableKB"); // the fixture maps 262144 KB
        QTest::newRow("unlimited: the whole user space")
            << QByteArray("unlimited") << UserSpaceKB << UserSpaceKB - 262144;
        // 4194304.5 and 3932160.5 KB go down, 8388609.5 and 8126465.5 KB go up.
        QTest::newRow("4 GB + 512 bytes") << QByteArray("4294967808") << qint64(4194304) << qint64(3932160);
        QTest::newRow("8 GB + 1536 bytes") << QByteArray("8589936128") << qint64(8388610) << qint64(8126466);
        // 281474976710656 bytes is 2^48, above the 2^47 user space, so the total stays at
        // UserSpaceKB.
        QTest::newRow("above the user space")
            << QByteArray("281474976710656") << UserSpaceKB << UserSpaceKB - 262144;
    }
    void addressSpaceLimit()
    {
        QFETCH(QByteArray, limit);
        QFETCH(qint64, totalKB);
        QFETCH(qint64, availableKB);
        ProcTree tree;
        tree.copyFixture(QStringLiteral("proc-2gb"));
        // Only the limits file changes, so maps and status stay those of proc-2gb.
        tree.write(QStringLiteral("proc/self/limits"), limitsWith(limit));
        ClassLargeMem mem(tree.root());
        mem.Refresh();
        QCOMPARE(mem.TotalVirtual(), totalKB);
        QCOMPARE(mem.AvailVirtual(), availableKB);
    }

    void failedReadingGivesZero_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<bool>("physicalLost");
        QTest::addColumn<bool>("virtualLost");
        // Losing meminfo zeroes only the physical figures, and losing status zeroes only the
        // virtual ones.
        QTest::newRow("no meminfo") << QStringLiteral("proc/meminfo") << QByteArray() << true << false;
        QTest::newRow("no MemAvailable")
            << QStringLiteral("proc/meminfo") << QByteArray("MemTotal: 2097152 kB\nMemFree: 4 kB\n") << true
            << false;
        QTest::newRow("no status") << QStringLiteral("proc/self/status") << QByteArray() << false << true;
        QTest::newRow("no VmSize") << QStringLiteral("proc/self/status") << QByteArray("Name:\tx\n") << false
                                   << true;
    }
    void failedReadingGivesZero()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, physicalLost);
        QFETCH(bool, virtualLost);
        ProcTree tree;
        tree.copyFixture(QStringLiteral("proc-2gb"));
        ClassLargeMem mem(tree.root());
        mem.Refresh();
        // The first Refresh must succeed so that the second one shows values dropping from known
        // figures.
        QCOMPARE(mem.lastError(), QString());

        if (content.isEmpty())
            tree.remove(file);
        else
            tree.write(file, content);
        mem.Refresh(); // must not keep the earlier snapshot's values
        QVERIFY(!mem.lastError().isEmpty());
        QCOMPARE(mem.AvailPhys(), physicalLost ? 0 : 786432);
        QCOMPARE(mem.MemoryLoad(), physicalLost ? 0 : 62);
        QCOMPARE(mem.TotalVirtual(), virtualLost ? 0 : UserSpaceKB);
        QCOMPARE(mem.AvailVirtual(), virtualLost ? 0 : UserSpaceKB - 262144);
    }

    void unknownAddressSpaceGivesZero()
    {
        ProcTree tree;
        tree.copyFixture(QStringLiteral("proc-2gb"));
        // Without proc/self/maps the address space cannot be sized, yet the physical figures from
        // meminfo survive.
        tree.remove(QStringLiteral("proc/self/maps"));
        ClassLargeMem mem(tree.root());
        mem.Refresh();
        QVERIFY(!mem.lastError().isEmpty());
        QCOMPARE(mem.TotalVirtual(), 0);
        QCOMPARE(mem.AvailVirtual(), 0);
        QCOMPARE(mem.TotalPhys(), 2097152);
    }
};

QTEST_GUILESS_MAIN(ProbeMemoryTest)
#include "tst_probe_memory.moc"
