/*
 * Tests the process probe against scratch and fixture proc trees. GetProcessList gives a one-off
 * listing, while a kept ProcessTable is refreshed scan after scan. The table must match that
 * listing, follow starts, ends, reused identifiers and replaced programs, and read only a share of
 * the names on an unchanged scan. Scratch trees come from test::ProcTree and fixtures from
 * test::fixture, and addProcess writes just the cmdline and stat files the probe reads. The stat
 * and status parsers are also checked on their own, with well-formed and broken text.
 */
#include "ProcTree.h"
#include "probes/ProcessList.h"

#include <QDir>
#include <QTest>

#include <algorithm>

using namespace tavrin;

namespace {

/// A process in a scratch table: argv[0] and a stat line with its start time.
void addProcess(test::ProcTree& tree, const QString& folder, const QByteArray& argv0, int startTime)
{
    // argv[0] ends in a NUL, as in a real cmdline file. With no exe link the table reports the
    // part after the last slash, so "/usr/bin/idle-10" is found as "idle-10".
    tree.write(folder + QStringLiteral("/cmdline"), argv0 + '\0');
    // The start time goes in the 22nd field, where the kernel's stat format keeps it; the other
    // fields are fixed filler. Two writes with the same start time look like one process whose
    // program changed, which the later tests rely on.
    tree.write(folder + QStringLiteral("/stat"),
               QStringLiteral("1 (%1) S 1 1 1 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 %2 0 0\n")
                   .arg(QString::fromLatin1(argv0), QString::number(startTime))
                   .toLatin1());
}

// Formats each entry as "pid name", so filtering on "12 " picks out identifier 12 among the
// identifiers these tests use.
QStringList namesOf(const ProcessTable& table)
{
    QStringList names;
    for (const auto& process : table.processes())
        names << QStringLiteral("%1 %2").arg(process.pid).arg(process.name);
    return names;
}

} // namespace

class ProbeProcessesTest final : public QObject {
    Q_OBJECT
private slots:
    void namesAndIdsInIdOrder()
    {
        // Both lists start with stale content, so the expected values show that GetProcessList
        // replaces them instead of appending.
        QStringList names{QStringLiteral("stale")};
        QList<qint32> ids{77, 78};
        GetProcessList(names, ids, test::fixture(QStringLiteral("proc-processes")));
        // Identifiers come back in numeric order, not in text order: 100 follows 10, and 1234
        // comes before 40000.
        QCOMPARE(ids, (QList<qint32>{1, 2, 10, 100, 1234, 40000}));
        QCOMPARE(names, (QStringList{
                            QStringLiteral("systemd"),                     // the executable, not argv[0]
                            QStringLiteral("kthreadd"),                    // kernel thread: only comm
                            QStringLiteral("conversion-worker-daemon"),    // comm is cut at 15
                            QStringLiteral("editor-session"),              // replaced since it started
                            QStringLiteral("long-running-helper-process"), // no exe link: argv[0]
                            QStringLiteral("defunct-child"),               // zombie: only comm
                        }));
    }

    void keptTableFindsWhatAFreshListFinds()
    {
        QStringList names;
        QList<qint32> ids;
        const QString root = test::fixture(QStringLiteral("proc-processes"));
        GetProcessList(names, ids, root);
        ProcessTable table(root);
        // Two full rounds of rechecks, so every process is read again at least once while the
        // table is kept. Each scan must still agree with the fresh listing entry by entry.
        for (int scan = 0; scan < 2 * ProcessTable::OldRecheckScans; ++scan) {
            QVERIFY(table.refresh());
            const auto processes = table.processes();
            QCOMPARE(qsizetype(processes.size()), ids.size());
            for (qsizetype i = 0; i < ids.size(); ++i) {
                QCOMPARE(processes[i].pid, ids[i]);
                QCOMPARE(processes[i].name, names[i]);
                QVERIFY(table.contains(names[i]));
            }
        }
        // Name lookup is case-sensitive.
        QVERIFY(!table.contains(QStringLiteral("Systemd")));
        // A root with no proc tree makes refresh report failure.
        QVERIFY(!ProcessTable(test::fixture(QStringLiteral("no-such-tree"))).refresh());
    }

