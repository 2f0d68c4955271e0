// Plausibility of the probes on this machine's real /proc.
#include "platform/linux/LinuxPlatform.h"
#include "probes/ClassLargeMem.h"
#include "probes/ClassNetSpeed2.h"
#include "probes/CpuCounters.h"
#include "probes/ProcessList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <algorithm>

using namespace tavrin;

class ProbeLiveTest final : public QObject {
    Q_OBJECT
private slots:
    void memory()
    {
        ClassLargeMem mem;
        mem.Refresh();
        QCOMPARE(mem.lastError(), QString());
        QVERIFY(mem.MemoryLoad() >= 0 && mem.MemoryLoad() <= 100);
        // Sizes are in KB, so the 4 GB bound further down is written as 4 << 20 KB.
        QVERIFY(mem.TotalPhys() > 0);
        QVERIFY(mem.AvailPhys() > 0 && mem.AvailPhys() <= mem.TotalPhys());
        // A 64-bit process has far more than 4 GB of address space, and uses some of it.
        QVERIFY(mem.TotalVirtual() > (qint64(4) << 20));
        QVERIFY(mem.AvailVirtual() > 0 && mem.AvailVirtual() < mem.TotalVirtual());
    }

    void processor()
    {
        CpuCounters cpu;
        QVERIFY(cpu.InitCpuCounters());
        QVERIFY(cpu.processorCount() >= 1);
        cpu.CollectCpuCounters();
        // volatile keeps the busy loop from being optimised away, so the reading spans some real
        // work. Only the 0 to 100 range is checked because other load on the machine varies.
        volatile double spin = 0;
        for (int i = 0; i < 5000000; ++i)
            spin = spin + i;
        const int usage = cpu.GetCpuUsage();
        QVERIFY2(usage >= 0 && usage <= 100, qPrintable(QString::number(usage)));
        cpu.CloseCpuCounters();
    }

    void network()
    {
        SystemClock clock;
        ClassNetSpeed2 net(clock);
        // Loopback is left out of the measured interfaces. The first GetSpeed only takes a sample,
        // returning 0 and setting the upload to 0.
        QVERIFY(!net.interfaceNames().contains(QStringLiteral("lo")));
        double up = -1;
        QCOMPARE(net.GetSpeed(up), 0.0);
        QCOMPARE(up, 0.0);
        QCOMPARE(net.lastError(), QString());
    }

    void processList()
    {
        QStringList names;
        QList<qint32> ids;
        GetProcessList(names, ids);
        QCOMPARE(names.size(), ids.size());
        // Finding no adjacent pair where the first is not below the second means the identifiers
        // are strictly ascending, and so also free of duplicates.
        QVERIFY(std::adjacent_find(ids.cbegin(), ids.cend(), std::greater_equal<>()) == ids.cend());
        const qsizetype self = ids.indexOf(qint32(QCoreApplication::applicationPid()));
        QVERIFY(self >= 0);
        // This executable's name is longer than the kernel's 15-character short name.
        const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(own.size() > 15);
        // The full file name must come back rather than a truncated short name, and no name may
        // contain an embedded NUL.
        QCOMPARE(names[self], own);
        for (const QString& name : std::as_const(names))
            QVERIFY(!name.contains(QChar(0)));
    }

    void terminationChecksWhatItEnds()
    {
        LinuxProcessControl control;
        QCOMPARE(control.ownPid(), qint64(QCoreApplication::applicationPid()));
        // Identifiers 1, 0 and -1, and this process's own, are all refused outright.
        QVERIFY(!control.terminate(1));
        QVERIFY(!control.terminate(0));
        QVERIFY(!control.terminate(-1));
        QVERIFY(!control.terminate(control.ownPid()));

        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(child.waitForStarted());
        const quint64 started = processStartTime(QStringLiteral("/"), qint32(child.processId())).value_or(0);
        QVERIFY(started != 0);
        // Another start time: the identifier went to another process meanwhile.
        QVERIFY(!control.terminate(child.processId(), started + 1));
        // A wrong start time must leave the child running, which shows as it not finishing within
        // 200 ms.
        QVERIFY(!child.waitForFinished(200));
        QVERIFY(control.terminate(child.processId(), started));
        QVERIFY(child.waitForFinished(5000));
        // CrashExit means the child was ended by a signal rather than exiting normally. The next
        // call fails because the process is already gone.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(!control.terminate(child.processId(), started));
    }
};

QTEST_GUILESS_MAIN(ProbeLiveTest)
#include "tst_probe_live.moc"
