#include "core/Gbk.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "lists/ListContext.h"
#include "support/ScriptedUi.h"
#include "timing/ScheduleEditor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    SettingsFile settings{folder + QStringLiteral("tavrin.ini")};
    ListContext lists{folder, {}, false, false};
    test::ScriptedUi ui;
    QDateTime now{QDate(2026, 1, 5), QTime(8, 29, 30)};

    std::unique_ptr<ScheduleEditor> open()
    {
        auto e = std::make_unique<ScheduleEditor>(settings, lists, ui, now);
        int next = 7;
        e->random = [next]() mutable { return next++; };
        // The list window of an entry: it saves the items it was given plus one.
        e->openListWindow = [this](int) {
            lists.EntryList = {QStringLiteral("1记事本"), QStringLiteral("0画图")};
            lists.EntryListSaved = true;
        };
        return e;
    }
};

} // namespace

class TestScheduleEditor : public QObject {
    Q_OBJECT
private slots:
    void defaultCodeAndStoredCode()
    {
        Fixture f;
        {
            auto e = f.open();
            QCOMPARE(e->taskCode(), QStringLiteral("----000509303100"));
            QCOMPARE(e->yearText(), QStringLiteral("每年"));
            QVERIFY(!e->isSetUpEnabled());
            e->setYearText("2030");
            e->setCombo(6, ClosePrograms);
            QVERIFY(e->isSetUpEnabled());
            e->store();
        }
        auto e = f.open();
        QCOMPARE(e->taskCode(), QStringLiteral("2030000509303105"));
        QCOMPARE(e->yearText(), QStringLiteral("2030"));
    }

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
        QCOMPARE(f.ui.shown, message ? QStringList{LoadResText(141)} : QStringList{});
        QCOMPARE(e->taskCode().left(4), year == "每年" ? QStringLiteral("----") : year);
    }

    void entryTextIsColumnAligned()
    {
        Fixture f;
        auto e = f.open();
        e->setCombo(1, 0);
        e->setCombo(2, 0);
        e->setCombo(3, 9);
        e->setCombo(4, 31);
        e->setCombo(5, 1);
        e->setCombo(6, ShutDown);
        QCOMPARE(e->taskCode(), QStringLiteral("----000009310100"));
        QCOMPARE(
            e->entryText(),
            QStringLiteral(
                "每年   · 每月 · 每天   · 8点    · 30分 · 0秒  · 关机       · 任务代码：----000009310100"));
        e->setYearText("2026");
        e->setCombo(1, 12);
        e->setCombo(2, 38);
        e->setCombo(3, 0);
        e->setCombo(6, MonitorOff);
        QCOMPARE(
            e->entryText(),
            QStringLiteral(
                "2026年 · 12月 · 星期日 · 每小时 · 30分 · 0秒  · 关闭显示器 · 任务代码：2026123800310109"));
    }

    void entriesKeepTheirListsThroughStoreRestartExportAndImport()
    {
        Fixture f;
        QTemporaryDir outside;
        const QString exported = outside.filePath("备份.txt");
        {
            auto e = f.open();
            e->setCombo(6, ClosePrograms);
            e->add(); // before 设置: no list
            QCOMPARE(e->entries.last().number, 0);
            e->setUp();
            QVERIFY(!f.lists.EntryListMode && !f.lists.EntryListSaved);
            e->add();
            QCOMPARE(e->entries.last().number, 7);
            e->setCombo(3, 3); // the working list follows the code
            e->add();
            QCOMPARE(e->entries.last().number, 8);
            QCOMPARE(e->entries.last().code(), e->taskCode());
            e->store();
            e->exportTo(exported);
        }
        const ScheduleFolders folders{f.folder};
        QVERIFY(!QFileInfo::exists(folders.workingFolder())); // gone with the window
        QCOMPARE(LoadScheduleFile(folders.scheduleFile()).size(), 3);
        const QStringList stored = QDir(folders.scheduleFolder()).entryList({"*.txt"}, QDir::Files);
        QCOMPARE(stored.size(), 2);
        QStringList list;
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
        QCOMPARE(LoadScheduleFile(folders.scheduleFile()).at(2).number, 8);
    }

    void replaceGivesTheEntryTheWorkingList()
    {
        Fixture f;
        auto e = f.open();
        e->setCombo(6, OpenFiles);
        e->add();
        e->currentEntry = 0;
        e->setUp();
        e->replace();
        QCOMPARE(e->entries[0].number, 0);
        QVERIFY(QFileInfo::exists(e->folders().workingFolder() + EntryFileName(e->taskCode(), 0) + ".txt"));
    }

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
        QVERIFY(f.ui.shown.first().startsWith(LoadResText(113)));
        QCOMPARE(LoadScheduleFile(folders.scheduleFile()).size(), 1);
        f.ui.answers = {true};
        e->store();
        QCOMPARE(LoadScheduleFile(folders.scheduleFile()).size(), 0);
        QVERIFY(!(QFileInfo(folders.scheduleFile()).permissions() & QFile::WriteOwner));
    }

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

    void scheduleFolderThatIsAFile()
    {
        Fixture f;
        QFile blocker(f.folder + ScheduleFolders::name());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto e = f.open();
        e->setCombo(6, Lock);
        e->add();
        e->store();
        QCOMPARE(LoadScheduleFile(ScheduleFolders{f.folder}.scheduleFile()).size(), 1);
        QVERIFY(f.ui.shown.last().contains(ScheduleFolders::name()));
    }

    void exportOfAnEmptyList()
    {
        Fixture f;
        auto e = f.open();
        e->exportTo(f.folder + "x.txt");
        QCOMPARE(f.ui.shown, QStringList{LoadResText(121)});
        QVERIFY(!QFileInfo::exists(f.folder + "x.txt"));
    }

    void doubleClickLoadsTheCode()
    {
        Fixture f;
        auto e = f.open();
        e->entries = {{QStringLiteral("x任务代码：2150123800310109"), true, 0},
                      {QStringLiteral("x任务代码：2050023200310104"), true, 0}};
        e->setYearText("2031");
        e->loadEntry(0);
        QCOMPARE(e->yearText(), QStringLiteral("2031")); // 2150 is not in the list
        QCOMPARE(e->combo(2), 38);
        e->loadEntry(1);
        QCOMPARE(e->taskCode(), QStringLiteral("2050023200310104"));
        QVERIFY(e->isSetUpEnabled());
    }
};

QTEST_GUILESS_MAIN(TestScheduleEditor)
#include "tst_scheduleeditor.moc"
