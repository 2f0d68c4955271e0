/*
 * Checks PasswordStore, which keeps an Argon2id hash and an optional login marker in one
 * owner-only file: a "password=" line, then possibly a "login" line. Cases save through one
 * instance and load through another to show what reaches the disk. They plant files the store must
 * refuse without touching them, and check the wrong-entry count and the retry delay it gives.
 * Helpers read, write and stat raw files with POSIX calls so modes, inodes and links can be
 * inspected directly.
 */
#include "core/PasswordStore.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

QByteArray contentOf(const QString& path)
{
    // Anything but a regular file reads as an empty array. This covers folders, pipes and links to
    // non-files.
    if (!QFileInfo(path).isFile())
        return {}; // a pipe would wait for a writer
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    // lstat examines a link itself, not its target. Only the permission bits are kept, and 0 means
    // the call failed.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void writeRaw(const QString& path, const QByteArray& content, mode_t mode = 0600)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper only; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // The mode is set after the write because the mode a new file gets depends on the process
    // umask.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

/// A store file as the program writes it, holding \a password.
QByteArray validStore(const QString& folder, const QString& password, bool marker)
{
    // The store writes to a file named "valid" in the folder, so its bytes can then be copied to
    // wherever a case needs them.
    PasswordStore store(folder + QStringLiteral("/valid"));
    store.load();
    store.savePassword(password);
    store.setLoginMarker(marker);
    return contentOf(store.path());
}

} // namespace

