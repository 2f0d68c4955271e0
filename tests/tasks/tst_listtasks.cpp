/*
 * Tests the list tasks: GetForegroundTitle, closeProgramEntries run against a fake window system
 * and a made-up /proc tree, and the ClosePrograms and OpenFiles tasks reading GBK-encoded list
 * files from the program folder. Each list line starts with a check digit, 1 to use the entry and
 * 0 to skip it. The rig logs every Close, Kill, Terminate and Open call in order, and the tests
 * compare that log; questions and reports go to the rig's scripted ui. runTaskNow is checked to
 * look at a list before running it.
 */
#include "core/Gbk.h"
#include "core/StringTable.h"
#include "platform/ForegroundTitle.h"
#include "probes/ProcTree.h"
#include "support/Rig.h"
#include "tasks/ClosePrograms.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;
using tavrin::test::ProcTree;
using tavrin::test::Rig;

namespace {

/// A process table: pid → argv[0], run by \a uid (1000 is the fake's own user).
void addProcess(ProcTree& tree, int pid, const QByteArray& argv0, uint uid = 1000)
{
    // The 8 keeps the embedded NULs, which a C-string constructor would stop at; the result is
    // argv0, a NUL, "--flag" and a final NUL, the layout of a real cmdline file.
    tree.write(QStringLiteral("proc/%1/cmdline").arg(pid), argv0 + QByteArray("\0--flag\0", 8));
    // comm holds the base name cut to 15 characters plus a newline, so "/usr/bin/sleeper" gives
    // "sleeper\n".
    tree.write(QStringLiteral("proc/%1/comm").arg(pid),
               argv0.mid(argv0.lastIndexOf('/') + 1).left(15) + '\n');
    // All four Uid fields get the same value, so no test depends on which of them the reader
    // checks.
    tree.write(QStringLiteral("proc/%1/status").arg(pid),
               QStringLiteral("Name:\tx\nUid:\t%1\t%1\t%1\t%1\n").arg(uid).toLatin1());
    // The 22nd field, the start time, is 7000 + pid, so pid 300 gets 7300;
    // onlyTheUsersOwnProcessesAreEnded compares these values with what was passed on.
    tree.write(QStringLiteral("proc/%1/stat").arg(pid),
               QStringLiteral("%1 (x) S 1 1 1 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 %2 0 0\n")
                   .arg(pid)
                   .arg(7000 + pid)
                   .toLatin1());
}

/// The rig with a program folder of its own and a made-up process table.
struct ListRig {
    Rig rig;
    QTemporaryDir folder;
    ProcTree processes;

    ListRig()
    {
        rig.lists.programFolder = folder.path() + u'/';
        rig.executor.setProcessRoot(processes.root());
        // Windows 11 and 13 share a title, which lets the tests check that only the first one
        // found is closed.
        rig.fake.windows.windows = {{11, "无标题 - 记事本"}, {12, "sleeper"}, {13, "无标题 - 记事本"}};
        addProcess(processes, 300, "/usr/bin/sleeper");
        // Processes 300 to 302 differ only in folder and case, so one name can match several of
        // them but not the capitalised one.
        addProcess(processes, 301, "/opt/sleeper");
        addProcess(processes, 302, "/usr/bin/Sleeper");
        addProcess(processes, 303, "gedit");
    }

    void writeList(const QString& name, const QString& text)
    {
        // The list is written GBK-encoded, the encoding the list readers decode.
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toGbk(text));
    }
};

} // namespace

class TestListTasks : public QObject {
    Q_OBJECT
private slots:
    void foregroundTitle_data()
    {
        QTest::addColumn<quint64>("front");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("title");
        QTest::newRow("another window") << quint64(2) << 9 << "文档1 - 编辑器";
        QTest::newRow("none in front") << quint64(0) << 0 << "kept";
        // Passing 1 as the asking window while window 1 is in front must give 0 and leave the text
        // alone.
        QTest::newRow("the asking window itself") << quint64(1) << 0 << "kept";
        QTest::newRow("a window without a title") << quint64(3) << 0 << "kept";
        // The 300-character title of window 4 comes back as its first 254 characters, with 254
        // returned.
        QTest::newRow("a long title is cut") << quint64(4) << 254 << QString(254, u'x');
    }

