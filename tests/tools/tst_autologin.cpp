/*
 * Tests the auto-login helper, run as a separate program, and the PkexecAutoLogon class that
 * starts it. Each test builds a fake machine root in a temporary directory, with a systemd
 * display-manager link and config files copied from fixtures with the current user put in, and
 * points the helper at it through TAVRIN_AUTOLOGIN_ROOT. runHelper stands in for pkexec by setting
 * PKEXEC_UID itself, so the tests run without raised rights. They check exit codes, the exact
 * bytes and mode of the config afterwards, refused callers and links, and that only the tests'
 * build of the helper honours the root override.
 */
#include "core/StringTable.h"
#include "platform/linux/DisplayManagerConfig.h"
#include "platform/linux/PkexecAutoLogon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::autologin;

namespace {

QString fixture(const QString& name)
{
    // Fixtures come from the directory named in TAVRIN_TEST_FIXTURES; if it is unset the path
    // starts at /autologin.
    return qEnvironmentVariable("TAVRIN_TEST_FIXTURES") + QStringLiteral("/autologin/") + name;
}

QString ownUser()
{
    const passwd* entry = ::getpwuid(::getuid());
    // An empty name when the uid has no passwd entry.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so a config that was never
    // written compares equal to an empty original.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The fixture's text with the user running the test put in.
QByteArray fixtureText(const QString& name)
{
    // Fixtures carry @USER@ wherever the user name goes, so the expected files match whoever runs
    // the test.
    return read(fixture(name)).replace("@USER@", ownUser().toLocal8Bit());
}

/// A machine's root below \a dir whose systemd starts \a unit as the display manager.
void makeRoot(const QString& dir, const QString& unit)
{
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/etc/systemd/system")));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/etc/gdm3")));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/etc/gdm")));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/etc/lightdm")));
    // The link target need not exist under the root; the unit name at the end of the link is what
    // tells the display manager in use. The gdm3, gdm and lightdm directories are made so any
    // row's config can be written, while sddm's config sits directly in etc.
    QVERIFY(QFile::link(QStringLiteral("/lib/systemd/system/") + unit,
                        dir + QStringLiteral("/etc/systemd/system/display-manager.service")));
}

void writeFile(const QString& path, const QByteArray& content, mode_t mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // chmod after writing sets the exact mode whatever the umask is, so the later mode check
    // compares against a known value.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

/// Runs the tests' build of the helper as pkexec would, by default for the user running the
/// test; without \a pkexecUid as if started without pkexec.
int runHelper(const QString& root, const QStringList& arguments,
              const std::optional<QString>& pkexecUid = QString::number(::getuid()))
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the tests' build of the helper reads this override;
    // theInstalledHelperEditsOnlyTheRealFiles checks that.
    environment.insert(QStringLiteral("TAVRIN_AUTOLOGIN_ROOT"), root);
    // pkexec passes the calling user's uid in PKEXEC_UID; removing it, rather than leaving any
    // value the test runner has, makes the helper see no caller at all.
    if (pkexecUid)
        environment.insert(QStringLiteral("PKEXEC_UID"), *pkexecUid);
    else
        environment.remove(QStringLiteral("PKEXEC_UID"));
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(TAVRIN_AUTOLOGIN_TEST_HELPER), arguments);
    // A helper that runs past 30 seconds or ends by a signal gives -1.
    if (!helper.waitForFinished(30000))
        return -1;
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

} // namespace