    void keptTableFollowsChanges()
    {
        test::ProcTree tree;
        for (int pid = 10; pid < 30; ++pid)
            addProcess(tree, QStringLiteral("proc/%1").arg(pid), "/usr/bin/idle-" + QByteArray::number(pid),
                       100);
        ProcessTable table(tree.root());
        QVERIFY(table.refresh());
        // The first refresh reads every one of the 20 names.
        QCOMPARE(table.namesRead(), 20);
        // processStartTime reads the stat start field of the given identifier, here the 100 that
        // addProcess wrote.
        QCOMPARE(processStartTime(tree.root(), 10), std::optional<quint64>(100));

        // Nothing changed: only the share that is due for a second look is read.
        QVERIFY(table.refresh());
        // The bound leaves room for the due share of the 20 names; on failure the message shows
        // the real count.
        QVERIFY2(table.namesRead() <= 2, qPrintable(QString::number(table.namesRead())));
        QVERIFY(table.contains(QStringLiteral("idle-10")));

        // Started, ended: seen on the next scan.
        addProcess(tree, QStringLiteral("proc/40"), "/usr/bin/newcomer", 500);
        // Removing the folder is how a process ends in the scratch tree.
        QVERIFY(QDir(tree.root() + QStringLiteral("/proc/11")).removeRecursively());
        QVERIFY(table.refresh());
        QVERIFY(table.contains(QStringLiteral("newcomer")));
        QVERIFY(!table.contains(QStringLiteral("idle-11")));

        // An identifier taken over by another program (another folder).
        addProcess(tree, QStringLiteral("proc/12.new"), "/usr/bin/successor", 600);
        QVERIFY(QDir(tree.root() + QStringLiteral("/proc/12")).removeRecursively());
        QVERIFY(QDir(tree.root()).rename(QStringLiteral("proc/12.new"), QStringLiteral("proc/12")));
        QVERIFY(table.refresh());
        QVERIFY(table.contains(QStringLiteral("successor")));
        QVERIFY(!table.contains(QStringLiteral("idle-12")));
        // Only one entry for identifier 12 remains, and it carries the new name.
        QCOMPARE(namesOf(table).filter(QStringLiteral("12 ")), QStringList{QStringLiteral("12 successor")});

        // A launcher that replaces itself by the program soon after it started: next scan.
        addProcess(tree, QStringLiteral("proc/41/"), "/usr/bin/launcher", 700);
        QVERIFY(table.refresh());
        QVERIFY(table.contains(QStringLiteral("launcher")));
        // Same start time, 700, as before. Because the process started recently, the new name is
        // seen on the very next scan instead of waiting for a recheck round.
        addProcess(tree, QStringLiteral("proc/41/"), "/usr/bin/launched", 700);
        QVERIFY(table.refresh());
        QVERIFY(table.contains(QStringLiteral("launched")));

        // A process that ran before the first scan and runs another program: within one round
        // of checks.
        addProcess(tree, QStringLiteral("proc/13"), "/usr/bin/replacement", 100);
        // The start time 100 matches the original, so only the periodic recheck can reveal the new
        // name. The loop stops after at most OldRecheckScans refreshes.
        int scans = 0;
        while (!table.contains(QStringLiteral("replacement")) && scans < ProcessTable::OldRecheckScans) {
            QVERIFY(table.refresh());
            ++scans;
        }
        QVERIFY(table.contains(QStringLiteral("replacement")));
        QVERIFY(!table.contains(QStringLiteral("idle-13")));
    }

