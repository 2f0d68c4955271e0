// Starting with the desktop session: the autostart entry, its Exec line for any path, where it
// goes, and that it comes and goes with the option without touching anyone else's entry.
#include "platform/linux/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

namespace {

/// desktop-file-validate's verdict on \a path: empty when it found no error.
QString validationErrors(const QString& path)
{
    // When the validator is not on the PATH, a non-empty text is returned, so the calling test
    // fails with how to install it instead of passing unchecked.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return QStringLiteral(
            "desktop-file-validate is missing: install desktop-file-utils (scripts/setup.sh)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(tool, {path});
    // A validator that runs longer than thirty seconds counts as a failure.
    if (!validate.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(validate.readAll());
    // Stderr is merged into the output so its lines are searched too; a non-zero exit or any
    // "error:" line fails, warnings alone pass, and an empty output still yields a non-empty
    // exit-code text.
    if (validate.exitCode() != 0 || output.contains(QStringLiteral("error:")))
        return output.isEmpty() ? QStringLiteral("exit code %1").arg(validate.exitCode()) : output;
    return {};
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Parent folders are created first; a failed QVERIFY in this void helper returns only from the
    // helper, so the caller goes on.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable or absent file reads as the "<missing>" marker, which no expected content
    // matches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestAutostart : public QObject {
    Q_OBJECT
private:
    // One folder serves every test of the class; each test uses its own subfolder so files do not
    // clash.
    QTemporaryDir m_dir;

private slots:
    void execLineStartsThatVeryPath_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        // Expected values follow Desktop Entry quoting: the path is double-quoted, a double quote,
        // dollar, backquote or backslash inside it gets a backslash, and every backslash is
        // doubled again by the file's string escaping, so $ becomes \\$ and one backslash becomes
        // four; % is doubled so it is not read as a field code.
        QTest::newRow("plain") << "/usr/bin/tavrin"
                               << "\"/usr/bin/tavrin\"";
        QTest::newRow("blank") << "/opt/my apps/tavrin"
                               << "\"/opt/my apps/tavrin\"";
        QTest::newRow("Chinese") << "/opt/定时/tavrin"
                                 << "\"/opt/定时/tavrin\"";
        QTest::newRow("double quote") << "/a\"b/tavrin"
                                      << "\"/a\\\\\"b/tavrin\"";
        QTest::newRow("dollar") << "/a$HOME/tavrin"
                                << "\"/a\\\\$HOME/tavrin\"";
        QTest::newRow("backquote") << "/a`b/tavrin"
                                   << "\"/a\\\\`b/tavrin\"";
        QTest::newRow("backslash") << "/a\\b/tavrin"
                                   << "\"/a\\\\\\\\b/tavrin\"";
        QTest::newRow("percent, not a field code") << "/a%f/tavrin"
                                                   << "\"/a%%f/tavrin\"";
    }
    void execLineStartsThatVeryPath()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostart::execValue(executable), exec);
        // The data tag names the file, giving each row its own entry.
        const QString path =
            m_dir.filePath(QStringLiteral("quoting/%1.desktop").arg(QTest::currentDataTag()));
        QVERIFY(XdgAutostart::set(true, executable, path));
        const QString errors = validationErrors(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        // The Exec value must fill a whole line, bounded by newlines on both sides.
        QVERIFY(readFile(path).contains("\nExec=" + exec.toUtf8() + '\n'));
    }

    void entryComesAndGoesWithTheOption()
    {
        const QString path = m_dir.filePath(QStringLiteral("config/autostart/tavrin.desktop"));
        QVERIFY(XdgAutostart::set(true, QStringLiteral("/usr/bin/tavrin"), path));
        const QByteArray entry = readFile(path);
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        for (const char* line : {"Type=Application", "Name=Tavrin", "Exec=\"/usr/bin/tavrin\"",
                                 "X-GNOME-Autostart-enabled=true"})
            QVERIFY2(entry.split('\n').contains(line), line);
        QVERIFY(!entry.contains("Hidden"));
        const QString errors = validationErrors(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        // Said again it leaves the file alone: a read-only file would refuse a write.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(XdgAutostart::set(true, QStringLiteral("/usr/bin/tavrin"), path));
        // Write permission is given back so the next call, with a different path, can rewrite the
        // entry.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A program that moved gets its new path.
        QVERIFY(XdgAutostart::set(true, QStringLiteral("/opt/tavrin/tavrin"), path));
        QVERIFY(readFile(path).contains("Exec=\"/opt/tavrin/tavrin\"\n"));
        // Turning the option off deletes the file, and turning it off again with no file still
        // reports success.
        QVERIFY(XdgAutostart::set(false, QStringLiteral("/opt/tavrin/tavrin"), path));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(XdgAutostart::set(false, QStringLiteral("/opt/tavrin/tavrin"), path)); // nothing to remove
    }

    void someoneElsesEntryIsNeverRemoved()
    {
        const QString path = m_dir.filePath(QStringLiteral("other/autostart/tavrin.desktop"));
        const QByteArray theirs = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/mine\n";
        writeFile(path, theirs);
        // An entry with another program's content is not counted as the program's own, so turning
        // the option off leaves it byte for byte.
        QVERIFY(!XdgAutostart::isOwnEntry(path));
        QVERIFY(XdgAutostart::set(false, QStringLiteral("/usr/bin/tavrin"), path));
        QCOMPARE(readFile(path), theirs);
        // Asked for explicitly, the program's own entry takes the name.
        QVERIFY(XdgAutostart::set(true, QStringLiteral("/usr/bin/tavrin"), path));
        QVERIFY(XdgAutostart::isOwnEntry(path));
    }

    void entryLiesInTheUsersConfigurationFolder_data()
    {
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath() + QStringLiteral("/.config/autostart/tavrin.desktop");
        QTest::newRow("set") << "/srv/cfg"
                             << "/srv/cfg/autostart/tavrin.desktop";
        // Per the XDG Base Directory rules, an unset or relative XDG_CONFIG_HOME falls back to
        // .config in the home folder.
        QTest::newRow("unset") << "" << home;
        QTest::newRow("relative, ignored") << "rel/cfg" << home;
    }
    void entryLiesInTheUsersConfigurationFolder()
    {
        QFETCH(QString, configHome);
        QFETCH(QString, expected);
        // The variable is saved and put back right after entryPath(), so later tests see the
        // environment they started with.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
        const QString path = XdgAutostart::entryPath();
        qputenv("XDG_CONFIG_HOME", before);
        QCOMPARE(path, expected);
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