class TestAutoLogin : public QObject {
    Q_OBJECT
private slots:
    void theHelperEditsOnlyTheAutoLoginValues_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("config"); // below the root
        QTest::addColumn<QString>("before"); // fixture, empty: no file
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("ownUser");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("after"); // fixture, empty: unchanged
        const auto row = [](const char* name, const char* unit, const char* config, const char* before,
                            const char* action, bool own, int exit, const char* after) {
            QTest::newRow(name) << QString::fromUtf8(unit) << QString::fromUtf8(config)
                                << QString::fromUtf8(before) << QString::fromUtf8(action) << own << exit
                                << QString::fromUtf8(after);
        };
        // Off where auto-login was never on, and on where it already is, must both leave the bytes
        // as they were.
        const char* gdm3 = "etc/gdm3/custom.conf";
        row("gdm3 on", "gdm3.service", gdm3, "gdm3-debian.conf", "on", true, ExitDone, "gdm3-debian.conf.on");
        row("gdm3 off, never on", "gdm3.service", gdm3, "gdm3-debian.conf", "off", true, ExitDone, "");
        row("gdm off", "gdm.service", "etc/gdm/custom.conf", "gdm-enabled.conf", "off", true, ExitDone,
            "gdm-enabled.conf.off");
        row("gdm on, on already", "gdm.service", "etc/gdm/custom.conf", "gdm-enabled.conf", "on", true,
            ExitDone, "");
        // Auto-login set for another user is taken over on "on" but left alone on "off".
        row("gdm on in place of another user", "gdm3.service", gdm3, "gdm-other.conf", "on", true, ExitDone,
            "gdm-other.conf.on");
        row("gdm off leaves another user's", "gdm3.service", gdm3, "gdm-other.conf", "off", true, ExitDone,
            "");
        // A user other than the caller is refused with ExitOtherUser and the file is kept.
        row("gdm3 on for another user", "gdm3.service", gdm3, "gdm3-debian.conf", "on", false, ExitOtherUser,
            "");
        row("lightdm on", "lightdm.service", "etc/lightdm/lightdm.conf", "lightdm.conf", "on", true, ExitDone,
            "lightdm.conf.on");
        row("lightdm off, old section", "lightdm.service", "etc/lightdm/lightdm.conf", "lightdm-old.conf",
            "off", true, ExitDone, "lightdm-old.conf.off");
        row("lightdm off for another user", "lightdm.service", "etc/lightdm/lightdm.conf", "lightdm-old.conf",
            "off", false, ExitOtherUser, "");
        // CR LF line ends must survive the edit, a missing section is added, and a missing file is
        // created.
        row("sddm on, CR LF kept", "sddm.service", "etc/sddm.conf", "sddm-crlf.conf", "on", true, ExitDone,
            "sddm-crlf.conf.on");
        row("sddm on, section added", "sddm.service", "etc/sddm.conf", "sddm-nosection.conf", "on", true,
            ExitDone, "sddm-nosection.conf.on");
        row("sddm on, no file yet", "sddm.service", "etc/sddm.conf", "", "on", true, ExitDone,
            "sddm-new.conf.on");
        row("sddm on for another user", "sddm.service", "etc/sddm.conf", "sddm-crlf.conf", "on", false,
            ExitOtherUser, "");
        // xdm is not handled, so even with a gdm3 config present the helper reports
        // ExitNoDisplayManager.
        row("no display manager it knows", "xdm.service", gdm3, "gdm3-debian.conf", "on", true,
            ExitNoDisplayManager, "");
    }

    void theHelperEditsOnlyTheAutoLoginValues()
    {
        QFETCH(QString, unit);
        QFETCH(QString, config);
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(bool, ownUser);
        QFETCH(int, exit);
        QFETCH(QString, after);
        QTemporaryDir dir;
        makeRoot(dir.path(), unit);
        const QString path = dir.filePath(config);
        if (!before.isEmpty())
            writeFile(path, fixtureText(before), 0640);
        const QByteArray original = read(path);
        // daemon stands for any user other than the one PKEXEC_UID names.
        const QString user = ownUser ? ::ownUser() : QStringLiteral("daemon");
        QCOMPARE(runHelper(dir.path(), {action, user}), exit);
        // An empty after means the file must be byte for byte what it was, still missing if it was
        // missing.
        QCOMPARE(read(path), after.isEmpty() ? original : fixtureText(after));
        if (!before.isEmpty()) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0640)); // the file keeps its rights
        }
        // No temporary file is left beside it.
        const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
        // Only the config itself may remain in its directory, so any temporary file used for the
        // edit must have been renamed over it or removed.
        QVERIFY2(left.size() <= 1, qPrintable(left.join(u' ')));
    }

    void theHelperWantsPkexecsWordAndItsOwnArguments()
    {
        QTemporaryDir dir;
        makeRoot(dir.path(), QStringLiteral("gdm3.service"));
        const QString path = dir.filePath(QStringLiteral("etc/gdm3/custom.conf"));
        writeFile(path, fixtureText(QStringLiteral("gdm3-debian.conf")), 0644);
        const QByteArray original = read(path);
        // Without PKEXEC_UID the helper refuses before touching anything.
        QCOMPARE(runHelper(dir.path(), {QStringLiteral("on"), ownUser()}, std::nullopt), int(ExitNoCaller));
        // An unknown action and a missing user argument are both usage errors.
        QCOMPARE(runHelper(dir.path(), {QStringLiteral("enable"), ownUser()}), int(ExitUsage));
        QCOMPARE(runHelper(dir.path(), {QStringLiteral("on")}), int(ExitUsage));
        // None of these refusals may have changed the config.
        QCOMPARE(read(path), original);
        // A config that is a link is not followed to wherever it leads.
        QVERIFY(QFile::remove(path));
        writeFile(dir.filePath(QStringLiteral("elsewhere")), original, 0644);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), path));
        // With the config replaced by a symbolic link, the helper must fail rather than write
        // through it, and the link's target keeps its bytes.
        QCOMPARE(runHelper(dir.path(), {QStringLiteral("on"), ownUser()}), int(ExitFileFailed));
        QCOMPARE(read(dir.filePath(QStringLiteral("elsewhere"))), original);
    }

    void theCallerIsPlainDigitsWithinAUid_data()
    {
        QTest::addColumn<QString>("uid"); // PKEXEC_UID; @ stands for the tester's own uid
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("exit");
        const QString own = ownUser();
        const QString root = QStringLiteral("root");
        QTest::newRow("own uid") << QStringLiteral("@") << own << int(ExitDone);
        // Each of these reads as uid 0 under a loose number parse, which with user root would make
        // the caller seem to be root; the helper must refuse them all.
        QTest::newRow("blank before 0") << QStringLiteral(" 0") << root << int(ExitNoCaller);
        QTest::newRow("minus 0") << QStringLiteral("-0") << root << int(ExitNoCaller);
        QTest::newRow("2^32 wraps to 0") << QStringLiteral("4294967296") << root << int(ExitNoCaller);
        QTest::newRow("2^64 wraps to 0")
            << QStringLiteral("18446744073709551616") << root << int(ExitNoCaller);
        QTest::newRow("hexadecimal 0") << QStringLiteral("0x0") << root << int(ExitNoCaller);
        // Signs, blanks or trailing text around the real uid are refused as well, so only bare
        // decimal digits are taken.
        QTest::newRow("plus before own") << QStringLiteral("+@") << own << int(ExitNoCaller);
        QTest::newRow("blank after own") << QStringLiteral("@ ") << own << int(ExitNoCaller);
        QTest::newRow("own and more") << QStringLiteral("@x") << own << int(ExitNoCaller);
        // An empty QString still sets PKEXEC_UID, to an empty value, which is a different case
        // from the missing variable tested above.
        QTest::newRow("empty") << QString() << own << int(ExitNoCaller);
    }

    void theCallerIsPlainDigitsWithinAUid()
    {
        QFETCH(QString, uid);
        QFETCH(QString, user);
        QFETCH(int, exit);
        QTemporaryDir dir;
        makeRoot(dir.path(), QStringLiteral("gdm3.service"));
        const QString path = dir.filePath(QStringLiteral("etc/gdm3/custom.conf"));
        writeFile(path, fixtureText(QStringLiteral("gdm3-debian.conf")), 0644);
        const QByteArray original = read(path);
        // @ becomes the tester's uid, so "+@" turns into a plus sign before it.
        uid.replace(u'@', QString::number(::getuid()));
        QCOMPARE(runHelper(dir.path(), {QStringLiteral("on"), user}, uid), exit);
        // The config changes exactly when the helper reports success.
        QCOMPARE(read(path) == original, exit != ExitDone);
    }

    void theInstalledHelperEditsOnlyTheRealFiles()
    {
        // The override of the files' root exists in the tests' build alone.
        const QByteArray installed = read(QStringLiteral(TAVRIN_AUTOLOGIN_HELPER));
        // The installed helper is searched as raw bytes; without the variable's name in it, it
        // cannot be pointed at another root, while the test build searched the same way must
        // contain it.
        QVERIFY(!installed.isEmpty());
        QVERIFY(!installed.contains("TAVRIN_AUTOLOGIN_ROOT"));
        QVERIFY(read(QStringLiteral(TAVRIN_AUTOLOGIN_TEST_HELPER)).contains("TAVRIN_AUTOLOGIN_ROOT"));
    }

    void theProgramSideTellsWhatBecameOfIt()
    {
        QTemporaryDir dir;
        makeRoot(dir.path(), QStringLiteral("lightdm.service"));
        const QString path = dir.filePath(QStringLiteral("etc/lightdm/lightdm.conf"));
        writeFile(path, fixtureText(QStringLiteral("lightdm.conf")), 0644);
        // These go into the test process's environment so the helper, started through env,
        // inherits them; they are cleared at the end so later tests start without them.
        qputenv("TAVRIN_AUTOLOGIN_ROOT", QFile::encodeName(dir.path()));
        qputenv("PKEXEC_UID", QByteArray::number(::getuid()));
        PkexecAutoLogon autoLogon;
        autoLogon.root = dir.path();
        autoLogon.helper = QStringLiteral(TAVRIN_AUTOLOGIN_TEST_HELPER);
        autoLogon.pkexec = QStringLiteral("env"); // runs the helper as pkexec would, without the rights
        // supported() finds the lightdm link under the root.
        QVERIFY(autoLogon.supported());
        QCOMPARE(autoLogon.ownUser(), ownUser());
        QVERIFY(!autoLogon.isOn(ownUser()));
        // set runs the helper and turns its outcome into an ActionResult; after success isOn reads
        // the edited file.
        ActionResult result = autoLogon.set(true, ownUser());
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(autoLogon.isOn(ownUser()));
        QCOMPARE(read(path), fixtureText(QStringLiteral("lightdm.conf.on")));

        result = autoLogon.set(true, QStringLiteral("daemon"));
        // Asking for another user gives the refusal text, which names the user who may be set.
        QCOMPARE(result.error, LoadResText(Text::AutoLogonOtherUser).arg(ownUser()));

        // pkexec's own answer when the user dismisses the question.
        const QString dismissed = dir.filePath(QStringLiteral("dismissed.sh"));
        // 126 is the status pkexec gives when the question is dismissed, and set must report it as
        // a refusal; auto-login stays on since nothing was edited.
        writeFile(dismissed, "#!/bin/sh\nexit 126\n", 0755);
        autoLogon.pkexec = dismissed;
        result = autoLogon.set(false, ownUser());
        QCOMPARE(result.error, LoadResText(Text::AutoLogonRefused));
        QVERIFY(autoLogon.isOn(ownUser()));
        autoLogon.pkexec = dir.filePath(QStringLiteral("no-such-pkexec"));
        // A pkexec path that does not exist gives its own message.
        QCOMPARE(autoLogon.set(false, ownUser()).error, LoadResText(Text::AutoLogonNoPkexec));

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("etc/systemd/system/display-manager.service"))));
        // Without the display-manager link nothing is supported, isOn reports off, and set names
        // the missing display manager.
        QVERIFY(!autoLogon.supported());
        QVERIFY(!autoLogon.isOn(ownUser()));
        QCOMPARE(autoLogon.set(true, ownUser()).error, LoadResText(Text::AutoLogonNoDisplayManager));
        qunsetenv("TAVRIN_AUTOLOGIN_ROOT");
        qunsetenv("PKEXEC_UID");
    }
};

QTEST_GUILESS_MAIN(TestAutoLogin)
#include "tst_autologin.moc"
