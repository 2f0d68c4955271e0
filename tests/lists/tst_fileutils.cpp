/*
 * Tests the file helpers against a real temporary folder from ListFixture: following symbolic
 * links and desktop launcher files to their targets, the option and name-ending check that decides
 * whether a path is resolved, turning filter text into dialog filters, and making folders and
 * copying, moving, renaming and deleting with wildcards. Each test builds its own fixture, so its
 * folder starts empty. Expected paths are written relative to that folder and joined with it only
 * when compared.
 */
#include "ListFixture.h"
#include "lists/FileFilter.h"
#include "lists/FileUtils.h"

#include <QStandardPaths>
#include <QTest>

using namespace tavrin;
using test::ListFixture;

class TestFileUtils : public QObject {
    Q_OBJECT
private slots:
    // Each row names the path handed to ResolveShortcut and the expected target relative to the
    // fixture folder. An empty target means an empty string must come back, as for a loop, a web
    // page, a folder, a plain file or a missing file.
    void resolveShortcut_data()
    {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("target"); // relative to the folder; "" for none
        QTest::newRow("link chain with a relative step") << "chain"
                                                         << "docs/report.txt";
        QTest::newRow("dangling link keeps its target's name") << "dangling"
                                                               << "gone/file.txt";
        QTest::newRow("link loop") << "loop-a"
                                   << "";
        QTest::newRow("launcher of a local file") << "report.desktop"
                                                  << "docs/report.txt";
        QTest::newRow("launcher of a web page") << "web.desktop"
                                                << "";
        QTest::newRow("launcher of a program, absolute, quoted") << "tool.desktop"
                                                                 << "my tools/run";
        QTest::newRow("launcher of a folder") << "folder.desktop"
                                              << "";
        QTest::newRow("link to a launcher") << "to-launcher"
                                            << "docs/report.txt";
        QTest::newRow("plain file") << "docs/report.txt"
                                    << "";
        QTest::newRow("missing") << "nothing.desktop"
                                 << "";
    }

    // Every kind of shortcut the rows name is built in one fixture, and then only the row's own is
    // resolved.
    void resolveShortcut()
    {
        QFETCH(QString, shortcut);
        QFETCH(QString, target);
        ListFixture f;
        const QString root = f.dir.path();
        f.write("docs/report.txt", "x");
        // "step" holds a relative target, so resolving "chain" must take it relative to the link's
        // own folder, which gives docs/report.txt inside the fixture.
        QVERIFY(QFile::link("docs/report.txt", f.path("step")));
        QVERIFY(QFile::link(f.path("step"), f.path("chain")));
        // The folder "gone" is never made, yet the row still expects this full target path.
        QVERIFY(QFile::link(f.path("gone/file.txt"), f.path("dangling")));
        // loop-a is linked to loop-b before loop-b exists, and the next line closes the loop;
        // resolving must give nothing rather than follow it without end.
        QVERIFY(QFile::link(f.path("loop-b"), f.path("loop-a")));
        QVERIFY(QFile::link(f.path("loop-a"), f.path("loop-b")));
        f.write("report.desktop",
                ("[Desktop Entry]\nName[zh_CN]=报告\nType=Link\nURL=file://" + root + "/docs/report.txt\n")
                    .toUtf8());
        f.write("web.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n");
        // Only the Exec of the [Desktop Entry] group counts. The quoted path with a blank in it is
        // taken whole, the arguments after it are dropped, and the Exec of the action group that
        // follows is not used.
        f.write("tool.desktop", ("# a comment\n[Desktop Entry]\nType=Application\nExec=\"" + root +
                                 "/my tools/run\" --open %f\n[Desktop Action other]\nExec=/bin/false\n")
                                    .toUtf8());
        f.write("folder.desktop",
                ("[Desktop Entry]\nType=Directory\nURL=file://" + root + "/docs\n").toUtf8());
        // A symbolic link to a launcher is followed to the launcher and then on through the
        // launcher's URL.
        QVERIFY(QFile::link(f.path("report.desktop"), f.path("to-launcher")));

        // f.path joins the relative target with the fixture folder, so "docs/report.txt" is
        // compared as an absolute path.
        QCOMPARE(ResolveShortcut(f.path(shortcut)), target.isEmpty() ? QString() : f.path(target));
    }

    // A bare program name in Exec is looked up in PATH. The test needs sh to be found at an
    // absolute path.
    void launcherProgramIsLookedUpInPath()
    {
        ListFixture f;
        f.write("sh.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c true\n");
        const QString sh = QStandardPaths::findExecutable("sh");
        QVERIFY(sh.startsWith('/'));
        QCOMPARE(ResolveShortcut(f.path("sh.desktop")), sh);
    }

