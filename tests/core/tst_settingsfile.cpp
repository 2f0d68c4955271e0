/*
 * Tests SettingsFile, which reads and edits an INI file stored in GBK with CRLF line ends. Most
 * cases plant raw bytes with writeRaw, call WriteSetting, ReadSettingText or ReadSettingInt, and
 * compare readRaw with the exact bytes expected. An edit must leave the rest of the file byte for
 * byte as it was. Other cases cover the 1023-byte value limit, characters GBK lacks, refused line
 * breaks, a second writer in a forked process, links and permissions, batched writes, and removal
 * of temporaries left by killed writes. init runs before each case and removes the file, so each
 * case starts without one.
 */
#include "core/AtomicFile.h"
#include "core/Gbk.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "support/Forked.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tavrin;

class TestSettingsFile : public QObject {
    Q_OBJECT

private:
    // Made once for the whole class; m_path points into it.
    QTemporaryDir m_dir;
    QString m_path;

    // Writes the bytes exactly as given, so a case can plant any encoding, spacing or comment.
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Gives the GBK bytes of a UTF-8 literal, for building expected file content.
    static QByteArray gbk(const char* utf8) { return toGbk(QString::fromUtf8(utf8)); }

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("tavrin.ini"));
        // Runs before every test function and every data row.
        QFile::remove(m_path);
    }

    void writesGbkWithCrLf()
    {
        SettingsFile file(m_path);
        file.WriteSetting(QStringLiteral("主窗口"), QStringLiteral("关机"), QStringLiteral("1"));
        // Section and key are stored in GBK, each line ends in "\r\n", and the file holds nothing
        // else.
        QCOMPARE(readRaw(), QByteArray("[\xD6\xF7\xB4\xB0\xBF\xDA]\r\n\xB9\xD8\xBB\xFA=1\r\n"));
    }

    void writeSetting_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");   // "<none>" deletes the section
        QTest::addColumn<QString>("value"); // "<none>" deletes the key
        QTest::addColumn<QByteArray>("after");

        // Two sections with a blank line between them, so appends and deletes can be seen against
        // that blank line.
        const QByteArray base = "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
        QTest::newRow("replace in place") << base << "A"
                                          << "x"
                                          << "9" << QByteArray("[A]\r\nx=9\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
        // A new key goes after the last key of its section, keeping the blank line that separates
        // it from [B].
        QTest::newRow("append at section end, before its blank lines")
            << base << "A"
            << "w"
            << "4" << QByteArray("[A]\r\nx=1\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=3\r\n");
        QTest::newRow("append in last section") << base << "B"
                                                << "q"
                                                << "5" << QByteArray(base + "q=5\r\n");
        QTest::newRow("new section at file end") << base << "C"
                                                 << "k"
                                                 << "v" << QByteArray(base + "[C]\r\nk=v\r\n");
        QTest::newRow("delete key") << base << "A"
                                    << "y"
                                    << "<none>" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n");
        // Deleting a section removes its header, its keys and the blank line after it.
        QTest::newRow("delete section") << base << "A"
                                        << "<none>"
                                        << "<none>" << QByteArray("[B]\r\nz=3\r\n");
        // Deleting an absent key leaves every byte as it was.
        QTest::newRow("delete missing key keeps file") << base << "A"
                                                       << "nope"
                                                       << "<none>" << base;
        // Section "a" finds [A] and key "X" replaces "x", and the line takes the spelling passed
        // in.
        QTest::newRow("Latin case ignored") << base << "a"
                                            << "X"
                                            << "7" << QByteArray("[A]\r\nX=7\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
        // Blanks around names are ignored when matching. The header keeps its blanks, but the
        // rewritten key line is "x=2" without them.
        QTest::newRow("blanks around names") << QByteArray("[ A ]\r\n x =1\r\n") << "A"
                                             << "x"
                                             << "2" << QByteArray("[ A ]\r\nx=2\r\n");
        // An empty before means no file is written first, so WriteSetting must create one.
        QTest::newRow("missing file created") << QByteArray() << "S"
                                              << "k"
                                              << "v" << QByteArray("[S]\r\nk=v\r\n");
    }

    void writeSetting()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            writeRaw(before);
        SettingsFile file(m_path);
        const auto opt = [](const QString& s) {
            return s == "<none>" ? std::nullopt : std::optional<QString>(s);
        };
        file.WriteSetting(section, opt(key), opt(value));
        QCOMPARE(readRaw(), after);
    }

    void deleteAndAppendKeepOtherBytes()
    {
        // Comments, odd spacing and GBK text elsewhere in the file survive untouched.
        const QByteArray rest = "; comment\r\n[" + gbk("设置") + "]\r\nk = \"v\" \r\n\r\n";
        // The section to be deleted is the last one, so afterwards exactly rest must remain.
        writeRaw(rest + "[" + gbk("主窗口") + "]\r\n" + gbk("组合框") + "=00\r\n");
        SettingsFile file(m_path);
        file.WriteSetting(QStringLiteral("主窗口"), std::nullopt, std::nullopt);
        QCOMPARE(readRaw(), rest);
        // The new key goes before the section's trailing blank line. The spaced, quoted line above
        // it stays as written.
        file.WriteSetting(QStringLiteral("设置"), QStringLiteral("新"), QStringLiteral("1"));
        QCOMPARE(readRaw(),
                 "; comment\r\n[" + gbk("设置") + "]\r\nk = \"v\" \r\n" + gbk("新") + "=1\r\n\r\n");
    }

    void caseOfTrailBytesMatters()
    {
        // 0xB0 0x41 and 0xB0 0x61 are different characters; only single-byte Latin letters fold.
        writeRaw("[S]\r\n\xB0\x41=1\r\n");
        SettingsFile file(m_path);
        // The key in the file has a Latin trail byte after a GBK lead byte, and asking with the
        // other case does not match.
        QCOMPARE(file.ReadSettingText("S", fromGbk("\xB0\x61"), "none"), QStringLiteral("none"));
        // Section "s" still finds [S], since single-byte Latin letters fold.
        QCOMPARE(file.ReadSettingText("s", fromGbk("\xB0\x41"), "none"), QStringLiteral("1"));
    }

    void readSettingInt_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        // ReadSettingInt skips leading blanks, takes one sign and the digits that follow, and
        // stops at the first other character. With no digits it gives 0, an empty value gives the
        // default, and surrounding quotes are removed first.
        QTest::newRow("plain") << QByteArray("3780") << 3780;
        QTest::newRow("negative") << QByteArray("-120") << -120;
        QTest::newRow("stops at dot") << QByteArray("1234.5") << 1234;
        QTest::newRow("letters") << QByteArray("abc") << 0;
        QTest::newRow("leading blanks and sign") << QByteArray("  +42x") << 42;
        QTest::newRow("empty gives default") << QByteArray("") << 77;
        QTest::newRow("quoted") << QByteArray("\"15\"") << 15;
    }

    void readSettingInt()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        writeRaw("[S]\r\nk=" + stored + "\r\n");
        SettingsFile file(m_path);
        QCOMPARE(file.ReadSettingInt("S", "k", 77), expected);
        // A missing key or a missing section gives the default.
        QCOMPARE(file.ReadSettingInt("S", "missing", 77), 77);
        QCOMPARE(file.ReadSettingInt("Other", "k", 77), 77);
    }

    void readSettingText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected");
        // Values are trimmed of blanks and tabs. A matching pair of quotes, double or single, is
        // then removed, and what they enclose is kept as it is.
        QTest::newRow("trimmed") << QByteArray("  a b \t") << "a b";
        QTest::newRow("double quotes") << QByteArray("\" x \"") << " x ";
        QTest::newRow("single quotes") << QByteArray("'y'") << "y";
        QTest::newRow("unbalanced quote kept") << QByteArray("\"z") << "\"z";
        QTest::newRow("mixed quotes kept") << QByteArray("\"z'") << "\"z'";
        // The value ends at the first NUL byte.
        QTest::newRow("cut at NUL") << QByteArray("ab\0cd", 5) << "ab";
        QTest::newRow("GBK") << gbk("关机") << "关机";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void readSettingText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        writeRaw("[S]\r\nk=" + stored + "\r\n");
        SettingsFile file(m_path);
        QCOMPARE(file.ReadSettingText("S", "k", "def"), expected);
        QCOMPARE(file.ReadSettingText("S", "none", "def"), QStringLiteral("def"));
    }

    void longValueCutAt1023Bytes()
    {
        SettingsFile file(m_path);
        file.WriteSetting("S", "ascii", QString(2000, u'a'));
        file.WriteSetting("S", "chinese", QString(600, QChar(0x5173))); // 关, two bytes each
        // 2000 ASCII characters are cut to 1023 bytes, which is 1023 characters.
        QCOMPARE(file.ReadSettingText("S", "ascii", {}).size(), 1023);
        // Two-byte characters: 511 take 1022 bytes, and a 512th would reach 1024, so the cut falls
        // between characters.
        QCOMPARE(file.ReadSettingText("S", "chinese", {}), QString(511, QChar(0x5173)));
    }

    void readOnlyFileIsLeftAlone()
    {
        writeRaw("[S]\r\nk=1\r\n");
        // The owner may only read, so the write below must fail.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser);
        SettingsFile file(m_path);
        file.WriteSetting("S", "k", "2");
        // The failed write is reported, and the file still holds k=1.
        QVERIFY(!file.lastWriteOk());
        QCOMPARE(file.ReadSettingText("S", "k", {}), QStringLiteral("1"));
        // Write access is given back so later cases and the temporary folder can remove the file.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void unwritableFolderFailsQuietly()
    {
        // A folder cannot be made under /proc, so every write here fails.
        SettingsFile file(QStringLiteral("/proc/tavrin-no-such/tavrin.ini"));
        file.WriteSetting("S", "k", "1");
        QVERIFY(!file.lastWriteOk());
        // Reading the file that was never made gives the default.
        QCOMPARE(file.ReadSettingText("S", "k", "d"), QStringLiteral("d"));
    }

    void charactersGbkLacksSurvive_data()
    {
        QTest::addColumn<QString>("value");
        // Each value holds characters that GBK has no code for.
        for (const char* text : {"Mañana", "ç", "ß", "•", "™", "한국어", "😀", "€"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void charactersGbkLacksSurvive()
    {
        QFETCH(QString, value);
        SettingsFile file(m_path);
        QVERIFY(file.WriteSetting(QStringLiteral("程序监测"), QStringLiteral("文本框"), value));
        // No '?' in the bytes shows no character was replaced by a substitute; on failure the
        // bytes are printed in hex.
        QVERIFY2(!readRaw().contains('?'), readRaw().toHex(' ').constData());
        QCOMPARE(file.ReadSettingText(QStringLiteral("程序监测"), QStringLiteral("文本框"), {}), value);
    }

    void longValueIsNotCutInsideAFourByteCharacter()
    {
        SettingsFile file(m_path);
        file.WriteSetting("S", "k", QString(300, QChar(u'ß'))); // four bytes each
        // 255 four-byte characters take 1020 bytes; a 256th would take 1024, over the 1023-byte
        // limit, so the value ends after 255 whole characters.
        QCOMPARE(file.ReadSettingText("S", "k", {}), QString(255, QChar(u'ß')));
    }

    // A file written on Windows in code page 936, euro sign included, read and written back.
    void windowsFileKeepsItsBytes()
    {
        // The single byte 0x80 reads as the euro sign, as checked below, and must be written back
        // as that one byte.
        const QByteArray windows = "[" + gbk("程序监测") + "]\r\n" + gbk("文本框") + "=" + gbk("价格") +
                                   "\x80"
                                   "5\r\n" +
                                   "[" + gbk("设置") + "]\r\n" + gbk("文本框0") + "=/snd/" + gbk("提示音") +
                                   ".wav\r\n";
        writeRaw(windows);
        SettingsFile file(m_path);
        const QString name = file.ReadSettingText(QStringLiteral("程序监测"), QStringLiteral("文本框"), {});
        QCOMPARE(name, QStringLiteral("价格€5"));
        const QString sound = file.ReadSettingText(QStringLiteral("设置"), QStringLiteral("文本框0"), {});
        QVERIFY(file.WriteSetting(QStringLiteral("程序监测"), QStringLiteral("文本框"), name));
        QVERIFY(file.WriteSetting(QStringLiteral("设置"), QStringLiteral("文本框0"), sound));
        // Writing back the values just read leaves every byte of the file as it was.
        QCOMPARE(readRaw(), windows);
    }

    void lineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written as it stands, this value would plant a new section and key.
        QTest::newRow("planted sections") << "程序监测"
                                          << "文本框"
                                          << "gedit\r\n[设置]\r\n复选框=1";
        QTest::newRow("LF alone") << "程序监测"
                                  << "文本框"
                                  << "a\nb";
        QTest::newRow("CR alone") << "程序监测"
                                  << "文本框"
                                  << "a\rb";
        QTest::newRow("in the key") << "S"
                                    << "k\n[x]"
                                    << "1";
        QTest::newRow("in the section") << "S]\r\n[T"
                                        << "k"
                                        << "1";
    }

    void lineBreaksAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[" + gbk("程序监测") + "]\r\n" + gbk("文本框") + "=old\r\n";
        writeRaw(before);
        test::ScriptedUi ui;
        SettingsFile file(m_path);
        file.setUi(&ui);
        // Each row puts a break in at least one of the three strings.
        QVERIFY(hasLineBreak(value + key + section));
        // The write is refused before the file is touched, and the user is told once.
        QVERIFY(!file.WriteSetting(section, key, value));
        QCOMPARE(readRaw(), before);
        QCOMPARE(ui.shown.size(), 1);
        QVERIFY(ui.shown.front().contains(QStringLiteral("换行")));
    }

    // Both processes read, change and replace the whole file; each must keep the other's keys.
    void twoWritersKeepEachOthersKeys()
    {
        // Each writer stores 300 keys of its own, and each key holds its number.
        constexpr int Rounds = 300;
        const auto writer = [this](const QString& prefix) {
            return [this, prefix] {
                SettingsFile file(m_path);
                for (int i = 0; i < Rounds; ++i)
                    file.WriteSetting(QStringLiteral("设置"), prefix + QString::number(i),
                                      QString::number(i));
                return 0;
            };
        };
        // A child process writes the "a" keys while this process writes the "b" keys to the same
        // file.
        const pid_t other = test::startForked(writer(QStringLiteral("a")));
        writer(QStringLiteral("b"))();
        // The child must exit with status 0.
        QCOMPARE(test::waitForked(other), 0);
        SettingsFile file(m_path);
        QStringList lost;
        // Every key of both writers must be present with its value. lost collects the missing
        // ones, and the first ten are printed.
        for (int i = 0; i < Rounds; ++i) {
            for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
                if (file.ReadSettingText(QStringLiteral("设置"), prefix + QString::number(i), {}) !=
                    QString::number(i))
                    lost << prefix + QString::number(i);
            }
        }
        QVERIFY2(lost.isEmpty(),
                 qPrintable(QStringLiteral("%1 keys lost: ").arg(lost.size()) + lost.mid(0, 10).join(u' ')));
    }

    // A portable settings file: writable itself, in a folder this user may not write.
    void writableFileInReadOnlyFolderIsWrittenInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tavrin.ini");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[S]\r\nk=1\r\n");
        }
        // The file itself is writable by every user, so writing it in place can succeed.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        // Without root, 0555 also takes write access from the folder's owner, so the folder can be
        // written by no one.
        if (::geteuid() != 0)
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
        // The child runs with test::NobodyId and exits 0 only if the write succeeds and reads back
        // as "2".
        const int status = test::runForked(
            [&] {
                SettingsFile file(path);
                return file.WriteSetting("S", "k", "2") && file.ReadSettingText("S", "k", {}) == "2" ? 0 : 1;
            },
            test::NobodyId);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        // The folder was made writable again just above, before this check can return early, so
        // the temporary folder can still be removed.
        QCOMPARE(status, 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The same path now holds k=2, so the file was written where it stands.
        QCOMPARE(f.readAll(), QByteArray("[S]\r\nk=2\r\n"));
    }

    void failedWriteIsToldOncePerRun()
    {
        test::ScriptedUi ui;
        SettingsFile file(QStringLiteral("/proc/tavrin-no-such/tavrin.ini"));
        file.setUi(&ui);
        // Two failing writes, to different sections.
        QVERIFY(!file.WriteSetting("S", "k", "1"));
        QVERIFY(!file.WriteSetting("T", "k", "2"));
        // Only the first failure is shown.
        QCOMPARE(ui.shown.size(), 1);
        QVERIFY(ui.shown.front().contains(QStringLiteral("/proc/tavrin-no-such/tavrin.ini")));
        // The message names the path and carries the CannotCreateFolder text.
        QVERIFY(ui.shown.front().contains(LoadResText(Text::CannotCreateFolder)));
    }

    // Dot-file managers link the settings file; root running the program must not take
    // the user's file over.
    void linkIsFollowedAndOwnerAndModeKept()
    {
        // Only root can give the target to another user.
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dots;
        const QString target = dots.filePath("tavrin.ini");
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[S]\r\nk=1\r\n");
        }
        const QByteArray targetName = QFile::encodeName(target);
        // The target belongs to test::NobodyId with mode 0640, and m_path is made a link to it.
        QVERIFY(::chown(targetName.constData(), test::NobodyId, test::NobodyId) == 0);
        QVERIFY(::chmod(targetName.constData(), 0640) == 0);
        QVERIFY(QFile::link(target, m_path));

        SettingsFile file(m_path);
        QVERIFY(file.WriteSetting("S", "k", "2"));
        // The link is still a link after the write, so the new content went to its target.
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(file.ReadSettingText("S", "k", {}), QStringLiteral("2"));
        struct stat st {};
        QVERIFY(::stat(targetName.constData(), &st) == 0);
        // The target keeps its owner, group and mode even though root wrote it.
        QCOMPARE(st.st_uid, test::NobodyId);
        QCOMPARE(st.st_gid, gid_t(test::NobodyId));
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    void writeLeavesNoTemporaryFiles()
    {
        SettingsFile file(m_path);
        for (int i = 0; i < 3; ++i)
            file.WriteSetting("S", QString::number(i), "v");
        // entryList without QDir::Hidden leaves out dot files, so the lock file is not listed and
        // any other name would be a leftover.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files),
                 QStringList{"tavrin.ini"}); // the lock file is hidden
    }

    void sameValueAgainLeavesTheFileAlone()
    {
        SettingsFile file(m_path);
        QVERIFY(file.WriteSetting("S", QStringLiteral("k"), QStringLiteral("v")));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &before), 0);
        // Writing the same value again succeeds.
        QVERIFY(file.WriteSetting("S", QStringLiteral("k"), QStringLiteral("v")));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // not replaced by a new copy
        // "K" matches "k" whatever the case, and the line takes the new spelling and value.
        QVERIFY(file.WriteSetting("S", QStringLiteral("K"), QStringLiteral("w")));
        QCOMPARE(readRaw(), QByteArray("[S]\r\nK=w\r\n"));
    }

    // What one command stores reaches the disk in one replacement: a kill before its end leaves
    // the old file whole, never some of its writes.
    void batchReplacesTheFileOnceAtItsEnd()
    {
        writeRaw("[S]\r\nk=1\r\nold=1\r\n");
        const QByteArray before = readRaw();
        SettingsFile file(m_path);
        {
            // While a Batch lives, writes are held in memory and reach the disk when the outermost
            // Batch ends.
            const SettingsFile::Batch batch(file);
            QVERIFY(file.WriteSetting("S", "k", "2"));
            QVERIFY(file.WriteSetting("S", "old", std::nullopt));
            {
                // The end of an inner Batch does not write; the check below still finds the old
                // bytes.
                const SettingsFile::Batch inner(file);
                QVERIFY(file.WriteSetting("T", "a", "1"));
            }
            QVERIFY(!file.WriteSetting("T", "b", "x\ny")); // still refused at once
            // Nothing of the batch is on disk yet.
            QCOMPARE(readRaw(), before);
            // Reads see the batch as it will be.
            QCOMPARE(file.ReadSettingText("S", "k", {}), QStringLiteral("2"));
            QCOMPARE(file.ReadSettingText("S", "old", "gone"), QStringLiteral("gone"));
            QCOMPARE(file.ReadSettingText("T", "a", {}), QStringLiteral("1"));
            // Another instance writes meanwhile; its key stays.
            SettingsFile other(m_path);
            // Another instance outside the batch writes to the disk at once.
            QVERIFY(other.WriteSetting("O", "x", "1"));
        }
        // When the batch ends it is applied to the file as it then stands. The other instance's
        // [O] stays, "old" is gone, and [T], new to the file, goes after [O].
        QCOMPARE(readRaw(), QByteArray("[S]\r\nk=2\r\n[O]\r\nx=1\r\n[T]\r\na=1\r\n"));
        // The batched write is reported as done.
        QVERIFY(file.lastWriteOk());
    }

    void leftoversOfKilledWritesGoAtTheNextStart_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("removed");
        // A leftover is named after a managed file plus a dot and six ASCII letters or digits, as
        // in "qWeRtY".
        QTest::newRow("settings file's, letters") << "tavrin.ini.qWeRtY" << true;
        QTest::newRow("password store's, letters and digits") << "tavrin.password.a1B2c3" << true;
        QTest::newRow("the settings file itself") << "tavrin.ini" << false;
        QTest::newRow("the password store itself") << "tavrin.password" << false;
        // Five or seven characters after the dot do not match.
        QTest::newRow("five characters") << "tavrin.ini.qWeRt" << false;
        QTest::newRow("seven characters") << "tavrin.ini.qWeRtYu" << false;
        QTest::newRow("not a letter or digit") << "tavrin.ini.qWe-tY" << false;
        QTest::newRow("not ASCII") << "tavrin.ini.qWe\u00e9tY" << false;
        // An all-lower-case word such as "backup" is kept.
        QTest::newRow("a user's copy, a lower-case word") << "tavrin.ini.backup" << false;
        QTest::newRow("another file's") << "other.ini.qWeRtY" << false;
        QTest::newRow("a list file's") << "\u80cc\u666f\u97f3\u4e50.txt.qWeRtY" << false;
        // Only regular files are removed: a folder or a link with a matching name stays.
        QTest::newRow("a folder") << "tavrin.ini.Folder" << false;
        QTest::newRow("a link") << "tavrin.ini.LinkAb" << false;
    }

    void leftoversOfKilledWritesGoAtTheNextStart()
    {
        QFETCH(QString, entry);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(entry);
        QTemporaryDir elsewhere;
        // A target in another folder shows whether removing a link would touch what it points to.
        const QString target = elsewhere.filePath(QStringLiteral("kept"));
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        // The end of the entry name chooses whether a folder, a link or a plain file is made.
        if (entry.endsWith(QStringLiteral("Folder")))
            QVERIFY(QDir().mkpath(path));
        else if (entry.endsWith(QStringLiteral("LinkAb")))
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        // The names passed are the managed files, and the result lists the entries that were
        // removed.
        const QStringList gone = removeLeftoverTemporaries(
            dir.path(), {QStringLiteral("tavrin.ini"), QStringLiteral("tavrin.password")});
        QCOMPARE(gone, removed ? QStringList{entry} : QStringList());
        // A removed entry must be gone, and a kept one must still be there.
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
        // The link's target survives in every row.
        QVERIFY(QFileInfo::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