    void foregroundTitle()
    {
        QFETCH(quint64, front);
        QFETCH(int, length);
        QFETCH(QString, title);
        QStringList log;
        FakeWindowSystem windows(log);
        windows.windows = {{1, "关闭程序"}, {2, "文档1 - 编辑器"}, {3, ""}, {4, QString(300, u'x')}};
        windows.foreground = front;
        QString text = "kept";
        // The return value is the length of the title copied out; in every row that returns 0 the
        // out string keeps "kept".
        QCOMPARE(GetForegroundTitle(windows, 1, text), length);
        QCOMPARE(text, title);
    }

    void closingRules_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("a title closes the first window of that title")
            << QStringList{"无标题 - 记事本"} << false << QStringList{"Close 无标题 - 记事本"};
        // With force the matching window is killed instead of closed; no process is called "无标题 -
        // 记事本", so nothing is terminated.
        QTest::newRow("forced, its program is ended")
            << QStringList{"无标题 - 记事本"} << true << QStringList{"Kill 无标题 - 记事本"};
        // Name matching is exact and case-sensitive: only 302 ("/usr/bin/Sleeper") matches, and no
        // window has that title.
        QTest::newRow("a name ends every process of that name, case included")
            << QStringList{"Sleeper"} << false << QStringList{"Terminate 302"};
        // "sleeper" matches window 12's title and the base names of 300 and 301; for each entry
        // the window comes first, then its processes, and only then the next entry.
        QTest::newRow("title and name both match: both ways, in order")
            << QStringList{"sleeper", "gedit"} << false
            << QStringList{"Close sleeper", "Terminate 300", "Terminate 301", "Terminate 303"};
        QTest::newRow("nothing of that name")
            << QStringList{"nothing", "SLEEPER", ""} << true << QStringList{};
    }

    void closingRules()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, force);
        QFETCH(QStringList, calls);
        ListRig r;
        int between = 0;
        closeProgramEntries(entries, r.rig.fake.windows, r.rig.fake.processes, force, r.processes.root(),
                            [&] { ++between; });
        QCOMPARE(r.rig.calls(), calls);
        // The callback runs once per entry, including entries that matched nothing.
        QCOMPARE(between, entries.size());
    }

    void endedProcessDoesNotStopTheRest()
    {
        ListRig r;
        // The fake reports 300 and 301 as already ended; both are still tried, and 303 for the
        // next entry is still terminated after them.
        r.rig.fake.processes.gone = {300, 301};
        closeProgramEntries({"sleeper", "gedit"}, r.rig.fake.windows, r.rig.fake.processes, false,
                            r.processes.root());
        QCOMPARE(r.rig.calls(),
                 (QStringList{"Close sleeper", "Terminate 300", "Terminate 301", "Terminate 303"}));
    }

    void onlyTheUsersOwnProcessesAreEnded()
    {
        ListRig r;
        addProcess(r.processes, 1, "/sbin/sleeper");                       // init, whatever it is called
        addProcess(r.processes, 0, "sleeper");                             // not a process at all
        addProcess(r.processes, 310, "/usr/bin/sleeper", 0);               // root's
        addProcess(r.processes, 311, "/usr/bin/sleeper", 1001);            // another user's
        addProcess(r.processes, 4242, "/opt/tavrin/sleeper");              // this program itself
        r.processes.write("proc/312/cmdline", QByteArray("sleeper\0", 8)); // owner unknown
        r.rig.fake.processes.uid = 1000;
        // Of all the "sleeper" processes only 300 and 301 are ended as uid 1000: pids 0 and 1, the
        // uid 0 and 1001 ones, 4242 and 312, which has no status file, are all skipped.
        closeProgramEntries({"sleeper", "gedit"}, r.rig.fake.windows, r.rig.fake.processes, false,
                            r.processes.root());
        // The rest still runs after the ones it skipped; the start time seen in the table goes
        // along, so that a process that took over the identifier meanwhile is spared.
        QCOMPARE(r.rig.calls(),
                 (QStringList{"Close sleeper", "Terminate 300", "Terminate 301", "Terminate 303"}));
        // The start times passed along are the stat file values, 7000 + pid, for each terminated
        // process in turn.
        QCOMPARE(r.rig.fake.processes.startTimes, (QList<quint64>{7300, 7301, 7303}));

        // Run as root, the program ends root's processes and still no one else's.
        r.rig.calls().clear();
        // Run as uid 0, the root-owned 310 qualifies, while 300 and 301 (uid 1000) and 311 (uid
        // 1001) do not.
        r.rig.fake.processes.uid = 0;
        closeProgramEntries({"sleeper"}, r.rig.fake.windows, r.rig.fake.processes, false, r.processes.root());
        QCOMPARE(r.rig.calls(), (QStringList{"Close sleeper", "Terminate 310"}));
    }

    void theTableIsReadOncePerFiring()
    {
        ListRig r;
        // A process that starts while the entries are handled is not looked for again: each
        // entry rescanning the table cost seconds with thousands of entries.
        int entry = 0;
        // Process 400 is written into the tree on the callback's second call, yet "late" matches
        // nothing in this firing because the table was read before the entries were handled.
        closeProgramEntries({"gedit", "late"}, r.rig.fake.windows, r.rig.fake.processes, false,
                            r.processes.root(), [&] {
                                if (++entry == 2)
                                    addProcess(r.processes, 400, "/usr/bin/late");
                            });
        QCOMPARE(r.rig.calls(), QStringList{"Terminate 303"});
        // A new firing reads the table again and finds 400.
        closeProgramEntries({"late"}, r.rig.fake.windows, r.rig.fake.processes, false, r.processes.root());
        QCOMPARE(r.rig.calls(), (QStringList{"Terminate 303", "Terminate 400"}));
    }

    void closeProgramsTaskUsesTheCheckedEntries()
    {
        ListRig r;
        // gedit is unchecked and sleeper is checked; with the force option the sleeper window is
        // killed and its processes 300 and 301 are terminated.
        r.writeList("关闭程序.txt", "0gedit\r\n1sleeper\r\n");
        r.rig.options.OptionFlags[OptForceClose] = 1;
        r.rig.executor.RunTask(ClosePrograms);
        QCOMPARE(r.rig.calls(), (QStringList{"Kill sleeper", "Terminate 300", "Terminate 301"}));
        QVERIFY(r.rig.executor.TaskReturned());

        // An advanced-schedule entry brings its own list.
        r.rig.calls().clear();
        r.rig.lists.EntryListMode = true;
        // In entry-list mode the list file is ignored and the entry's own lines are used, so only
        // gedit (303) is ended.
        r.rig.lists.EntryList = {"1gedit", "0sleeper"};
        r.rig.executor.RunTask(ClosePrograms);
        QCOMPARE(r.rig.calls(), QStringList{"Terminate 303"});
    }

    void openFilesTask()
    {
        ListRig r;
        const QString dir = r.folder.path();
        const auto launcher = [&](const QString& name) {
            QFile file(r.folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each launcher is a Link entry whose URL points at a file; resolving it opens the
            // target instead of the launcher.
            file.write("[Desktop Entry]\nType=Link\nURL=file:///srv/share/目标.pdf\n");
        };
        launcher("a.desktop");
        launcher("b.DESKTOP");
        // The list mixes an absolute path, an unchecked entry, a relative path, both launchers and
        // a file at the root.
        r.writeList("打开文件.txt", "1/home/u/报告.odt\r\n0/home/u/skip.txt\r\n1relative.txt\r\n1" + dir +
                                        "/a.desktop\r\n1" + dir + "/b.DESKTOP\r\n1/top.txt\r\n");
        r.rig.options.OptionFlags[OptResolveShortcuts] = 1;
        r.rig.executor.RunTask(OpenFiles);
        // Each Open names the file and the folder it sits in, so "/top.txt" opens in "/";
        // a.desktop is replaced by its URL target, skip.txt is unchecked, and relative.txt is
        // reported instead of opened.
        QCOMPARE(r.rig.calls(),
                 (QStringList{"Open /home/u/报告.odt in /home/u", "Open /srv/share/目标.pdf in /srv/share",
                              // only the exact lower-case ending is resolved here
                              "Open " + dir + "/b.DESKTOP in " + dir, "Open /top.txt in /"}));
        // A path without a folder is reported; the others were still opened.
        QCOMPARE(r.rig.ui.shown.size(), 1);
        QVERIFY(r.rig.ui.shown.front().contains("relative.txt"));
        QVERIFY(r.rig.executor.TaskReturned());
    }

    void openFilesReportsTheEntriesThatDidNotOpenOnce()
    {
        ListRig r;
        r.writeList("打开文件.txt",
                    "1/gone/a.txt\r\n1/srv/b.txt\r\n1/srv/c.txt\r\n1/srv/d.txt\r\n1/srv/e.txt\r\n");
        // /srv/d.txt has no result set, so it opens normally and must stay out of the report.
        r.rig.fake.machine.openResults = {{"/gone/a.txt", {OpenResult::Missing, 0}},
                                          {"/srv/b.txt", {OpenResult::NoOpener, 0}},
                                          {"/srv/c.txt", {OpenResult::Failed, 4}},
                                          {"/srv/e.txt", {OpenResult::NoHandler, 3}}};
        r.rig.executor.RunTask(OpenFiles);
        // Failures do not stop the list: all five entries reach the fake opener.
        QCOMPARE(r.rig.calls().size(), 5); // every entry was still handed on
        QCOMPARE(r.rig.ui.shown.size(), 1);
        const QString& report = r.rig.ui.shown.front();
        QVERIFY2(report.contains(QStringLiteral("/gone/a.txt（文件不存在）")), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("/srv/b.txt（找不到打开文件的程序 xdg-open")));
        QVERIFY(report.contains(QStringLiteral("/srv/c.txt（打开文件的程序报告失败（退出码 4）")));
        QVERIFY(report.contains(QStringLiteral("/srv/e.txt（没有可以打开这类文件的程序）")));
        QVERIFY(!report.contains(QStringLiteral("d.txt")));

        // All opened: nothing to say.
        r.rig.ui.shown.clear();
        r.rig.fake.machine.openResults.clear();
        // The same list run again with every open succeeding shows no report at all.
        r.rig.executor.RunTask(OpenFiles);
        QVERIFY(r.rig.ui.shown.isEmpty());
    }

    void openFilesOpensTheShortcutItselfWithoutTheOption()
    {
        ListRig r;
        r.writeList("打开文件.txt", "1" + r.folder.path() + "/a.desktop\r\n");
        r.rig.executor.RunTask(OpenFiles);
        // Without OptResolveShortcuts the .desktop file itself is handed to the opener.
        QCOMPARE(r.rig.calls(), QStringList{"Open " + r.folder.path() + "/a.desktop in " + r.folder.path()});
    }

    void runNowChecksTheListFirst_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("question");
        // A list holding only an empty line counts as empty, like a missing file.
        QTest::newRow("close programs, empty") << int(ClosePrograms) << "\r\n" << Text::AskAddProgramsToClose;
        // An existing line with check digit 0 asks the user to select programs rather than add
        // them.
        QTest::newRow("close programs, none checked") << int(ClosePrograms) << "0gedit\r\n"
                                                      << Text::AskSelectProgramsToClose;
        QTest::newRow("open files, none") << int(OpenFiles) << "" << Text::AskAddFilesToOpen;
        QTest::newRow("open files, none checked") << int(OpenFiles) << "0/a.txt\r\n"
                                                  << Text::AskSelectFilesToOpen;
    }

    void runNowChecksTheListFirst()
    {
        QFETCH(int, kind);
        QFETCH(QString, list);
        QFETCH(int, question);
        ListRig r;
        // An empty list string writes no file, so the "open files, none" row tests a missing list.
        if (!list.isEmpty())
            r.writeList(kind == ClosePrograms ? "关闭程序.txt" : "打开文件.txt", list);
        r.rig.options.OptionFlags[OptExitAfterTasks] = 1;
        // The user answers yes and OptExitAfterTasks is on, yet the log must stay empty: no task
        // call and no "unload".
        r.rig.ui.answers = {true};
        r.rig.executor.runTaskNow(kind);
        QCOMPARE(r.rig.ui.shown, QStringList{LoadResText(question)});
        // Answering yes opens one window through the ui, and nothing else happens.
        QCOMPARE(r.rig.ui.opened.size(), 1);
        QCOMPARE(r.rig.calls(), QStringList{}); // nothing ran, and the program did not close
    }

    void runNowRunsACheckedList()
    {
        ListRig r;
        r.writeList("关闭程序.txt", "1gedit\r\n");
        r.rig.executor.runTaskNow(ClosePrograms);
        // A list with a checked entry runs straight away, with no question shown.
        QCOMPARE(r.rig.calls(), QStringList{"Terminate 303"});
        QVERIFY(r.rig.ui.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestListTasks)
#include "tst_listtasks.moc"
