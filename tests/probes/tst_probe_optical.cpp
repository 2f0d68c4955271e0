/*
 * Checks the optical drive probe against fixture /proc trees and a fake door driver that records
 * each call. GetCDROM returns the drive count and replaces the given list only when drives are
 * found. OpenCDROM turns a drive name, with or without a /dev/ prefix, into an Eject or Close call
 * and returns whether it succeeded. The last test drives the real ioctl driver against nodes that
 * are not drives.
 */
#include "ProcTree.h"
#include "platform/fake/FakeOpticalDrives.h"
#include "platform/linux/IoctlOpticalDrives.h"
#include "probes/clsOpenCD.h"

#include <QTest>

using namespace tavrin;

class ProbeOpticalTest final : public QObject {
    Q_OBJECT
private slots:
    void GetCDROM_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("drives");
        QTest::newRow("one drive") << QStringLiteral("proc-one-cdrom") << 1
                                   << QStringList{QStringLiteral("sr0")};
        QTest::newRow("two drives, listed newest first")
            << QStringLiteral("proc-two-cdroms") << 2
            << QStringList{QStringLiteral("sr0"), QStringLiteral("sr1")};
        // With no drive the count is 0 and the caller's list is left untouched.
        QTest::newRow("no drive: the list stays as given")
            << QStringLiteral("proc-2gb") << 0 << QStringList{QStringLiteral("given")};
    }
    void GetCDROM()
    {
        QFETCH(QString, tree);
        QFETCH(int, count);
        QFETCH(QStringList, drives);
        FakeOpticalDrives doors;
        const clsOpenCD cd(doors, test::fixture(tree));
        QStringList list{QStringLiteral("given")};
        QCOMPARE(cd.GetCDROM(list), count);
        QCOMPARE(list, drives);
    }

    void OpenCDROM_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("open sr0") << QStringLiteral("sr0") << true << true
                                  << QStringList{QStringLiteral("Eject sr0")};
        QTest::newRow("close /dev/sr0")
            << QStringLiteral("/dev/sr0") << false << true << QStringList{QStringLiteral("Close sr0")};
        // sr1 is not in the fixture, yet the door call is still made and the result is false.
        QTest::newRow("absent drive")
            << QStringLiteral("sr1") << true << false << QStringList{QStringLiteral("Eject sr1")};
        // Anything other than a bare drive name after /dev/ is refused before the door is touched,
        // and so is an empty name.
        QTest::newRow("a path is no drive")
            << QStringLiteral("/dev/../etc/passwd") << true << false << QStringList{};
        QTest::newRow("empty") << QString() << true << false << QStringList{};
    }
    void OpenCDROM()
    {
        QFETCH(QString, drive);
        QFETCH(bool, open);
        QFETCH(bool, done);
        QFETCH(QStringList, calls);
        FakeOpticalDrives doors;
        clsOpenCD cd(doors, test::fixture(QStringLiteral("proc-one-cdrom")));
        QCOMPARE(cd.OpenCDROM(drive, open), done);
        QCOMPARE(doors.calls, calls);
    }

    void realDoorFailsSoftly()
    {
        // Both moves must fail by returning false rather than ending the test.
        IoctlOpticalDrives doors;
        QVERIFY(!doors.moveDoor(QStringLiteral("null"), true));  // not a drive: ENOTTY
        QVERIFY(!doors.moveDoor(QStringLiteral("sr97"), false)); // no such node: ENOENT
    }
};

QTEST_GUILESS_MAIN(ProbeOpticalTest)
#include "tst_probe_optical.moc"
