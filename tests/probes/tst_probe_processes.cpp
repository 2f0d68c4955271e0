#include "probes/ProcessList.h"

#include "ProcTree.h"

#include <QTest>

using namespace tavrin;

class ProbeProcessesTest final : public QObject {
    Q_OBJECT
private slots:
    void namesAndIdsInIdOrder()
    {
        QStringList names{QStringLiteral("stale")};
        QList<qint32> ids{77, 78};
        GetProcessList(names, ids, test::fixture(QStringLiteral("proc-processes")));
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

    void unreadableTableGivesOneEmptyEntry()
    {
        QStringList names;
        QList<qint32> ids;
        GetProcessList(names, ids, test::fixture(QStringLiteral("no-such-tree")));
        QCOMPARE(names, QStringList{QString()});
        QCOMPARE(ids, QList<qint32>{0});
    }
};

QTEST_GUILESS_MAIN(ProbeProcessesTest)
#include "tst_probe_processes.moc"
