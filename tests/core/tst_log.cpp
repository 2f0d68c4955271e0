/*
 * Tests what the program writes to its log categories: nothing by default, and, once filter rules
 * enable them, warnings that name the file involved but never a password, a list entry or a sound
 * file's name. init installs record as the Qt message handler and cleanup puts the previous one
 * back; record collects each message with its category into g_logged, which texts and
 * verifyNoSecret search. Failures are provoked with a settings file whose write bit is off, a list
 * path below a plain file, a binary list file and a fake sound output told to refuse a path.
 */
#include "core/Log.h"
#include "core/SettingsFile.h"
#include "lists/ListFile.h"
#include "platform/fake/FakeSound.h"
#include "sound/SoundPlayer.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

namespace {

struct Logged {
    QString category;
    QtMsgType type;
    QString text;
};

QList<Logged> g_logged;

void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A message without a category is kept with an empty category name instead of reading a null
    // pointer.
    g_logged << Logged{QString::fromUtf8(context.category ? context.category : ""), type, text};
}

// Each leaking test puts this string into its data; verifyNoSecret also looks for its first part
// alone, which the sound path holds too.
const QString Secret = QStringLiteral("s3cret-Pa55");

} // namespace

class TestLog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    QtMessageHandler m_previous = nullptr;

    /// A settings file the program may not replace: its owner's write bit is off.
    void makeReadOnly(const QByteArray& content)
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Only read bits remain, so rewriting the file fails; cleanup and init give the write bit
        // back.
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser));
    }

    QStringList texts(const QString& category) const
    {
        QStringList out;
        for (const Logged& l : std::as_const(g_logged)) {
            if (l.category == category)
                out << l.text;
        }
        return out;
    }

    void verifyNoSecret() const
    {
        for (const Logged& l : std::as_const(g_logged))
            QVERIFY2(!l.text.contains(Secret) && !l.text.contains(QStringLiteral("s3cret")),
                     qPrintable(l.text));
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("tavrin.ini"));
        // The write bit comes back before the removal, since a previous test may have left the
        // file read-only.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(m_path);
        g_logged.clear();
        m_previous = qInstallMessageHandler(record);
    }

    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        // An empty rule string drops the rules a test set, so the next test starts quiet again.
        QLoggingCategory::setFilterRules(QString());
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void quietByDefault()
    {
        makeReadOnly("[S]\r\nk=1\r\n");
        test::ScriptedUi ui;
        SettingsFile file(m_path);
        file.setUi(&ui);
        QVERIFY(!file.WriteSetting("S", "k", "2"));
        QCOMPARE(ui.shown.size(), 1); // the user is told all the same
        // Warnings of the settings category are off unless rules enable them, so the failed write
        // logs nothing while the user still gets a message.
        QVERIFY(!lcSettings().isWarningEnabled());
        QVERIFY2(g_logged.isEmpty(), qPrintable(g_logged.value(0).text));
    }

    void failedSettingsWriteNamesTheFile_data()
    {
        QTest::addColumn<QString>("rules");
        // Enabling every level and enabling warnings alone must each give exactly one warning.
        QTest::newRow("all") << "tavrin.*=true";
        QTest::newRow("warnings only") << "tavrin.*.warning=true";
    }

    void failedSettingsWriteNamesTheFile()
    {
        QFETCH(QString, rules);
        QLoggingCategory::setFilterRules(rules);
        makeReadOnly("[S]\r\nk=1\r\n");
        SettingsFile file(m_path);
        QVERIFY(!file.WriteSetting("S", "k", "2"));
        const QStringList settings = texts(QStringLiteral("tavrin.settings"));
        QCOMPARE(settings.size(), 1);
        QVERIFY2(settings.front().contains(m_path), qPrintable(settings.front()));
        // Every recorded message must be a warning, under either rule.
        for (const Logged& l : std::as_const(g_logged))
            QCOMPARE(l.type, QtWarningMsg);
    }

    // The auto-logon password is a setting like the others: neither a failed write nor a
    // refused one may put it in the log.
    void passwordIsNeverLogged()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.*=true"));
        const QString section = QStringLiteral("设置");
        const QString key = QStringLiteral("自动登录密码");
        {
            SettingsFile writable(m_path);
            // A value holding a line break is refused even on a writable file; with the read-only
            // write below this makes two settings messages.
            QVERIFY(!writable.WriteSetting(section, key, Secret + QStringLiteral("\nx")));
        }
        makeReadOnly("[S]\r\nk=1\r\n");
        SettingsFile file(m_path);
        QVERIFY(!file.WriteSetting(section, key, Secret));
        QCOMPARE(texts(QStringLiteral("tavrin.settings")).size(), 2);
        verifyNoSecret();
    }

    // A list's entries are the user's own: the log says which file and how many.
    void listEntriesAreNeverLogged()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.*=true"));
        const QString path = m_dir.filePath(QStringLiteral("list.txt"));
        QString error;
        // An entry holding a line break cannot be written.
        QVERIFY(!writeListFile(path, {ListEntry{Secret + QStringLiteral("\r\nx"), true}}, &error));

        QFile binary(path);
        QVERIFY(binary.open(QIODevice::WriteOnly));
        // A control byte in the line makes the file read as NotText below.
        binary.write("1" + Secret.toUtf8() + "\x01\r\n");
        binary.close();
        // A file where a folder should be: the list cannot be written below it.
        QVERIFY(!writeListFile(path + QStringLiteral("/sub.txt"), {ListEntry{Secret, true}}, &error));
        QList<ListEntry> entries;
        QCOMPARE(LoadListFile(path, entries), ListFileRead::NotText);

        const QStringList lists = texts(QStringLiteral("tavrin.lists"));
        // One message each for the refused entry, the path below a file and the binary read, each
        // naming the list file.
        QCOMPARE(lists.size(), 3);
        for (const QString& text : lists)
            QVERIFY2(text.contains(path), qPrintable(text));
        verifyNoSecret();
    }

    // A background-music entry or a sound setting is the user's: the log keeps the cause and
    // no form of the file's name, though the backend's words hold its path and its URI.
    void soundFailureKeepsTheCauseWithoutTheName()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.*=true"));
        const QString path = QStringLiteral("/home/s3cret/音乐/missing.wav");
        FakeSound output;
        // The backend's words hold the path both plainly and as a percent-escaped file URI, so the
        // logged line must drop both forms.
        output.refuse(path, SoundError{SoundError::Kind::NotFound,
                                       QStringLiteral("Resource not found. (No such file \"%1\"; "
                                                      "file:///home/s3cret/%E9%9F%B3%E4%B9%90/missing.wav)")
                                           .arg(path)});
        test::ScriptedUi ui;
        SoundPlayer player(output, ui);
        player.PlaySoundFile(path, QStringLiteral("BackWave"));
        const QStringList sound = texts(QStringLiteral("tavrin.sound"));
        QCOMPARE(sound.size(), 1);
        // Neither the file name, its folder nor the escaped folder may appear, while the entry
        // name BackWave and the backend's cause must.
        for (const QString& name : {QStringLiteral("missing"), QStringLiteral("音乐"), QStringLiteral("%E9")})
            QVERIFY2(!sound.front().contains(name), qPrintable(sound.front()));
        QVERIFY2(sound.front().contains(QStringLiteral("BackWave")) &&
                     sound.front().contains(QStringLiteral("Resource not found")),
                 qPrintable(sound.front()));
        verifyNoSecret();
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
