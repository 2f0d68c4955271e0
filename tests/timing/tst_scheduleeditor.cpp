/*
 * Tests ScheduleEditor. It covers the task code and entry text built from the combos and the year
 * box, and how per-entry list files follow entries through store, export and import. It also
 * covers file-system edge cases, a store killed at each step, and two stores at once. Fixture
 * opens editors on a temporary folder with numbers counted up from 7 and a list window that hands
 * back a set list. stored, isWhole and leftovers inspect the disk afterwards, and storeOldState
 * and makeNewState build the two states that the interrupted store is judged against.
 */
#include "core/Gbk.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "lists/ListContext.h"
#include "support/Forked.h"
#include "support/ScriptedUi.h"
#include "timing/ScheduleEditor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace tavrin;

namespace {

// Members are built in declaration order: the folder path needs dir, and made creates the folder
// before settings and lists are built on it.
struct Fixture {
    QTemporaryDir dir;
    // Deep enough that a name with "../../../" stays inside the temporary folder.
    QString folder = dir.path() + QStringLiteral("/home/.config/tavrin/");
    bool made = QDir().mkpath(folder);
    SettingsFile settings{folder + QStringLiteral("tavrin.ini")};
    ListContext lists{folder, {}, false, false};
    test::ScriptedUi ui;
    QDateTime now{QDate(2026, 1, 5), QTime(8, 29, 30)};

    // Each editor gets its own counter, so the first list number is 7 and the next is 8.
    // openListWindow does not open a window; it sets EntryList to nextList and marks it saved.
    std::unique_ptr<ScheduleEditor> open()
    {
        auto e = std::make_unique<ScheduleEditor>(settings, lists, ui, now);
        int next = 7;
        // The mutable lambda keeps its own copy of next and increments it on every call.
        e->random = [next]() mutable { return next++; };
        // The list window of an entry: it saves the items it was given plus one.
        e->openListWindow = [this](int) {
            lists.EntryList = nextList;
            lists.EntryListSaved = true;
        };
        return e;
    }

    /// An entry of 关闭程序 at \a hour with the list \a list.
    static void addWithList(ScheduleEditor& e, Fixture& f, int hour, const QStringList& list)
    {
        e.setCombo(ScheduleEditor::CboTask, ClosePrograms);
        e.setCombo(ScheduleEditor::CboHour, hour);
        f.nextList = list;
        e.setUp();
        e.add();
    }

    QStringList nextList{QStringLiteral("1记事本"), QStringLiteral("0画图")};
};

/// What is stored: the schedule file and every per-entry file, by name.
struct Stored {
    // The raw bytes of the schedule file and each list. Keying the lists by name in a std::map
    // makes == independent of the order of the directory listing.
    QByteArray scheduleFile;
    std::map<QString, QByteArray> lists;
    friend bool operator==(const Stored&, const Stored&) = default;
};

// A file that cannot be opened leaves an empty byte array, and only .txt files directly in the
// schedule folder are read.
Stored stored(const QString& programFolder)
{
    const ScheduleFolders folders{programFolder};
    Stored s;
    QFile file(folders.scheduleFile());
    if (file.open(QIODevice::ReadOnly))
        s.scheduleFile = file.readAll();
    for (const QFileInfo& f : QDir(folders.scheduleFolder()).entryInfoList({"*.txt"}, QDir::Files)) {
        QFile list(f.absoluteFilePath());
        if (list.open(QIODevice::ReadOnly))
            s.lists[f.fileName()] = list.readAll();
    }
    return s;
}

/// Every entry of the schedule file with a number has its list, and no other list is there.
bool isWhole(const QString& programFolder)
{
    // Builds the list file name for each loaded entry from its code and number, then compares the
    // sorted names with the schedule folder's .txt files, sorted by name.
    const ScheduleFolders folders{programFolder};
    QStringList expected;
    for (const ScheduleEntry& e : loadScheduleFile(folders.scheduleFile()))
        expected << entryFileName(e.code(), e.number) + QStringLiteral(".txt");
    expected.sort();
    return QDir(folders.scheduleFolder()).entryList({"*.txt"}, QDir::Files, QDir::Name) == expected;
}

/// Names beside and in the schedule folder that only a store cut short leaves.
QStringList leftovers(const QString& programFolder)
{
    // Counts names that contain .new- or .old-, or .txt. without ending in .lock, plus a .journal
    // file under the schedule folder's path.
    QStringList found;
    for (const QString& name :
         QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.contains(QStringLiteral(".new-")) || name.contains(QStringLiteral(".old-")) ||
            (name.contains(QStringLiteral(".txt.")) && !name.endsWith(QStringLiteral(".lock"))))
            found << name;
    }
    if (QFileInfo::exists(ScheduleFolders{programFolder}.scheduleFolder() + QStringLiteral(".journal")))
        found << QStringLiteral(".journal");
    return found;
}

