/*
 * Tests how list files are written and read: the exact bytes formatListFile makes, how
 * parseListFile and LoadListFile read lines in GBK, GB18030 or UTF-8, which files are refused
 * before reading, and how storeListFile asks, locks and reports. Each line is a one-character
 * flag, where any digit but 0 checks the entry, followed by the entry's text. Lines are written
 * with CR LF. Each test uses its own QTemporaryDir, and a ScriptedUi records every message shown
 * and gives the scripted answers to questions.
 */
#include "core/FileIo.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "lists/ListFile.h"
#include "support/Forked.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace tavrin;

using Entries = QList<ListEntry>;
// Lets Entries and ListFileRead serve as columns of the data-driven tests.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(tavrin::ListFileRead)

namespace {

// Gives "<unreadable>" rather than empty bytes when the file cannot be opened, so a missing file
// never compares equal to an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// QVERIFY here returns only from this helper, not from the test that calls it.
void writeAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The permissions a read-only file is given; the user bits are masked off before they are
// compared.
constexpr QFileDevice::Permissions ReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

class TestListFile : public QObject {
    Q_OBJECT
private slots:
    // storeListFile writes the list and shows nothing on success. LoadListFile then gives back the
    // same entries with their checked states.
    void storedListReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("关闭程序.txt");
        const Entries entries{{"C:\\a.exe", true}, {"notepad.exe", false}};
        test::ScriptedUi ui;
        QCOMPARE(storeListFile(path, entries, ui), ListFileStore::Stored);
        // Checked entries start with 1 and the others with 0, and every line ends with CR LF, the
        // last one too.
        QCOMPARE(readAll(path), QByteArray("1C:\\a.exe\r\n0notepad.exe\r\n"));
        QVERIFY(ui.shown.isEmpty());

        Entries back;
        QCOMPARE(LoadListFile(path, back), ListFileRead::Read);
        QCOMPARE(back, entries);
    }

