#include "core/StringTable.h"
#include "lists/ListFile.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

using Entries = QList<ListEntry>;
Q_DECLARE_METATYPE(Entries)

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

constexpr QFileDevice::Permissions ReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

class TestListFile : public QObject {
    Q_OBJECT
private slots:
    void storedListReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("关闭程序.txt");
        const Entries entries{{"C:\\a.exe", true}, {"notepad.exe", false}};
        test::ScriptedUi ui;
        QCOMPARE(StoreListFile(path, entries, ui), ListFileStore::Stored);
        QCOMPARE(readAll(path), QByteArray("1C:\\a.exe\r\n0notepad.exe\r\n"));
        QVERIFY(ui.shown.isEmpty());

        Entries back;
        QCOMPARE(LoadListFile(path, back), ListFileRead::Read);
        QCOMPARE(back, entries);
    }

    void format_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty list is one empty line") << Entries{} << QByteArray("\r\n");
        QTest::newRow("GBK") << Entries{{"关机", true}} << QByteArray("1\xB9\xD8\xBB\xFA\r\n");
        QTest::newRow("blanks trimmed, tabs kept") << Entries{{"  x y  ", false}, {"\tz", true}}
                                                   << QByteArray("0x y\r\n1\tz\r\n");
    }

    void format()
    {
        QFETCH(Entries, entries);
        QFETCH(QByteArray, bytes);
        QCOMPARE(FormatListFile(entries), bytes);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Entries>("entries");
        QTest::newRow("flag, blank, text") << QByteArray("1 x\r\n") << Entries{{"x", true}};
        QTest::newRow("short and empty lines skipped")
            << QByteArray("12\r\n\r\n1\r\n   \r\n0ab\r\n") << Entries{{"ab", false}};
        QTest::newRow("blanks around the line count before the length")
            << QByteArray("  1ab  \r\n   1a   \r\n") << Entries{{"ab", true}};
        QTest::newRow("any digit but 0 checks") << QByteArray("7xy\r\n0xy\r\n9z z\r\n")
                                                << Entries{{"xy", true}, {"xy", false}, {"z z", true}};
        QTest::newRow("a non-digit flag leaves it unchecked")
            << QByteArray("abc\r\n-1x\r\n") << Entries{{"bc", false}, {"1x", false}};
        QTest::newRow("LF and CR line ends") << QByteArray("1ab\n0cd\r1ef") << Entries{{"ab", true}, {"cd", false}, {"ef", true}};
        QTest::newRow("GBK text") << QByteArray("1\xB9\xD8\xBB\xFA\r\n") << Entries{{"关机", true}};
        QTest::newRow("one empty line is an empty list") << QByteArray("\r\n") << Entries{};
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(Entries, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        writeAll(path, content);
        Entries read{{"kept", false}};
        QCOMPARE(LoadListFile(path, read), ListFileRead::Read);
        QCOMPARE(read, (Entries{{"kept", false}} + entries)); // appended, nothing cleared
    }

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

    void readOnlyFileAsksFirst()
    {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const QString path = dir.filePath("打开文件.txt");
        writeAll(path, "1/old\r\n");
        QVERIFY(QFile::setPermissions(path, ReadOnly));
        test::ScriptedUi ui;
        ui.answers = {yes};

        const ListFileStore result = StoreListFile(path, {{"/new", false}}, ui);
        QCOMPARE(ui.shown, QStringList{LoadResText(113) + path});
        QCOMPARE(result, yes ? ListFileStore::Stored : ListFileStore::Declined);
        QCOMPARE(readAll(path), yes ? QByteArray("0/new\r\n") : QByteArray("1/old\r\n"));
        // The bits themselves: as root, asking whether the file may be written says yes.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 ReadOnly);
    }

    void aFolderInTheWayIsReported()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath("blocked.txt");
        QVERIFY(QDir().mkdir(blocked));
        test::ScriptedUi ui;
        QString error;
        QCOMPARE(StoreListFile(blocked, {{"/new", true}}, ui, &error), ListFileStore::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(blocked).isDir());
    }
};

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