/// The old state: two entries with lists. The new one drops the first, gives the second
/// another list and adds a third.
void storeOldState(Fixture& f)
{
    // Two 关闭程序 entries, at hour combos 4 and 5, each stored with a one-item list under numbers 7
    // and 8.
    auto e = f.open();
    Fixture::addWithList(*e, f, 4, {QStringLiteral("1旧的")});
    Fixture::addWithList(*e, f, 5, {QStringLiteral("1旧的第二个")});
    e->store();
}

void makeNewState(Fixture& f, ScheduleEditor& e)
{
    // Drops the first entry and loads the former second into the combos, then replace gives it the
    // new working list. A third entry with its own list is added at hour combo 6.
    e.entries.removeFirst();
    e.currentEntry = 0;
    e.loadEntry(0);
    f.nextList = {QStringLiteral("1新的")};
    e.setUp();
    e.replace();
    Fixture::addWithList(e, f, 6, {QStringLiteral("1新的第三个")});
}

} // namespace

class TestScheduleEditor : public QObject {
    Q_OBJECT
private slots:
    // The default code follows now: the year is "----" for 每年 and the last two digits are the
    // task, 00 for 关机 and 05 for 关闭程序. A stored year and task come back when the next editor
    // opens.
    void defaultCodeAndStoredCode()
    {
        Fixture f;
        {
            auto e = f.open();
            QCOMPARE(e->taskCode(), QStringLiteral("----000509303100"));
            QCOMPARE(e->yearText(), QStringLiteral("每年"));
            QVERIFY(!e->isSetUpEnabled());
            e->setYearText("2030");
            e->setCombo(ScheduleEditor::CboTask, ClosePrograms);
            QVERIFY(e->isSetUpEnabled());
            e->store();
        }
        auto e = f.open();
        QCOMPARE(e->taskCode(), QStringLiteral("2030000509303105"));
        QCOMPARE(e->yearText(), QStringLiteral("2030"));
    }