class TestPasswordStore : public QObject {
    Q_OBJECT
private slots:
    void theFileHoldsAHashReadableByItsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sub/tavrin.password")); // the folder is made
        PasswordStore store(path);
        QVERIFY(store.load());
        const QString password = QStringLiteral("秘密Pw-1234");
        QString reason;
        QVERIFY2(store.savePassword(password, &reason), qPrintable(reason));
        QCOMPARE(modeOf(path), mode_t(0600));
        const QByteArray content = contentOf(path);
        // The line holds the encoded Argon2id hash, which begins with "$argon2id$".
        QVERIFY(content.startsWith("password=$argon2id$"));
        // The password must not appear in the file in any plain form: not as UTF-8, not as its
        // ASCII tail, and not as base64 of its local 8-bit form.
        QVERIFY(!content.contains(password.toUtf8()));
        QVERIFY(!content.contains("Pw-1234"));
        QVERIFY(!content.contains(password.toLocal8Bit().toBase64()));
        // Nothing else lies about in the folder: no temporary file with the hash left behind.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files),
                 QStringList{PasswordStore::fileName()});

        PasswordStore again(path);
        QVERIFY(again.load());
        QVERIFY(again.hasPassword());
        QVERIFY(again.matches(password));
        // One character short does not match.
        QVERIFY(!again.matches(QStringLiteral("秘密Pw-123")));
        // Once a password is set, an empty entry does not match.
        QVERIFY(!again.matches(QString()));
        // The same password twice gives another hash: the salt is new each time.
        QVERIFY(again.savePassword(password));
        QVERIFY(contentOf(path) != content);
    }

    void anEmptyPasswordIsNoPassword()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordStore::fileName());
        PasswordStore store(path);
        QVERIFY(store.load()); // no file yet: no password, no marker
        QVERIFY(!store.hasPassword() && !store.hasLoginMarker());
        // With no password stored, the empty entry matches and anything else, even a single space,
        // does not.
        QVERIFY(store.matches(QString()));
        QVERIFY(!store.matches(QStringLiteral(" ")));

        QVERIFY(store.savePassword(QStringLiteral("abc")));
        // Saving an empty string clears the hash and leaves a bare "password=" line; the file
        // stays.
        QVERIFY(store.savePassword(QString()));
        QCOMPARE(contentOf(path), QByteArray("password=\n"));
        PasswordStore again(path);
        QVERIFY(again.load());
        QVERIFY(!again.hasPassword());
        QVERIFY(again.matches(QString()));
        QVERIFY(!again.matches(QStringLiteral("abc")));
    }

    void theMarkerAndThePasswordChangeApart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordStore::fileName());
        PasswordStore store(path);
        QVERIFY(store.load());
        QVERIFY(store.setLoginMarker(true)); // a marker without a password: an empty entry opens
        // The marker line follows the password line, and each line ends with "\n".
        QCOMPARE(contentOf(path), QByteArray("password=\nlogin\n"));
        // Saving a password keeps the marker that is already in the file.
        QVERIFY(store.savePassword(QStringLiteral("pw")));

        PasswordStore other(path); // another instance sees both, and keeps the marker on a save
        QVERIFY(other.load());
        QVERIFY(other.hasLoginMarker() && other.matches(QStringLiteral("pw")));
        QVERIFY(other.setLoginMarker(false));
        // store set no marker itself, and after this save it reports none. The save therefore
        // takes the marker from the file as other left it.
        QVERIFY(store.savePassword(QStringLiteral("pw2")));
        QVERIFY(!store.hasLoginMarker());
        QVERIFY(other.load());
        QVERIFY(!other.hasLoginMarker() && other.matches(QStringLiteral("pw2")));
    }

    void restoringTheDefaultsForgetsThePasswordForThisRunOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordStore::fileName());
        PasswordStore store(path);
        QVERIFY(store.load());
        QVERIFY(store.savePassword(QStringLiteral("old")));
        const QByteArray saved = contentOf(path);
        // Only memory changes: the file bytes stay the same, and a new instance, as on the next
        // run, still matches "old".
        store.forgetForThisRun();
        QVERIFY(!store.hasPassword());
        QVERIFY(store.matches(QString()));
        QVERIFY(!store.matches(QStringLiteral("old")));
        QCOMPARE(contentOf(path), saved);
        PasswordStore nextRun(path);
        QVERIFY(nextRun.load());
        QVERIFY(nextRun.matches(QStringLiteral("old")));
    }

    void filesNotOfOurMakingAreRefused_data()
    {
        // kind says how the bad file is made: "link", "folder", "fifo" or "owner"; an octal mode
        // applied to a good file; or "=" followed by the raw content.
        QTest::addColumn<QString>("kind");
        // A Text id; the refusal must contain that text up to its first '%'.
        QTest::addColumn<int>("reason");
        QTest::newRow("symbolic link to a good file") << QString("link") << Text::PasswordFileIsLink;
        QTest::newRow("folder") << QString("folder") << Text::PasswordFileIsFolder;
        QTest::newRow("named pipe") << QString("fifo") << Text::PasswordFileNotRegular;
        // A read bit for others and a write bit for the group are both refused.
        QTest::newRow("readable by others") << QString("0644") << Text::PasswordFileWrongMode;
        QTest::newRow("writable by the group") << QString("0620") << Text::PasswordFileWrongMode;
        QTest::newRow("another owner") << QString("owner") << Text::PasswordFileWrongOwner;
        QTest::newRow("empty") << QString("=") << Text::PasswordFileDamaged;
        QTest::newRow("a password in the clear")
            << QString("=password=secret\n") << Text::PasswordFileDamaged;
        QTest::newRow("a hash cut short")
            << QString("=password=$argon2id$v=19$m=65536,t=2,p=1$abc\n") << Text::PasswordFileDamaged;
        QTest::newRow("marker without password line") << QString("=login\n") << Text::PasswordFileDamaged;
        QTest::newRow("two password lines")
            << QString("=password=\npassword=\n") << Text::PasswordFileDamaged;
        QTest::newRow("an unknown line")
            << QString("=password=\nlogin\nadmin\n") << Text::PasswordFileDamaged;
        QTest::newRow("no line end") << QString("=password=") << Text::PasswordFileDamaged;
        // A valid line followed by 5000 more bytes is refused as too large.
        QTest::newRow("too large") << QString("=password=\n") + QString(5000, u'#')
                                   << Text::PasswordFileDamaged;
    }

    void filesNotOfOurMakingAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordStore::fileName());
        const QByteArray name = QFile::encodeName(path);
        // Each bad file stands where a good one with a marker would tell the program to ask.
        const QByteArray good = validStore(dir.path(), QStringLiteral("pw"), true);
        if (kind == u"link") {
            writeRaw(dir.filePath(QStringLiteral("elsewhere")), good);
            // The link points to a regular good file, so only the link itself is wrong.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), path));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == u"owner") {
            if (::geteuid() != 0)
                QSKIP("only root can give a file away");
            writeRaw(path, good);
            // The content stays valid; only the owner differs.
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        } else if (kind.startsWith(u'=')) {
            writeRaw(path, kind.mid(1).toLatin1());
        } else {
            // The row name, such as "0644", is read as an octal mode.
            writeRaw(path, good, mode_t(kind.toUInt(nullptr, 8)));
        }
        // The inode and bytes are taken now, so the checks at the end can show the entry was
        // neither replaced nor rewritten.
        struct stat before {};
        QCOMPARE(::lstat(name.constData(), &before), 0);
        const QByteArray contentBefore = contentOf(path);

        PasswordStore store(path);
        QVERIFY(!store.load());
        QVERIFY(store.isRefused());
        // The refusal names the path of the file.
        QVERIFY2(store.refusal().contains(path), qPrintable(store.refusal()));
        QVERIFY2(store.refusal().contains(LoadResText(reason).section(u'%', 0, 0)),
                 qPrintable(store.refusal()));
        QVERIFY(!store.hasLoginMarker());
        // Neither the empty entry nor the password opens anything while the file is refused.
        QVERIFY(!store.matches(QString()));
        QVERIFY(!store.matches(QStringLiteral("pw")));
        QString why;
        // A refused store will not save, and it reports through the out parameter the same text as
        // refusal().
        QVERIFY(!store.savePassword(QStringLiteral("new"), &why));
        QCOMPARE(why, store.refusal());
        QVERIFY(!store.setLoginMarker(false));
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        // The same inode shows no new file was renamed over the refused one.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(contentOf(path), contentBefore);
    }

    void wrongEntriesInARowMakeTheNextTryWait_data()
    {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("delayMs");
        // Up to two wrong entries cost nothing. From three the rows fit 1000·2^(n−3) ms, so seven
        // gives 16000. At eight that would be 32000, which is held at 30000, as is every count
        // above it.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("two") << 2 << 0;
        QTest::newRow("three") << 3 << 1000;
        QTest::newRow("four") << 4 << 2000;
        QTest::newRow("seven") << 7 << 16000;
        QTest::newRow("eight: the longest") << 8 << 30000;
        QTest::newRow("a hundred") << 100 << 30000;
    }

    void wrongEntriesInARowMakeTheNextTryWait()
    {
        QFETCH(int, wrong);
        QFETCH(int, delayMs);
        // retryDelayMs is static and takes the count directly.
        QCOMPARE(PasswordStore::retryDelayMs(wrong), delayMs);
    }

    void aRightEntryStartsTheCountAgain()
    {
        // The store is never loaded; counting entries needs no file.
        PasswordStore store(QStringLiteral("/nonexistent/tavrin.password"));
        for (int i = 0; i < 3; ++i)
            store.countEntry(false);
        QCOMPARE(store.wrongInARow(), 3);
        // A right entry sets the count back to zero; it does not lower it by one.
        store.countEntry(true);
        QCOMPARE(store.wrongInARow(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