    // Each row pairs entries with the exact bytes formatListFile makes for them.
    void format_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QByteArray>("bytes");
        // An empty list is written as a single CR LF, and reading that line gives an empty list
        // again.
        QTest::newRow("empty list is one empty line") << Entries{} << QByteArray("\r\n");
        QTest::newRow("GBK") << Entries{{"关机", true}} << QByteArray("1\xB9\xD8\xBB\xFA\r\n");
        // Spaces around the text are trimmed on writing, but a tab is kept.
        QTest::newRow("blanks trimmed, tabs kept")
            << Entries{{"  x y  ", false}, {"\tz", true}} << QByteArray("0x y\r\n1\tz\r\n");
    }

    void format()
    {
        QFETCH(Entries, entries);
        QFETCH(QByteArray, bytes);
        QCOMPARE(formatListFile(entries), bytes);
    }

    // Each row pairs file content with the entries that LoadListFile appends for it.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Entries>("entries");
        // Blanks between the flag and the text are dropped from the text.
        QTest::newRow("flag, blank, text") << QByteArray("1 x\r\n") << Entries{{"x", true}};
        // A line is kept only if it still has at least three characters once the blanks around it
        // are trimmed. "12" and "1" are too short, while "1 x" above has exactly three.
        QTest::newRow("short and empty lines skipped")
            << QByteArray("12\r\n\r\n1\r\n   \r\n0ab\r\n") << Entries{{"ab", false}};
        QTest::newRow("blanks around the line count before the length")
            << QByteArray("  1ab  \r\n   1a   \r\n") << Entries{{"ab", true}};
        QTest::newRow("any digit but 0 checks")
            << QByteArray("7xy\r\n0xy\r\n9z z\r\n") << Entries{{"xy", true}, {"xy", false}, {"z z", true}};
        // The first character is always taken as the flag, even when it is not a digit: "abc"
        // gives "bc" and "-1x" gives "1x", both unchecked.
        QTest::newRow("a non-digit flag leaves it unchecked")
            << QByteArray("abc\r\n-1x\r\n") << Entries{{"bc", false}, {"1x", false}};
        // LF, CR and CR LF all end a line, and the last line needs no line end.
        QTest::newRow("LF and CR line ends")
            << QByteArray("1ab\n0cd\r1ef") << Entries{{"ab", true}, {"cd", false}, {"ef", true}};
        QTest::newRow("GBK text") << QByteArray("1\xB9\xD8\xBB\xFA\r\n") << Entries{{"关机", true}};
        QTest::newRow("one empty line is an empty list") << QByteArray("\r\n") << Entries{};
        QTest::newRow("euro sign of code page 936") << QByteArray("1\x80"
                                                                  "5\r\n")
                                                    << Entries{{"€5", true}};
        QTest::newRow("GB18030 four-byte text") << QByteArray("1Ma\x81\x30\x8A\x39"
                                                              "ana\r\n")
                                                << Entries{{"Mañana", true}};
        // Bytes that form valid UTF-8 are read as UTF-8 rather than as GBK.
        QTest::newRow("UTF-8 from an editor here") << QByteArray("1Ma\xC3\xB1"
                                                                 "ana\n0\xE5\x85\xB3\xE6\x9C\xBA\n")
                                                   << Entries{{"Mañana", true}, {"关机", false}};
        // A byte-order mark in front is dropped and is not taken as the flag of the first line.
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                                    "1\xC3\xA7"
                                                                    "a\n")
                                                      << Entries{{"ça", true}};
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(Entries, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        writeAll(path, content);
        // The list already holds one entry, to show that LoadListFile appends to what it is given.
        Entries read{{"kept", false}};
        QCOMPARE(LoadListFile(path, read), ListFileRead::Read);
        QCOMPARE(read, (Entries{{"kept", false}} + entries)); // appended, nothing cleared
    }

    // Characters that GBK lacks used to turn into "?" and then named another program.
    void charactersGbkLacksSurvive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("关闭程序.txt");
        Entries entries;
        // Each text gets an "x" so that it is at least two characters long and reading does not
        // skip it. The texts include characters from outside the basic plane.
        for (const char* text : {"Mañana", "ç", "ß", "•", "™", "한국어", "😀", "€"})
            entries << ListEntry{QString::fromUtf8(text) + QStringLiteral("x"), true};
        QVERIFY(writeListFile(path, entries));
        // If a '?' turns up, the file's bytes are printed in hex.
        QVERIFY2(!readAll(path).contains('?'), readAll(path).toHex(' ').constData());
        Entries back;
        QCOMPARE(LoadListFile(path, back), ListFileRead::Read);
        QCOMPARE(back, entries);
    }

    // parseListFile reports through its flag that every byte decoded, and formatting the entries
    // gives back exactly the same bytes, so storing such a file again leaves it unchanged.
    void windowsFileWritesBackUnchanged()
    {
        const QByteArray windows = "1C:\\Program Files\\" + QByteArray("\xB9\xD8\xBB\xFA") +
                                   ".exe\r\n0\x80"
                                   "\xB8\xF1\r\n";
        bool decoded = false;
        const Entries entries = parseListFile(windows, &decoded);
        QVERIFY(decoded);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(formatListFile(entries), windows);
    }

    // A byte that decodes to nothing becomes U+FFFD. The entry is still read, the result is
    // Undecodable, and the message from listReadText names the file.
    void undecodableBytesAreMarked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        writeAll(path, "1a\xFF"
                       "b\r\n");
        Entries read;
        QCOMPARE(LoadListFile(path, read), ListFileRead::Undecodable);
        QCOMPARE(read, (Entries{{"a\uFFFDb", true}}));
        QVERIFY(listReadText(path, ListFileRead::Undecodable).contains(path));
    }

    // Each row gives the kind of file placed at the path and the refusal LoadListFile must report.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<ListFileRead>("expected");
        QTest::newRow("pipe") << "pipe" << ListFileRead::NotRegular;
        QTest::newRow("device") << "device" << ListFileRead::NotRegular;
        QTest::newRow("over 10 MB") << "large" << ListFileRead::TooLarge;
        QTest::newRow("over 100000 lines") << "lines" << ListFileRead::TooLarge;
        QTest::newRow("endless /proc file") << "pagemap" << ListFileRead::TooLarge;
        QTest::newRow("binary") << "binary" << ListFileRead::NotText;
    }

    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(ListFileRead, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        if (kind == "pipe") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "device") {
            // The links are followed. /dev/zero is refused as not regular, while
            // /proc/self/pagemap is refused as too large.
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "pagemap") {
            QVERIFY(QFile::link("/proc/self/pagemap", path));
        } else if (kind == "large") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(MaxTextFileBytes + 1)); // sparse: no need to write it
        } else if (kind == "lines") {
            // MaxListFileLines empty lines plus one more line is one line over the limit.
            writeAll(path, QByteArray("\n").repeated(MaxListFileLines) + "1abc\n");
        } else {
            // Starts with a valid line and then holds a NUL and control bytes. The explicit length
            // 16 keeps the NULs, where a C string would end.
            writeAll(path, QByteArray("1abc\r\n\x7F"
                                      "ELF\x02\x01\x01\0\0\0",
                                      16));
        }
        Entries read;
        QCOMPARE(LoadListFile(path, read), expected);
        // A refused file gives no entries at all, not even its readable first line.
        // listFileRefused is true for each refusal, and the message names the path.
        QVERIFY(read.isEmpty());
        QVERIFY(listFileRefused(expected));
        QVERIFY(listReadText(path, expected).contains(path));
    }

    // One entry with CR LF inside makes the whole write fail: no file is made, not even for the
    // good entry, and the error text contains "换行".
    void entryWithALineBreakIsNeverWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        QString error;
        QVERIFY(!writeListFile(path, {{"gedit", true}, {"x\r\n1evil", true}}, &error));
        QVERIFY(error.contains(QStringLiteral("换行")));
        QVERIFY(!QFile::exists(path));
    }

    // Storing waits for another instance that holds the list's lock.
    void storeTakesTheLock()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        // The lock is taken on the separate file that FileLock::lockPathFor names, not on the list
        // file itself.
        const int held =
            ::open(QFile::encodeName(FileLock::lockPathFor(path)).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(held >= 0);
        QVERIFY(::flock(held, LOCK_EX) == 0);
        const pid_t child = test::startForked([&] {
            ::close(held); // the lock belongs to the open file, which the child shares
            test::ScriptedUi ui;
            return storeListFile(path, {{"a", true}}, ui) == ListFileStore::Stored ? 0 : 1;
        });
        // After 300 ms the list must still not exist, which shows the child is waiting for the
        // lock. Closing the parent's descriptor then lets the child finish.
        QTest::qWait(300);
        const bool writtenWhileLocked = QFile::exists(path);
        ::close(held);
        // waitForked gives the child's return value, which is 0 when the list was stored.
        QCOMPARE(test::waitForked(child), 0);
        QVERIFY(!writtenWhileLocked);
        QCOMPARE(readAll(path), QByteArray("1a\r\n"));
    }

    // A folder at the list's path counts as Missing, the same as a path where nothing exists.
    void missingFileOrFolderGivesNothing()
    {
        QTemporaryDir dir;
        Entries entries;
        QCOMPARE(LoadListFile(dir.filePath("none.txt"), entries), ListFileRead::Missing);
        QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
        QCOMPARE(LoadListFile(dir.filePath("folder.txt"), entries), ListFileRead::Missing);
        QVERIFY(entries.isEmpty());
    }

    void readOnlyFileAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes rewrites it") << true;
        QTest::newRow("No keeps it") << false;
    }

    // The question shown is the read-only text followed by the path. Yes rewrites the file, and No
    // keeps the old content with the result Declined.
    void readOnlyFileAsksFirst()
    {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const QString path = dir.filePath("打开文件.txt");
        writeAll(path, "1/old\r\n");
        QVERIFY(QFile::setPermissions(path, ReadOnly));
        test::ScriptedUi ui;
        ui.answers = {yes};

        const ListFileStore result = storeListFile(path, {{"/new", false}}, ui);
        QCOMPARE(ui.shown, QStringList{LoadResText(Text::ListFileReadOnlyQuestion) + path});
        QCOMPARE(result, yes ? ListFileStore::Stored : ListFileStore::Declined);
        QCOMPARE(readAll(path), yes ? QByteArray("0/new\r\n") : QByteArray("1/old\r\n"));
        // The bits themselves: as root, asking whether the file may be written says yes.
        QCOMPARE(QFile::permissions(path) &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 ReadOnly);
    }

    // A folder at the path makes storing fail with an error text, and the folder is left in place.
    void aFolderInTheWayIsReported()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath("blocked.txt");
        QVERIFY(QDir().mkdir(blocked));
        test::ScriptedUi ui;
        QString error;
        QCOMPARE(storeListFile(blocked, {{"/new", true}}, ui, &error), ListFileStore::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(blocked).isDir());
    }
};

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
