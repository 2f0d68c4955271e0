/*
 * Runs XdgLauncher against small shell scripts, written into a temporary folder in place of the
 * system opener. It checks the status and exit code reported for each way opening a file can end,
 * the working folder and arguments the opener receives, and which links it is started for at all.
 * Every open must call back exactly once. After each test, cleanup waits until the process has no
 * children left, so an opener still running from one test cannot spill into the next.
 */
#include "platform/linux/LinuxPlatform.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tavrin;

// The real opener's answers, with small scripts standing in for xdg-open.
class TestXdgLauncher : public QObject {
    Q_OBJECT
private:
    // Holds every script, document and log for the whole test object; removed when the object is
    // destroyed.
    QTemporaryDir m_dir;

    // Writes body after a /bin/sh shebang and makes the file executable by its owner so it can be
    // run directly, then returns its path.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Children still running (an opener that outlives its answer) not yet reaped.
    static bool haveChildren()
    {
        // The kernel lists the calling thread's direct children in this file; a file that cannot
        // be opened counts as children remaining, so cleanup then waits out its full timeout.
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
        return !children.open(QIODevice::ReadOnly) || !children.readAll().trimmed().isEmpty();
    }

private slots:
    void cleanup()
    {
        // A busy opener's process is freed when it ends; wait for that, so a test leaves
        // nothing running behind it.
        QTRY_VERIFY_WITH_TIMEOUT(!haveChildren(), 10000);
        QTest::qWait(50);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("exitCode");
        // Each row pairs an opener script with the expected status and exit code: exit codes 3 and
        // 4 come back as NoHandler and Failed with the code passed through, while an opener that
        // execs a two-second sleep is still running when the 300 ms answer time ends, and so
        // counts as Opened with exit code 0.
        QTest::newRow("handed on") << "exit 0" << true << int(OpenResult::Opened) << 0;
        QTest::newRow("no application for the type") << "exit 3" << true << int(OpenResult::NoHandler) << 3;
        QTest::newRow("the application failed") << "exit 4" << true << int(OpenResult::Failed) << 4;
        QTest::newRow("opener still busy counts as opened")
            << "exec sleep 2" << true << int(OpenResult::Opened) << 0;
        // An empty opener makes the test point the launcher at a file that does not exist, which
        // gives NoOpener; a missing document gives Missing even with a working opener.
        QTest::newRow("no opener installed") << "" << true << int(OpenResult::NoOpener) << 0;
        QTest::newRow("missing file") << "exit 0" << false << int(OpenResult::Missing) << 0;
    }

    void answers()
    {
        QFETCH(QString, opener);
        QFETCH(bool, fileExists);
        QFETCH(int, status);
        QFETCH(int, exitCode);
        const QString document = m_dir.filePath(QStringLiteral("报告 1.txt"));
        if (fileExists) {
            QFile file(document);
            // Opening for writing is enough to create the empty document.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QFile::remove(document);
        }
        XdgLauncher launcher;
        launcher.opener = opener.isEmpty() ? m_dir.filePath(QStringLiteral("no-such-opener"))
                                           : script(QStringLiteral("opener"), opener.toUtf8());
        launcher.answerWithinMs = 300;
        int answers = 0;
        OpenResult got;
        launcher.openFile(document, m_dir.path(), [&](OpenResult result) {
            ++answers;
            got = result;
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 5000);
        QCOMPARE(int(got.status), status);
        QCOMPARE(got.exitCode, exitCode);
        QTest::qWait(400); // a finished opener after its answer adds nothing
        QCOMPARE(answers, 1);
    }

    void theOpenerGetsTheAbsolutePathInTheFilesFolder()
    {
        const QString log = m_dir.filePath(QStringLiteral("log"));
        XdgLauncher launcher;
        // The recorder writes its working folder, then each argument on its own line, so the log
        // shows exactly what the launcher passed.
        launcher.opener =
            script(QStringLiteral("recorder"),
                   "pwd >\"" + log.toUtf8() + "\"; printf '%s\\n' \"$@\" >>\"" + log.toUtf8() + "\"");
        // The name starts with a dash, but it arrives as one full absolute path, which cannot be
        // read as an option: the expected log is the folder, then that path.
        const QString document = m_dir.filePath(QStringLiteral("-n.txt"));
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        bool answered = false;
        launcher.openFile(document, m_dir.path(), [&](OpenResult) { answered = true; });
        QTRY_VERIFY(answered);
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), m_dir.path() + u'\n' + document + u'\n');
    }

    void aLinkReachesTheOpenerAsGiven_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        // Web and mail links reach the opener unchanged; an option-like string and a bare path get
        // a status other than Opened.
        QTest::newRow("web") << "https://example.org/tavrin/?a=1&b=2" << true;
        QTest::newRow("mail") << "mailto:support@example.org" << true;
        QTest::newRow("an option") << "-e" << false;
        QTest::newRow("a bare path") << "/etc/passwd" << false;
    }
    void aLinkReachesTheOpenerAsGiven()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        const QString log = m_dir.filePath(QStringLiteral("links"));
        // The old log is removed first, so for a refused link its absence shows the opener never
        // ran.
        QFile::remove(log);
        XdgLauncher launcher;
        launcher.opener =
            script(QStringLiteral("link-recorder"),
                   "pwd >\"" + log.toUtf8() + "\"; printf '%s\\n' \"$@\" >>\"" + log.toUtf8() + "\"");
        OpenResult got;
        bool answered = false;
        launcher.openLink(link, m_dir.path(), [&](OpenResult result) {
            answered = true;
            got = result;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(got.status == OpenResult::Opened, opened);
        QFile written(log);
        if (!opened) {
            QVERIFY(!written.exists()); // never started
            return;
        }
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), m_dir.path() + u'\n' + link + u'\n');
    }
};

QTEST_GUILESS_MAIN(TestXdgLauncher)
#include "tst_xdglauncher.moc"