    void keptTableListsOnlyWhenAProcessMayHaveStarted()
    {
        test::ProcTree tree;
        // The last field of loadavg is the most recently given-out identifier. The table compares
        // it between scans to decide whether to list the folders again.
        tree.write(QStringLiteral("proc/loadavg"), "0.00 0.01 0.05 1/90 30\n");
        for (int pid = 10; pid < 30; ++pid)
            addProcess(tree, QStringLiteral("proc/%1").arg(pid), "/usr/bin/idle-" + QByteArray::number(pid),
                       100);
        addProcess(tree, QStringLiteral("proc/30"), "/usr/bin/watched", 100);
        const QString watched = QStringLiteral("watched");
        ProcessTable table(tree.root());
        // Refresh with a name reads that process's name on every scan, on top of the due share.
        QVERIFY(table.refresh(watched));
        QVERIFY(table.contains(watched));

        // No identifier given out since the last scan: the listing is skipped (a folder that
        // appears unannounced stays unseen) and only the watched and the due share are read.
        addProcess(tree, QStringLiteral("proc/50"), "/usr/bin/unannounced", 100);
        QVERIFY(table.refresh(watched));
        QVERIFY(!table.contains(QStringLiteral("unannounced")));
        // At most the watched name plus the due share is read.
        QVERIFY2(table.namesRead() <= 4, qPrintable(QString::number(table.namesRead())));
        // Raising the last identifier to 50 announces that a process may have started. The next
        // scan lists the folders again and finds the unannounced one.
        tree.write(QStringLiteral("proc/loadavg"), "0.00 0.01 0.05 1/91 50\n");
        QVERIFY(table.refresh(watched));
        QVERIFY(table.contains(QStringLiteral("unannounced")));

        // The watched program running another one, or ending, is seen on the next scan.
        addProcess(tree, QStringLiteral("proc/30"), "/usr/bin/other", 100);
        // A new program in the watched process's folder is seen although loadavg did not change.
        QVERIFY(table.refresh(watched));
        QVERIFY(!table.contains(watched));
        QVERIFY(table.contains(QStringLiteral("other")));
        addProcess(tree, QStringLiteral("proc/51"), "/usr/bin/watched", 100);
        tree.write(QStringLiteral("proc/loadavg"), "0.00 0.01 0.05 1/92 51\n");
        QVERIFY(table.refresh(watched));
        QVERIFY(table.contains(watched));
        // The watched process ending is also noticed without any change in loadavg.
        QVERIFY(QDir(tree.root() + QStringLiteral("/proc/51")).removeRecursively());
        QVERIFY(table.refresh(watched));
        QVERIFY(!table.contains(watched));

        // Without loadavg every scan lists the table.
        tree.remove(QStringLiteral("proc/loadavg"));
        // With loadavg gone, a fresh table lists on every scan, so identifier 52 is found although
        // nothing announced it.
        ProcessTable unannounced(tree.root());
        QVERIFY(unannounced.refresh(watched));
        addProcess(tree, QStringLiteral("proc/52"), "/usr/bin/watched", 100);
        QVERIFY(unannounced.refresh(watched));
        QVERIFY(unannounced.contains(watched));
    }

    void statAndStatusFields_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("start");
        QTest::newRow("plain")
            << QByteArray("42 (sleep) S 1 42 42 0 -1 4194304 90 0 0 0 0 0 0 0 20 0 1 0 12345 8 9\n")
            << qint64(12345);
        // The expected 777 holds only if the name runs up to the last closing parenthesis, since
        // the name itself holds spaces and parentheses.
        QTest::newRow("name with spaces and parentheses")
            << QByteArray("42 (a) b (c)) S 1 42 42 0 -1 4194304 90 0 0 0 0 0 0 0 20 0 1 0 777 8 9")
            << qint64(777);
        QTest::newRow("cut short") << QByteArray("42 (sleep) S 1 42") << qint64(-1);
        QTest::newRow("no name") << QByteArray("garbage") << qint64(-1);
        // A start field with a letter in it gives no value at all, rather than its leading digits.
        QTest::newRow("not a number")
            << QByteArray("1 (x) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 12a 0") << qint64(-1);
    }

    void statAndStatusFields()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, start);
        const std::optional<quint64> read = statStartTime(text);
        // A missing start time is compared as -1, which matches the rows that expect failure.
        QCOMPARE(read ? qint64(*read) : -1, start);
    }

    void realUidFromStatus()
    {
        // The first number after "Uid:" is taken as the real uid.
        QCOMPARE(statusRealUid("Name:\tx\nUid:\t1000\t0\t0\t0\nGid:\t5\n"), std::optional<uint>(1000));
        QCOMPARE(statusRealUid("Name:\tx\n"), std::nullopt);
        // A value beyond the 32-bit range gives no uid rather than a truncated one.
        QCOMPARE(statusRealUid("Uid:\t99999999999\t0\t0\t0\n"), std::nullopt);
    }

    void unreadableTableGivesOneEmptyEntry()
    {
        QStringList names;
        QList<qint32> ids;
        GetProcessList(names, ids, test::fixture(QStringLiteral("no-such-tree")));
        // An unreadable tree still yields one entry: an empty name with identifier 0.
        QCOMPARE(names, QStringList{QString()});
        QCOMPARE(ids, QList<qint32>{0});
    }
};

QTEST_GUILESS_MAIN(ProbeProcessesTest)
#include "tst_probe_processes.moc"