    // Letters, more than four digits and zero show the message and fall back to 每年; a blank entry
    // falls back without a message.
    void yearBoxChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("message");
        QTest::newRow("letters") << "abc"
                                 << "每年" << true;
        QTest::newRow("five digits") << "20261"
                                     << "每年" << true;
        QTest::newRow("zero") << "0"
                              << "每年" << true;
        QTest::newRow("blank") << "  "
                               << "每年" << false;
        QTest::newRow("a year") << "2027"
                                << "2027" << false;
    }
    void yearBoxChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, year);
        QFETCH(bool, message);
        Fixture f;
        auto e = f.open();
        e->setYearText(typed);
        QCOMPARE(e->yearText(), year);
        QCOMPARE(f.ui.shown,
                 message ? QStringList{LoadResText(Text::EnterWholeNumberTo9999)} : QStringList{});
        // The year makes the first four characters of the code, and 每年 makes "----".
        QCOMPARE(e->taskCode().left(4), year == "每年" ? QStringLiteral("----") : year);
    }

    // Each combo index is two digits of the code: year ----, month 00, day 00, hour 09, minute 31,
    // second 01, task 00. Index 0 means every, and hour, minute and second indexes sit one above
    // their value, so 9 is 8点, 31 is 30分 and 1 is 0秒. Day 38 is 星期日.
    void entryTextIsColumnAligned()
    {
        Fixture f;
        auto e = f.open();
        e->setCombo(ScheduleEditor::CboMonth, 0);
        e->setCombo(ScheduleEditor::CboDay, 0);
        e->setCombo(ScheduleEditor::CboHour, 9);
        e->setCombo(ScheduleEditor::CboMinute, 31);
        e->setCombo(ScheduleEditor::CboSecond, 1);
        e->setCombo(ScheduleEditor::CboTask, ShutDown);
        QCOMPARE(e->taskCode(), QStringLiteral("----000009310100"));
        QCOMPARE(
            e->entryText(),
            QStringLiteral(
                "每年   · 每月 · 每天   · 8点    · 30分 · 0秒  · 关机       · 任务代码：----000009310100"));
        e->setYearText("2026");
        e->setCombo(ScheduleEditor::CboMonth, 12);
        e->setCombo(ScheduleEditor::CboDay, 38);
        e->setCombo(ScheduleEditor::CboHour, 0);
        e->setCombo(ScheduleEditor::CboTask, MonitorOff);
        QCOMPARE(
            e->entryText(),
            QStringLiteral(
                "2026年 · 12月 · 星期日 · 每小时 · 30分 · 0秒  · 关闭显示器 · 任务代码：2026123800310109"));
    }

    // An entry added before 设置 has number 0 and no list. The entries added after it get 7 and 8,
    // even when the hour changes, because the working list follows the code. The lists survive
    // store, a fresh editor, clearing, export and import with the same file names.
    void entriesKeepTheirListsThroughStoreRestartExportAndImport()
    {
        Fixture f;
        QTemporaryDir outside;
        const QString exported = outside.filePath("备份.txt");
        {
            auto e = f.open();
            e->setCombo(ScheduleEditor::CboTask, ClosePrograms);
            e->add(); // before 设置: no list
            QCOMPARE(e->entries.last().number, 0);
            e->setUp();
            QVERIFY(!f.lists.EntryListMode && !f.lists.EntryListSaved);
            e->add();
            QCOMPARE(e->entries.last().number, 7);
            e->setCombo(ScheduleEditor::CboHour, 3); // the working list follows the code
            e->add();
            QCOMPARE(e->entries.last().number, 8);
            QCOMPARE(e->entries.last().code(), e->taskCode());
            e->store();
            e->exportTo(exported);
        }
        const ScheduleFolders folders{f.folder};
        QVERIFY(!QFileInfo::exists(folders.workingFolder())); // gone with the window
        QCOMPARE(loadScheduleFile(folders.scheduleFile()).size(), 3);
        const QStringList stored = QDir(folders.scheduleFolder()).entryList({"*.txt"}, QDir::Files);
        QCOMPARE(stored.size(), 2);
        QStringList list;
        // A list is found by the code, a dash and the five-digit number.
        LoadEntryList(list, QStringLiteral("----000509303105-00007"), folders);
        QCOMPARE(list, (QStringList{"1记事本", "0画图"}));

        {
            auto e = f.open(); // a restart of the program
            QCOMPARE(e->entries.size(), 3);
            e->entries.clear();
            e->store();
        }
        QVERIFY(QDir(folders.scheduleFolder()).entryList({"*.txt"}, QDir::Files).isEmpty());
        {
            auto e = f.open();
            e->importFrom(exported);
            QCOMPARE(e->entries.size(), 3);
            e->store();
        }
        QCOMPARE(QDir(folders.scheduleFolder()).entryList({"*.txt"}, QDir::Files), stored);
        // The imported third entry keeps its number 8.
        QCOMPARE(loadScheduleFile(folders.scheduleFile()).at(2).number, 8);
    }

    // Replacing keeps number 0, and the working folder still gets a file named for the code with
    // number 0.
    void replaceGivesTheEntryTheWorkingList()
    {
        Fixture f;
        auto e = f.open();
        e->setCombo(ScheduleEditor::CboTask, OpenFiles);
        e->add();
        e->currentEntry = 0;
        e->setUp();
        e->replace();
        QCOMPARE(e->entries[0].number, 0);
        QVERIFY(QFileInfo::exists(e->folders().workingFolder() + entryFileName(e->taskCode(), 0) + ".txt"));
    }

    // A read-only schedule file is overwritten only after a yes. A no leaves the old single entry
    // in place, and a yes writes the empty schedule but keeps the file read-only.
    void readOnlyScheduleFileAsksFirst()
    {
        Fixture f;
        const ScheduleFolders folders{f.folder};
        QFile file(folders.scheduleFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("100000old任务代码：----000009310100\r\n");
        file.close();
        QFile::setPermissions(folders.scheduleFile(), QFile::ReadOwner);
        auto e = f.open();
        e->entries.clear();
        f.ui.answers = {false};
        e->store();
        QVERIFY(f.ui.shown.first().startsWith(LoadResText(Text::ListFileReadOnlyQuestion)));
        QCOMPARE(loadScheduleFile(folders.scheduleFile()).size(), 1);
        f.ui.answers = {true};
        e->store();
        QCOMPARE(loadScheduleFile(folders.scheduleFile()).size(), 0);
        QVERIFY(!(QFileInfo(folders.scheduleFile()).permissions() & QFile::WriteOwner));
    }

    // Opening an editor removes a file left in the working folder. A second editor gets its own
    // working folder, and closing it does not remove the schedule folder.
    void workingFoldersOfACrashAndOfAnotherInstance()
    {
        Fixture f;
        const ScheduleFolders folders{f.folder};
        QDir().mkpath(folders.workingFolder());
        QFile stale(folders.workingFolder() + "----000000000005.txt");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        auto first = f.open();
        QVERIFY(!stale.exists()); // a crash's leftover is gone
        auto second = f.open();
        QVERIFY(first->folders().workingFolder() != second->folders().workingFolder());
        second.reset();
        QVERIFY(QFileInfo::exists(first->folders().scheduleFolder()));
    }

    // A file standing where the schedule folder goes does not stop the schedule file being
    // written, and the message names the folder.
    void scheduleFolderThatIsAFile()
    {
        Fixture f;
        QFile blocker(f.folder + ScheduleFolders::name());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto e = f.open();
        e->setCombo(ScheduleEditor::CboTask, Lock);
        e->add();
        e->store();
        QCOMPARE(loadScheduleFile(ScheduleFolders{f.folder}.scheduleFile()).size(), 1);
        QVERIFY(f.ui.shown.last().contains(ScheduleFolders::name()));
    }

    // Exporting nothing shows NothingToExport and creates no file.
    void exportOfAnEmptyList()
    {
        Fixture f;
        auto e = f.open();
        e->exportTo(f.folder + "x.txt");
        QCOMPARE(f.ui.shown, QStringList{LoadResText(Text::NothingToExport)});
        QVERIFY(!QFileInfo::exists(f.folder + "x.txt"));
    }

    // Steps up to Staged leave the old state, and from Swapped on the new state is the one that
    // stands.
    void storeCutShortAtEveryStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("decided");
        QTest::newRow("settings written") << int(StoreStep::Settings) << false;
        QTest::newRow("locked") << int(StoreStep::Locked) << false;
        QTest::newRow("new folder staged") << int(StoreStep::Staged) << false;
        QTest::newRow("folders swapped") << int(StoreStep::Swapped) << true;
        QTest::newRow("working folders moved") << int(StoreStep::Moved) << true;
        QTest::newRow("schedule file written") << int(StoreStep::ScheduleFile) << true;
        QTest::newRow("journal removed") << int(StoreStep::Journal) << true;
        QTest::newRow("old folder removed") << int(StoreStep::Done) << true;
    }
    // The reference fixture runs the whole store to get the before and after states. A second
    // fixture repeats the store in a child process that exits with 0 when storeStep reports the
    // chosen step, and if that step is never reached the child returns 1 and the test fails.
    void storeCutShortAtEveryStep()
    {
        // The program is killed after a step; the next opening finds the old or the new
        // schedule whole, and nothing of the cut store.
        QFETCH(int, step);
        QFETCH(bool, decided);
        Fixture reference;
        storeOldState(reference);
        const Stored before = stored(reference.folder);
        {
            auto e = reference.open();
            makeNewState(reference, *e);
            e->store();
        }
        const Stored after = stored(reference.folder);
        QCOMPARE(after.lists.size(), 2u);
        QVERIFY(before.lists != after.lists);

        Fixture f;
        storeOldState(f);
        QVERIFY(stored(f.folder) == before);
        auto e = f.open();
        makeNewState(f, *e);
        // storeStep is called with each step as store reaches it.
        e->storeStep = [step](StoreStep reached) {
            if (int(reached) == step)
                ::_exit(0);
        };
        QCOMPARE(test::runForked([&] {
                     e->store();
                     return 1;
                 }),
                 0);
        // Opening a new editor is what recovers from the cut store.
        auto next = f.open();
        QVERIFY(stored(f.folder) == (decided ? after : before));
        QVERIFY(isWhole(f.folder));
        QCOMPARE(leftovers(f.folder), QStringList());
    }

    void leftoversOfAnEarlierStoreAreRecovered()
    {
        // A store of an earlier version killed between its two renames: the schedule file is
        // new, the new folder and the old one lie aside, there is no schedule folder.
        Fixture f;
        storeOldState(f);
        const ScheduleFolders folders{f.folder};
        // chopped(1) drops the trailing slash, so the suffixes go onto the folder's own name.
        const QString folder = folders.scheduleFolder().chopped(1);
        QVERIFY(QDir().rename(folder, folder + ".old-4242"));
        QVERIFY(QDir().mkpath(folder + ".new-4242"));
        // The list of the second stored entry, number 8, the only list the new folder holds.
        const QString list = entryFileName(loadScheduleFile(folders.scheduleFile()).at(1).code(), 8) + ".txt";
        QVERIFY(QFile::copy(folder + ".old-4242/" + list, folder + ".new-4242/" + list));
        QFile temporary(folders.scheduleFile() + ".Ab12Cd");
        QVERIFY(temporary.open(QIODevice::WriteOnly));
        temporary.close();

        auto e = f.open();
        // Recovery makes the new folder the schedule folder, so only that list remains and no
        // aside folder or temporary file is left.
        QCOMPARE(QDir(folders.scheduleFolder()).entryList({"*.txt"}, QDir::Files), QStringList{list});
        QCOMPARE(leftovers(f.folder), QStringList());
        QStringList items;
        LoadEntryList(items, list.chopped(4), folders);
        QCOMPARE(items, QStringList{"1旧的第二个"});
    }

    void twoInstancesStoringAtOnceKeepOneWholeState()
    {
        Fixture f;
        int barrier[2];
        QCOMPARE(::pipe(barrier), 0);
        // Each child adds count entries with one-item lists, then blocks on the pipe, so both
        // children are ready before either stores. Exit code 2 means the read failed and 3 means a
        // message was shown.
        const auto instance = [&](const QString& item, int count) {
            return test::startForked([&f, &barrier, item, count] {
                auto e = f.open();
                for (int i = 0; i < count; ++i)
                    Fixture::addWithList(*e, f, 1 + i % 24, {item});
                char go = 0;
                if (::read(barrier[0], &go, 1) != 1)
                    return 2;
                e->store();
                return f.ui.shown.isEmpty() ? 0 : 3;
            });
        };
        const pid_t a = instance(QStringLiteral("1甲"), 60);
        const pid_t b = instance(QStringLiteral("1乙"), 70);
        // Two bytes release both children at once.
        QCOMPARE(::write(barrier[1], "gg", 2), 2);
        QCOMPARE(test::waitForked(a), 0);
        QCOMPARE(test::waitForked(b), 0);
        ::close(barrier[0]);
        ::close(barrier[1]);

        QVERIFY(isWhole(f.folder));
        const Stored s = stored(f.folder);
        const qsizetype entries = loadScheduleFile(ScheduleFolders{f.folder}.scheduleFile()).size();
        // The stored state belongs wholly to one instance: its entry count, and every list holding
        // only its item in GBK with CRLF.
        QVERIFY(entries == 60 || entries == 70);
        const QByteArray item = toGbk(entries == 60 ? QStringLiteral("1甲\r\n") : QStringLiteral("1乙\r\n"));
        for (const auto& [name, content] : s.lists)
            QCOMPARE(content, item);
        QCOMPARE(leftovers(f.folder), QStringList());
    }

    // If the working folder is removed under an open editor, store leaves the stored state exactly
    // as it was and shows ScheduleFolderRemoved.
    void removedWorkingFolderIsReadAgainAndTold()
    {
        Fixture f;
        storeOldState(f);
        const Stored before = stored(f.folder);
        auto e = f.open();
        QVERIFY(QDir(e->folders().workingFolder()).removeRecursively());
        e->store();
        QVERIFY(stored(f.folder) == before);
        QCOMPARE(f.ui.shown, QStringList{LoadResText(Text::ScheduleFolderRemoved)});
    }

    void codesOfAnotherFormNameNoFile()
    {
        // A shared schedule with a line whose "code" climbs out of the folder: the line stays
        // an entry, but no file outside the folder is linked, copied or removed through it.
        Fixture f;
        const QString root = f.dir.path();
        const ScheduleFolders folders{f.folder};
        const QString evil = QStringLiteral("evil-xx-00000.txt");
        QDir().mkpath(f.folder);
        QFile line(folders.scheduleFile());
        QVERIFY(line.open(QIODevice::WriteOnly));
        // A schedule line whose code is "../../../evil-xx" with number 0, which names
        // evil-xx-00000.txt three folders up.
        line.write("100000x ../../../evil-xx\r\n");
        line.close();
        const auto plant = [](const QString& path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("1秘密\r\n") > 0;
        };
        // Files are placed where that relative name would reach from the working folder and from
        // beside the file later imported.
        QVERIFY(plant(root + "/home/.config/" + evil)); // seen from the working folder
        QVERIFY(plant(root + "/in/a/" + evil));         // seen from beside the imported file

        auto e = f.open();
        QCOMPARE(e->entries.size(), 1);
        QCOMPARE(e->entries[0].code(), QStringLiteral("../../../evil-xx"));
        e->store();
        // Storing must not copy the placed file up next to the schedule folder.
        QVERIFY(!QFileInfo::exists(root + "/home/" + evil));
        QCOMPARE(loadScheduleFile(folders.scheduleFile()).size(), 1);

        e->exportTo(root + "/out/x/y/z/导出.txt");
        QVERIFY(!QFileInfo::exists(root + "/out/x/" + evil));

        QDir().mkpath(root + "/in/a/b/c");
        QVERIFY(QFile::copy(folders.scheduleFile(), root + "/in/a/b/c/导入.txt"));
        QFile::remove(root + "/home/.config/" + evil);
        e->importFrom(root + "/in/a/b/c/导入.txt");
        QCOMPARE(e->entries.size(), 2);
        QVERIFY(!QFileInfo::exists(root + "/home/.config/" + evil));

        QStringList items;
        LoadEntryList(items, QStringLiteral("../../../evil-xx-00000"), folders);
        // Loading the list through that code gives one empty item, not the placed file's line.
        QCOMPARE(items, QStringList{QString()});
    }

    // Year 2150 is not in the year list, so loading that entry keeps the typed 2031 while the
    // other fields, such as day 38, are loaded. The second entry's code loads whole, and its task
    // enables 设置.
    void doubleClickLoadsTheCode()
    {
        Fixture f;
        auto e = f.open();
        e->entries = {{QStringLiteral("x任务代码：2150123800310109"), true, 0},
                      {QStringLiteral("x任务代码：2050023200310104"), true, 0}};
        e->setYearText("2031");
        e->loadEntry(0);
        QCOMPARE(e->yearText(), QStringLiteral("2031")); // 2150 is not in the list
        QCOMPARE(e->combo(ScheduleEditor::CboDay), 38);
        e->loadEntry(1);
        QCOMPARE(e->taskCode(), QStringLiteral("2050023200310104"));
        QVERIFY(e->isSetUpEnabled());
    }
};

// The editor is tested without widgets, so no QApplication is created.
QTEST_GUILESS_MAIN(TestScheduleEditor)
#include "tst_scheduleeditor.moc"
