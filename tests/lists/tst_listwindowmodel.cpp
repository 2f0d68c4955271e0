/*
 * Tests ListWindowModel, the logic behind each list window, without any real window: dropped
 * files, the add, replace, delete, check, import and export buttons, loading from and storing to
 * either the list file or the entry list, and the start checks CheckOpenFiles and
 * CheckClosePrograms. Each test makes a ListFixture, whose folder serves as the program folder,
 * and hands its ListContext, options, ScriptedUi and ScriptedPicker to the model. Messages are
 * collected in f.ui.shown and dialog requests in f.picker.asked. The ListKind decides the list's
 * file name, which dropped files are accepted, and whether the list has an interval or an entry
 * mode.
 */
#include "ListFixture.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "lists/ListWindowModel.h"

#include <QTest>

#include <sys/stat.h>

using namespace tavrin;
using test::ListFixture;

using Entries = QList<ListEntry>;
// Lets Entries and ListKind serve as columns of the data-driven tests.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(tavrin::ListKind)

class TestListWindowModel : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the list kind, the paths dropped, the paths expected to be added (checked,
    // after the entry already there) and the messages expected.
    void drops_data()
    {
        QTest::addColumn<ListKind>("kind");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("shown");
        const QString sound = LoadResText(Text::DroppedFileNotSound);
        const QString picture = LoadResText(Text::DroppedFileNotPicture);
        // a.mp3 is added and b.txt is refused with one message; c.wav, after the refused file, is
        // not added.
        QTest::newRow("music stops at the first refused file")
            << ListKind::BackgroundMusic << QStringList{"/m/a.mp3", "/m/b.txt", "/m/c.wav"}
            << QStringList{"/m/a.mp3"} << QStringList{sound};
        QTest::newRow("music endings ignore case")
            << ListKind::BackgroundMusic << QStringList{"/m/x.MIDI", "/m/y.Mid", "/m/z.WaV"}
            << QStringList{"/m/x.MIDI", "/m/y.Mid", "/m/z.WaV"} << QStringList{};
        // .JPG passes whatever its case, .jpeg is refused, and nothing after the refused file is
        // added.
        QTest::newRow("pictures take .JPG, not .jpeg")
            << ListKind::LockPictures << QStringList{"/p/A.JPG", "/p/b.jpeg", "/p/c.gif"}
            << QStringList{"/p/A.JPG"} << QStringList{picture};
        QTest::newRow("open files take anything")
            << ListKind::OpenFiles << QStringList{"/d/a.txt", "/d/no-ending", "/d/b.jpeg"}
            << QStringList{"/d/a.txt", "/d/no-ending", "/d/b.jpeg"} << QStringList{};
        // The close-programs list takes no dropped files and shows no message for them.
        QTest::newRow("close programs take no drops")
            << ListKind::ClosePrograms << QStringList{"/d/a.exe"} << QStringList{} << QStringList{};
    }

    void drops()
    {
        QFETCH(ListKind, kind);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, added);
        QFETCH(QStringList, shown);
        ListFixture f;
        ListWindowModel model(kind, f.lists, f.options, f.ui, f.picker);
        // An entry is added first, to show that drops are appended after it.
        model.list().append(ListEntry{"/before", false});
        // dropFiles returns the number of paths it added.
        QCOMPARE(model.dropFiles(dropped), added.size());
        QCOMPARE(model.list().entries().size(), added.size() + 1);
        for (qsizetype i = 0; i < added.size(); ++i)
            QCOMPARE(model.list().entries()[i + 1], (ListEntry{added[i], true}));
        QCOMPARE(f.ui.shown, shown);
    }

    void droppedFolderIsNoSoundFile()
    {
        ListFixture f;
        // The folder's name ends like a sound file, but the music list refuses it because it is
        // not a file, while the open-files list takes it.
        QVERIFY(QDir().mkpath(f.path("album.mp3")));
        ListWindowModel music(ListKind::BackgroundMusic, f.lists, f.options, f.ui, f.picker);
        QCOMPARE(music.dropFiles({f.path("album.mp3")}), 0);
        QCOMPARE(f.ui.shown, QStringList{LoadResText(Text::DroppedFileNotSound)});
        ListWindowModel files(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
        QCOMPARE(files.dropFiles({f.path("album.mp3")}), 1); // the desktop opens folders too
    }

    void droppedShortcutFollowsTheOption_data()
    {
        QTest::addColumn<bool>("resolve");
        QTest::newRow("option off: the link itself, refused") << false;
        QTest::newRow("option on: its target, accepted") << true;
    }

    void droppedShortcutFollowsTheOption()
    {
        QFETCH(bool, resolve);
        ListFixture f;
        f.write("real/song.mp3", "x");
        // "favourite" has no ending, so only its resolved target, song.mp3, can pass the music
        // check. With the option off, the link itself is refused and one message is shown.
        QVERIFY(QFile::link(f.path("real/song.mp3"), f.path("favourite")));
        // OptionFlags is indexed by OptResolveShortcuts, and 1 turns resolving on.
        f.options.OptionFlags[OptResolveShortcuts] = resolve ? 1 : 0;
        ListWindowModel model(ListKind::BackgroundMusic, f.lists, f.options, f.ui, f.picker);
        model.dropFiles({f.path("favourite")});
        QCOMPARE(model.list().checkedTexts(), resolve ? QStringList{f.path("real/song.mp3")} : QStringList{});
        QCOMPARE(f.ui.shown.size(), resolve ? 0 : 1);
    }

    void dialogButtons()
    {
        ListFixture f;
        ListWindowModel model(ListKind::BackgroundMusic, f.lists, f.options, f.ui, f.picker);
        // The first add gets two paths and appends both checked. The second gets std::nullopt,
        // which the picker treats as a cancelled dialog.
        f.picker.choices = {QStringList{"/m/1.mp3", "/m/2.wav"}, std::nullopt};
        model.add();
        model.add(); // cancelled: nothing changes
        QCOMPARE(model.list().entries(), (Entries{{"/m/1.mp3", true}, {"/m/2.wav", true}}));

        model.replace(); // no current entry: no dialog either
        // Only the two add dialogs were asked for, so replace with no current entry opened
        // nothing.
        QCOMPARE(f.picker.asked, (QStringList{"OpenSeveral 114", "OpenSeveral 114"}));

        model.list().setChecked(1, false);
        model.setCurrent(1);
        f.picker.choices = {QStringList{"/m/3.mid"}};
        // Replace opens a one-file dialog for the current entry and puts the chosen path in its
        // place, keeping the entry's unchecked state.
        model.replace();
        QCOMPARE(model.list().entries(), (Entries{{"/m/1.mp3", true}, {"/m/3.mid", false}}));
        QCOMPARE(f.picker.asked.last(), QStringLiteral("OpenOne 114"));
    }

    // deleteUnchecked and deleteChecked remove only the entries in their state, and leave the list
    // as it is when no entry is in that state.
    void deleteAndCheckButtons()
    {
        ListFixture f;
        ListWindowModel model(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
        model.list().append(Entries{{"/a", true}, {"/b", true}});
        model.deleteUnchecked(); // all checked: nothing goes
        QCOMPARE(model.list().rowCount(), 2);
        model.checkAll(false);
        model.deleteChecked(); // none checked: nothing goes
        QCOMPARE(model.list().entries(), (Entries{{"/a", false}, {"/b", false}}));
        model.list().append(Entries{{"/c", true}, {"/d", false}});
        model.checkAll(true);
        model.list().setChecked(0, false);
        // After checkAll, unchecking rows 0 (/a) and 3 (/d) makes deleteUnchecked keep /b and /c.
        model.list().setChecked(3, false);
        model.deleteUnchecked();
        QCOMPARE(model.list().entries(), (Entries{{"/b", true}, {"/c", true}}));
        model.deleteChecked();
        QCOMPARE(model.list().rowCount(), 0);
    }

    // Import reads another list file chosen in a one-file dialog and appends its entries with the
    // checked states that file gives, even when a text such as /x is already in the list.
    void importAppendsWithTheFilesStates()
    {
        ListFixture f;
        f.write("other.txt", "0/x\r\n1/y\r\n");
        ListWindowModel model(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
        model.list().append(ListEntry{"/x", true});
        f.picker.choices = {QStringList{f.path("other.txt")}};
        model.importList();
        QCOMPARE(model.list().entries(), (Entries{{"/x", true}, {"/x", false}, {"/y", true}}));
        QCOMPARE(f.picker.asked, QStringList{"OpenOne 115"});
    }

    void export_()
    {
        ListFixture f;
        ListWindowModel model(ListKind::ClosePrograms, f.lists, f.options, f.ui, f.picker);
        // Exporting an empty list shows a message and opens no dialog.
        model.exportList();
        QCOMPARE(f.ui.shown, QStringList{LoadResText(Text::NothingToExport)});
        QVERIFY(f.picker.asked.isEmpty());

        // The user agreed to replace the file in the dialog; being read-only does not stop it.
        f.write("out.txt", "old");
        QVERIFY(QFile::setPermissions(f.path("out.txt"), QFileDevice::ReadOwner));
        model.list().append(Entries{{"gedit", true}, {"vim", false}});
        f.picker.choices = {QStringList{f.path("out.txt")}};
        model.exportList();
        QCOMPARE(f.picker.asked, QStringList{"Save 115"});
        // The exported file has the list file's format, one CR LF line per entry.
        QCOMPARE(f.read("out.txt"), QByteArray("1gedit\r\n0vim\r\n"));
        // The count is still one, so a successful export adds no message.
        QCOMPARE(f.ui.shown.size(), 1);
    }

    // The first model finds no file and shows nothing, and storing its empty list writes a single
    // CR LF. The inner block ends the first model before the second one loads what it stored.
    void storeAndLoadThroughTheListFile()
    {
        ListFixture f;
        {
            ListWindowModel model(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
            model.load();
            QCOMPARE(model.list().rowCount(), 0); // no file yet, no message
            QVERIFY(model.store());
            QCOMPARE(f.read("打开文件.txt"), QByteArray("\r\n"));
            model.list().append(ListEntry{"/home/u/报告.odt", true});
            QVERIFY(model.store());
        }
        ListWindowModel again(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
        again.load();
        QCOMPARE(again.list().checkedTexts(), QStringList{"/home/u/报告.odt"});
        QVERIFY(f.ui.shown.isEmpty());
    }

    void unreadableListFileIsNotOverwritten()
    {
        ListFixture f;
        // Even root cannot read a process's memory from its start, yet it is a file.
        QVERIFY(QFile::link("/proc/self/mem", f.path("关闭程序.txt")));
        ListWindowModel model(ListKind::ClosePrograms, f.lists, f.options, f.ui, f.picker);
        model.load();
        QCOMPARE(model.list().rowCount(), 0);
        QVERIFY(f.ui.shown.isEmpty()); // reading fails quietly
        model.addText("gedit");
        // Loading the link to /proc/self/mem gives no entries and no message, yet storing is
        // refused with one message containing "无法读取". The link stays in place and is not replaced
        // by a file.
        QVERIFY(!model.store());
        // Refused for what it would lose, not merely failed to write.
        QCOMPARE(f.ui.shown.size(), 1);
        QVERIFY2(f.ui.shown.front().contains("无法读取"), qPrintable(f.ui.shown.front()));
        QVERIFY(QFileInfo(f.path("关闭程序.txt")).isSymbolicLink());
    }

    // Saved as UTF-8 by an editor here: shown right, and left as it is until the user stores.
    void utf8FileIsReadAsUtf8()
    {
        ListFixture f;
        const QByteArray utf8 = QStringLiteral("1Mañana\n0关机\n").toUtf8();
        f.write("关闭程序.txt", utf8);
        ListWindowModel model(ListKind::ClosePrograms, f.lists, f.options, f.ui, f.picker);
        model.load();
        QCOMPARE(model.list().entries(), (QList<ListEntry>{{"Mañana", true}, {"关机", false}}));
        QCOMPARE(f.read("关闭程序.txt"), utf8);
        QVERIFY(model.store());
        // Storing rewrites the file in the program's own encoding with CR LF, so its bytes change
        // only now.
        QCOMPARE(f.read("关闭程序.txt"), QByteArray("1Ma\x81\x30\x8A\x39"
                                                    "ana\r\n0\xB9\xD8\xBB\xFA\r\n"));
        QVERIFY(f.ui.shown.isEmpty());
    }

    // Loading shows one message naming the file. On storing, the answer No keeps the odd bytes and
    // Yes rewrites them.
    void undecodableFileIsRewrittenOnlyOnYes()
    {
        ListFixture f;
        const QByteArray odd("1gedit\r\n1a\xFF"
                             "b\r\n");
        f.write("关闭程序.txt", odd);
        ListWindowModel model(ListKind::ClosePrograms, f.lists, f.options, f.ui, f.picker);
        model.load();
        QCOMPARE(model.list().rowCount(), 2);
        QCOMPARE(f.ui.shown.size(), 1);
        QVERIFY(f.ui.shown.front().contains(f.path("关闭程序.txt")));
        f.ui.answers = {false};
        QVERIFY(!model.store());
        QCOMPARE(f.read("关闭程序.txt"), odd);
        f.ui.answers = {true};
        QVERIFY(model.store());
        // Three messages in all: the one from loading and one question for each of the two stores.
        QCOMPARE(f.ui.shown.size(), 3);
        // The undecodable byte was read as U+FFFD and is written back as that character; the byte
        // the file held is not restored.
        QCOMPARE(f.read("关闭程序.txt"), QByteArray("1gedit\r\n1a\x84\x31\xA4\x37"
                                                    "b\r\n"));
        QVERIFY(model.store()); // the file is the program's own now
        QCOMPARE(f.ui.shown.size(), 3);
    }

    void refusedFileIsLeftUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("huge") << "huge";
        QTest::newRow("binary") << "binary";
    }

    // Each refused file loads as an empty list with one message naming the path. Storing is then
    // refused with a second message, and the file's size and type stay as they were.
    void refusedFileIsLeftUntouched()
    {
        QFETCH(QString, kind);
        ListFixture f;
        const QString path = f.path("打开文件.txt");
        if (kind == "pipe") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "huge") {
            f.write("打开文件.txt", QByteArray("1/home/u/a.txt\r\n").repeated(700000)); // about 11 MB
        } else {
            f.write("打开文件.txt", QByteArray("1abc\0\0\x01", 7));
        }
        const QFileInfo before(path);
        const qint64 size = before.size();
        ListWindowModel model(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
        model.load();
        QCOMPARE(model.list().rowCount(), 0);
        QCOMPARE(f.ui.shown.size(), 1);
        QVERIFY(f.ui.shown.front().contains(path));
        model.list().append(ListEntry{"/x", true});
        QVERIFY(!model.store());
        QCOMPARE(f.ui.shown.size(), 2);
        const QFileInfo after(path);
        QCOMPARE(after.size(), size);
        QCOMPARE(after.isFile(), before.isFile());
    }

    // Texts with LF or CR are refused however they come in. addText, dropFiles and replaceText
    // each show one message and add nothing for that text, while the other dropped path is still
    // added. The last message mentions "换行".
    void lineBreaksNeverJoinTheList()
    {
        ListFixture f;
        ListWindowModel model(ListKind::OpenFiles, f.lists, f.options, f.ui, f.picker);
        model.load();
        model.addText("gedit\n1evil");
        QCOMPARE(model.list().rowCount(), 0);
        QCOMPARE(f.ui.shown.size(), 1);
        QCOMPARE(model.dropFiles({"/tmp/a\nb", "/tmp/c"}), 1);
        QCOMPARE(model.list().checkedTexts(), QStringList{"/tmp/c"});
        QCOMPARE(f.ui.shown.size(), 2);
        model.setCurrent(0);
        model.replaceText("x\ry");
        QCOMPARE(model.list().checkedTexts(), QStringList{"/tmp/c"});
        QCOMPARE(f.ui.shown.size(), 3);
        QVERIFY(f.ui.shown.back().contains(QStringLiteral("换行")));
    }

    // Each row gives the kind, the entry list's items, the entries loaded from them and the
    // interval expected.
    void entryMode_data()
    {
        QTest::addColumn<ListKind>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<int>("interval");
        // Items are not trimmed, the empty item gives no entry, and the one-character "x" gives an
        // unchecked entry with empty text.
        QTest::newRow("close programs") << ListKind::ClosePrograms << QStringList{"1gedit", "", "0 vim ", "x"}
                                        << Entries{{"gedit", true}, {" vim ", false}, {"", false}} << 0;
        // For pictures the last item is the interval, not an entry.
        QTest::newRow("pictures end with their interval")
            << ListKind::LockPictures << QStringList{"1/p/a.jpg", "14"} << Entries{{"/p/a.jpg", true}} << 14;
        // An interval that is not a number reads as 0.
        QTest::newRow("an interval that is no number gives the first")
            << ListKind::LockPictures << QStringList{"0/p/a.jpg", "abc"} << Entries{{"/p/a.jpg", false}} << 0;
    }

    void entryMode()
    {
        QFETCH(ListKind, kind);
        QFETCH(QStringList, items);
        QFETCH(Entries, entries);
        QFETCH(int, interval);
        ListFixture f;
        // In entry mode the items come from f.lists.EntryList instead of the list file.
        f.lists.EntryListMode = true;
        f.lists.EntryList = items;
        ListWindowModel model(kind, f.lists, f.options, f.ui, f.picker);
        model.load();
        QCOMPARE(model.list().entries(), entries);
        QCOMPARE(model.interval(), interval);

        model.list().append(ListEntry{"added", false});
        // Storing writes the entries back as items with formatEntryItem, adds the interval as the
        // last item for pictures, sets EntryListSaved and writes no list file.
        QVERIFY(model.store());
        QVERIFY(f.lists.EntryListSaved);
        QStringList expected;
        for (const ListEntry& e : entries)
            expected << formatEntryItem(e);
        expected << QStringLiteral("0added");
        if (kind == ListKind::LockPictures)
            expected << QString::number(interval);
        QCOMPARE(f.lists.EntryList, expected);
        // read gives "<missing>" because no list file exists.
        QCOMPARE(f.read(listFileName(kind)), QByteArray("<missing>"));
    }

    // An empty list is not stored in entry mode: store returns false, and both the items and
    // EntryListSaved stay as they were.
    void emptyListInEntryModeKeepsThePreviousOne()
    {
        ListFixture f;
        f.lists.EntryListMode = true;
        f.lists.EntryList = {"1gedit"};
        ListWindowModel model(ListKind::ClosePrograms, f.lists, f.options, f.ui, f.picker);
        model.load();
        model.clearList();
        QVERIFY(!model.store());
        QCOMPARE(f.lists.EntryList, QStringList{"1gedit"});
        QVERIFY(!f.lists.EntryListSaved);
    }

    // The music list ignores entry mode: it loads from 背景音乐.txt, and storing leaves EntryList
    // alone.
    void musicHasNoEntryMode()
    {
        ListFixture f;
        f.write("背景音乐.txt", "1/m/a.mp3\r\n");
        f.lists.EntryListMode = true;
        f.lists.EntryList = {"1/elsewhere.mp3"};
        ListWindowModel model(ListKind::BackgroundMusic, f.lists, f.options, f.ui, f.picker);
        model.load();
        QCOMPARE(model.list().checkedTexts(), QStringList{"/m/a.mp3"});
        model.store();
        QCOMPARE(f.lists.EntryList, QStringList{"1/elsewhere.mp3"});
    }

    // Each row gives which check runs, the list file content (null for no file), the answer to the
    // question, and the question expected, where 0 means none.
    void startChecks_data()
    {
        QTest::addColumn<bool>("openFiles");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("question");
        // With no file, or a file holding only an empty list, the question asks to add entries.
        // With entries but none of them checked, it asks to select one.
        QTest::newRow("close: no list, Yes") << false << QByteArray() << true << Text::AskAddProgramsToClose;
        QTest::newRow("close: empty list, No")
            << false << QByteArray("\r\n") << false << Text::AskAddProgramsToClose;
        QTest::newRow("close: nothing checked")
            << false << QByteArray("0gedit\r\n") << true << Text::AskSelectProgramsToClose;
        QTest::newRow("close: one checked") << false << QByteArray("0vim\r\n1gedit\r\n") << true << 0;
        QTest::newRow("open: no list") << true << QByteArray() << true << Text::AskAddFilesToOpen;
        QTest::newRow("open: nothing checked, No")
            << true << QByteArray("0/a\r\n") << false << Text::AskSelectFilesToOpen;
        QTest::newRow("open: checked") << true << QByteArray("1/a\r\n") << true << 0;
    }

    void startChecks()
    {
        QFETCH(bool, openFiles);
        QFETCH(QByteArray, file);
        QFETCH(bool, yes);
        QFETCH(int, question);
        ListFixture f;
        const ListKind kind = openFiles ? ListKind::OpenFiles : ListKind::ClosePrograms;
        // A null QByteArray writes no file, while QByteArray("\r\n") writes an empty list.
        if (!file.isNull())
            f.write(listFileName(kind), file);
        f.ui.answers = {yes};
        const bool ok = openFiles ? CheckOpenFiles(f.lists, f.ui) : CheckClosePrograms(f.lists, f.ui);
        // The check passes only when no question was needed. Answering Yes opens the list's window
        // and No opens nothing, and either way the check fails.
        QCOMPARE(ok, question == 0);
        QCOMPARE(f.ui.shown, question ? QStringList{LoadResText(question)} : QStringList{});
        const auto window = openFiles ? Ui::Window::OpenFiles : Ui::Window::ClosePrograms;
        QCOMPARE(f.ui.opened, question && yes ? QList<Ui::Window>{window} : QList<Ui::Window>{});
    }

    // In entry mode the check reads EntryList, whose only entry is unchecked, rather than the list
    // file, where the same entry is checked.
    void startCheckReadsTheEntryList()
    {
        ListFixture f;
        f.write("关闭程序.txt", "1gedit\r\n");
        f.lists.EntryListMode = true;
        f.lists.EntryList = {"0gedit"};
        f.ui.answers = {false};
        QVERIFY(!CheckClosePrograms(f.lists, f.ui));
        QCOMPARE(f.ui.shown, QStringList{LoadResText(Text::AskSelectProgramsToClose)});
    }
};

QTEST_GUILESS_MAIN(TestListWindowModel)
#include "tst_listwindowmodel.moc"