    // Each row says whether resolving is asked for and whether name endings compare with case.
    // resolved says whether the link's target or the unchanged path comes back.
    void optionAndEnding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("resolved");
        QTest::newRow("option off") << "a.desktop" << false << false << false;
        QTest::newRow("option on") << "a.desktop" << true << true << true;
        QTest::newRow("capitals, where case is ignored") << "B.DESKTOP" << true << false << true;
        QTest::newRow("capitals, where case counts") << "B.DESKTOP" << true << true << false;
        QTest::newRow("no shortcut") << "c.txt" << true << false << false;
    }

    // The file is written under the row's name, so "B.DESKTOP" is resolved only when case is
    // ignored.
    void optionAndEnding()
    {
        QFETCH(QString, name);
        QFETCH(bool, resolve);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, resolved);
        ListFixture f;
        f.write(name, "[Desktop Entry]\nType=Link\nURL=/srv/target.txt\n");
        const QString path = f.path(name);
        QCOMPARE(
            shortcutTargetIfAsked(path, resolve, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive),
            resolved ? QStringLiteral("/srv/target.txt") : path);
    }

    // The text alternates label and pattern, separated by "|". Each pair becomes the label
    // followed by its patterns in parentheses: "*.*" turns into "*", and every letter becomes a
    // bracket of both cases, so "*.wav" gives "*.[wW][aA][vV]".
    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("any file") << "所有文件(*.*)|*.*" << QStringList{"所有文件(*.*) (*)"};
        QTest::newRow("several patterns, any case")
            << "MIDI 文件(*.mid;*.midi)|*.mid;*midi|波形文件(*.wav)|*.wav"
            << QStringList{"MIDI 文件(*.mid;*.midi) (*.[mM][iI][dD] *[mM][iI][dD][iI])",
                           "波形文件(*.wav) (*.[wW][aA][vV])"};
    }

    void filters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, filters);
        QCOMPARE(parseFilterText(text), filters);
    }

    // MakeFolder makes the parents too, accepts a trailing slash and succeeds when the folder is
    // already there. It fails when part of the path is a file.
    void makeFolder()
    {
        ListFixture f;
        QVERIFY(MakeFolder(f.path("a/b/c/")));
        QVERIFY(QFileInfo(f.path("a/b/c")).isDir());
        QVERIFY(MakeFolder(f.path("a/b"))); // already there
        f.write("file", "x");
        QVERIFY(!MakeFolder(f.path("file/sub")));
    }

    // All steps work on the same files, so each one depends on the earlier ones. For example, the
    // copy makes work/new and so the folder work that the move goes into.
    void copyMoveRenameDelete()
    {
        ListFixture f;
        f.write("src/a.txt", "A");
        f.write("src/b.txt", "B");
        f.write("src/c.dat", "C");
        f.write("src/list[1].txt", "L");

        // Wildcards: the target is a folder, created with its parents.
        QVERIFY(FileOperation(FoCopy, f.path("src/*.txt"), f.path("work/new")));
        // list[1].txt matches *.txt as well, while c.dat is left out.
        QCOMPARE(QDir(f.path("work/new")).entryList(QDir::Files),
                 (QStringList{"a.txt", "b.txt", "list[1].txt"}));
        // A single file becomes the target, replacing what was there.
        f.write("copy.txt", "old");
        QVERIFY(FileOperation(FoCopy, f.path("src/a.txt"), f.path("copy.txt")));
        QCOMPARE(f.read("copy.txt"), QByteArray("A"));
        // Into an existing folder.
        QVERIFY(FileOperation(FoMove, f.path("src/c.dat"), f.path("work")));
        QCOMPARE(f.read("work/c.dat"), QByteArray("C"));
        QVERIFY(!QFile::exists(f.path("src/c.dat")));
        // A bracket is part of the name, not a pattern.
        QVERIFY(FileOperation(FoDelete, f.path("src/list[1].txt")));
        // a.txt is still there, so the delete removed only the file it named.
        QVERIFY(QFile::exists(f.path("src/a.txt")));
        // A bare name stays in the same folder; an existing name is not replaced.
        QVERIFY(FileOperation(FoRename, f.path("src/a.txt"), "renamed.txt"));
        QCOMPARE(f.read("src/renamed.txt"), QByteArray("A"));
        // Renaming onto an existing file fails, and b.txt keeps its content.
        QVERIFY(!FileOperation(FoRename, f.path("src/renamed.txt"), f.path("src/b.txt")));
        QCOMPARE(f.read("src/b.txt"), QByteArray("B"));
        // Folders go whole, read-only files included, with no trash can.
        QVERIFY(QFile::setPermissions(f.path("work/c.dat"), QFileDevice::ReadOwner));
        QVERIFY(FileOperation(FoDelete, f.path("work")));
        QVERIFY(!QFileInfo::exists(f.path("work")));
    }

    // Every operation whose source matches nothing returns false and changes nothing. The copy
    // does not even create its target folder, and keep.txt stays the folder's only entry.
    void missingSourceDoesNothing()
    {
        ListFixture f;
        f.write("keep.txt", "K");
        QVERIFY(!FileOperation(FoCopy, f.path("none/*.txt"), f.path("target")));
        QVERIFY(!FileOperation(FoDelete, f.path("*.none")));
        QVERIFY(!FileOperation(FoRename, f.path("absent.txt"), "x.txt"));
        QVERIFY(!QFileInfo::exists(f.path("target")));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"keep.txt"});
    }
};

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
