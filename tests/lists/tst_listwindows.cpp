/*
 * Qt Test suite for the four list editor windows, the process picker and the file and colour
 * dialog helpers. Before each test, init builds a fresh ListFixture. The fixture supplies the
 * lists, options and a ui recorder that tests read back: shown messages and scripted yes/no
 * answers. A FakeWindowSystem writes into log and supplies window titles and a foreground window
 * id. Modal dialogs block inside exec(), so whenModal queues the interaction on the event loop
 * before the call that opens the dialog. Data-driven tests pair each slot with a _data slot whose
 * columns QFETCH reads back per row.
 */
#include "ListFixture.h"
#include "core/StringTable.h"
#include "lists/FileDialogs.h"
#include "lists/FrmGbcx.h"
#include "lists/ListWindow.h"
#include "lists/frmProc.h"
#include "platform/fake/FakeWindows.h"
#include "probes/ProcTree.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using namespace tavrin;
using test::ListFixture;

namespace {

/// Runs \a act on the modal dialog of type T once it is up (the dialog's exec() blocks the test).
/// A dialog that a failed check left open is cancelled, so the test ends instead of hanging.
template <typename T> void whenModal(std::function<void(T*)> act)
{
    // A zero-delay single shot runs only once the event loop spins, which first happens inside the
    // dialog's exec(). So whenModal must be called before the call that opens the dialog, not
    // after it.
    QTimer::singleShot(0, qApp, [act] {
        // QTRY_VERIFY and the QCOMPARE calls inside act return from their enclosing function on
        // failure. Wrapping them in this lambda means a failure leaves only find, and the cleanup
        // below still runs.
        const auto find = [act] {
            T* dialog = nullptr;
            // Polls while processing events, because the dialog may not yet be the active modal
            // widget when the timer fires.
            QTRY_VERIFY((dialog = qobject_cast<T*>(QApplication::activeModalWidget())));
            act(dialog);
        };
        find();
        // Any dialog still modal here was not closed by act, for instance after a failed check.
        // Rejecting it lets exec() return, so the test ends instead of waiting forever.
        if (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            left->reject();
    });
}

// Sends a drag-enter and then a drop carrying urls at a fixed point. Both events are delivered
// synchronously, so the stack-held mime data outlives them. The enter must be accepted, or a real
// drop would never follow.
void dropOn(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TestListWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<ListFixture> f;
    // Declared before windows because windows keeps a reference to it, and members are built in
    // declaration order.
    QStringList log;
    FakeWindowSystem windows{log};

    // Maps a window class name to a fresh instance. Any name not matched falls through to FrmBjyy,
    // and only FrmGbcx is given the fake window system.
    std::unique_ptr<ListWindow> make(const QString& name)
    {
        if (name == "FrmGbcx")
            return std::make_unique<FrmGbcx>(f->lists, f->options, f->ui, windows);
        if (name == "FrmDkwj")
            return std::make_unique<FrmDkwj>(f->lists, f->options, f->ui);
        if (name == "FrmSdtp")
            return std::make_unique<FrmSdtp>(f->lists, f->options, f->ui);
        return std::make_unique<FrmBjyy>(f->lists, f->options, f->ui);
    }

private slots:
    // Runs before every test function and every data row. The fixture is rebuilt, but windows is a
    // member that lives across tests, so its state is reset by hand.
    void init()
    {
        f = std::make_unique<ListFixture>();
        log.clear();
        windows.windows.clear();
        windows.foreground = 0;
    }

    // Each row gives the class name, window caption and list label, plus every present button's
    // caption in index order, joined by single spaces.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("close programs")
            << "FrmGbcx"
            << "关闭程序"
            << "关闭程序列表(&A)："
            << "确定(&N) 应用(&P) 取消(&O) 添加(&E) 替换(&F) 删除未选(&G) 删除已选(&H) 清空(&I) 导出(&J)... "
               "导入(&K)... 全部选中(&L) 取消全部选中(&M) 开始自动抓取程序名(&C) &? 添加进程(&D)...";
        QTest::newRow("open files")
            << "FrmDkwj"
            << "打开文件"
            << "打开文件列表(可把文件拖放到列表中)(A)："
            << "确定(&K) 应用(&M) 取消(&L) 添加(&B)... 替换(&C)... 删除未选(&D) 删除已选(&E) 清空(&F) "
               "导出(&G)... 导入(&H)... 全部选中(&I) 取消全部选中(&J)";
        QTest::newRow("lock pictures")
            << "FrmSdtp"
            << "锁定图片"
            << "图片列表(可把图片文件拖放到列表中)(&A)："
            << "确定(&L) 应用(&N) 取消(&M) 添加(&B)... 替换(&C)... 删除未选(&D) 删除已选(&E) 清空(&F) "
               "导出(&G)... 导入(&H)... 全部选中(&I) 取消全部选中(&J)";
        QTest::newRow("background music")
            << "FrmBjyy"
            << "背景音乐"
            << "声音文件列表(可以把声音文件拖放到列表中)(&A)："
            << "确定(&K) 应用(&M) 取消(&L) 添加(&B)... 替换(&C)... 删除未选(&D) 删除已选(&E) 清空(&F) "
               "导出(&G)... 导入(&H)... 全部选中(&I) 取消全部选中(&J)";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, buttons);
        auto w = make(name);
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->La[ListWindow::LaList]->text(), label);
        QCOMPARE(w->La[ListWindow::LaList]->objectName(), QStringLiteral("La0"));
        QStringList captions;
        // Btn may hold null slots. These are skipped, so each present button must still be named
        // after its own index, e.g. Btn3 at k = 3.
        for (int k = 0; k < int(w->Btn.size()); ++k) {
            if (QPushButton* button = w->Btn[k]) {
                QCOMPARE(button->objectName(), QStringLiteral("Btn%1").arg(k));
                captions << button->text();
            }
        }
        QCOMPARE(captions.join(' '), buttons);
        for (int k = 0; k < ListWindow::SharedButtonCount; ++k) {
            // Shared buttons take consecutive hint texts, so k = 2 expects HintOk + 2. The add
            // button of the close-programs window is the one exception.
            const int hint =
                name == "FrmGbcx" && k == ListWindow::BtnAdd ? Text::HintAddProgramName : Text::HintOk + k;
            QCOMPARE(w->Btn[k]->toolTip(), LoadResText(hint));
        }
        QVERIFY(w->Btn[ListWindow::BtnOk]->isDefault());
        QCOMPARE(w->ls->objectName(), QStringLiteral("ls"));
        QVERIFY(!w->ls->accessibleName().isEmpty());
        // Only the close-programs list refuses drops, since its entries are program names rather
        // than files.
        QCOMPARE(w->ls->viewport()->acceptDrops(), name != "FrmGbcx");
    }

    // The test expects the stored interval to equal the combo index and the shown text to be one
    // more. A stored "9" shows "10", and index 29 stores "29" when 应用 is pressed.
    void lockPicturesIntervalCombo()
    {
        f->lists.EntryListMode = true;
        f->lists.EntryList = {"1/p/a.jpg", "9"};
        FrmSdtp w(f->lists, f->options, f->ui);
        auto* combo = w.Cbo;
        QCOMPARE(combo->count(), 60);
        QCOMPARE(combo->currentText(), QStringLiteral("10"));
        combo->setCurrentIndex(29);
        w.Btn[ListWindow::BtnApply]->click(); // 应用
        QCOMPARE(f->lists.EntryList, (QStringList{"1/p/a.jpg", "29"}));
    }

    void hintShowsTheEntryUnderThePointer()
    {
        // The list file is written before the window is built, so the window reads it when
        // constructed. The leading digit of each line is not part of the shown path.
        f->write("打开文件.txt", "1/a/short.txt\r\n0/b/a rather long path/to/some/file.odt\r\n");
        FrmDkwj w(f->lists, f->options, f->ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QListView* ls = w.ls;
        const QRect second = ls->visualRect(ls->model()->index(1, 0));
        QTest::mouseMove(ls->viewport(), second.center());
        // The tooltip is the hovered entry's path without its leading digit.
        QCOMPARE(ls->viewport()->toolTip(), QStringLiteral("/b/a rather long path/to/some/file.odt"));
        // 40 pixels below the second and last row lies past every entry, so the tooltip is
        // cleared.
        QTest::mouseMove(ls->viewport(), QPoint(second.center().x(), second.bottom() + 40));
        QCOMPARE(ls->viewport()->toolTip(), QString());
    }

    void listScrollsSidewaysAsFarAsItsWidestEntry()
    {
        FrmDkwj w(f->lists, f->options, f->ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QScrollBar* bar = w.ls->horizontalScrollBar();
        QCOMPARE(bar->maximum(), 0);
        w.model().dropFiles({"/" + QString(200, u'w')});
        // A 200-character path is wider than the viewport. The scroll range may update only after
        // events are processed, hence the polling check.
        QTRY_VERIFY(bar->maximum() > 0);
        w.Btn[ListWindow::BtnClear]->click(); // 清空
        QTRY_COMPARE(bar->maximum(), 0);
    }

    void dropsReachTheList()
    {
        FrmBjyy w(f->lists, f->options, f->ui);
        QWidget* viewport = w.ls->viewport();
        dropOn(viewport, {QUrl::fromLocalFile("/m/a.mp3"), QUrl::fromLocalFile("/m/b.txt"),
                          QUrl::fromLocalFile("/m/c.wav")});
        // Only a.mp3 is added and a single warning is shown. c.wav, which follows the rejected
        // b.txt, does not reach the list either.
        QCOMPARE(w.model().list().checkedTexts(), QStringList{"/m/a.mp3"});
        QCOMPARE(f->ui.shown, QStringList{LoadResText(Text::DroppedFileNotSound)});

        // Something that is no list of files is ignored.
        QMimeData text;
        // Plain text with no URLs must be refused at drag-enter.
        text.setText("/m/d.mp3");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(!enter.isAccepted());
    }

    void closeProgramsTextBox()
    {
        FrmGbcx w(f->lists, f->options, f->ui, windows);
        auto* te = w.Te;
        auto* add = w.Btn[ListWindow::BtnAdd];
        auto* replace = w.Btn[ListWindow::BtnReplace];
        // Adding trims surrounding spaces, appends the name checked and empties the box. A second
        // add with the box empty changes nothing.
        te->setText("  gedit  ");
        add->click();
        QCOMPARE(w.model().list().entries(), (QList<ListEntry>{{"gedit", true}}));
        QCOMPARE(te->text(), QString());
        add->click(); // empty box: nothing
        QCOMPARE(w.model().list().rowCount(), 1);

        te->setText("vim");
        replace->click(); // no current entry: the text is dropped all the same
        QCOMPARE(te->text(), QString());
        QCOMPARE(w.model().list().checkedTexts(), QStringList{"gedit"});

        // Replacing keeps the entry's checked state: row 0 was unchecked and stays unchecked as
        // "vim".
        w.model().list().setChecked(0, false);
        QListView* ls = w.ls;
        ls->setCurrentIndex(ls->model()->index(0, 0));
        te->setText("vim");
        replace->click();
        QCOMPARE(w.model().list().entries(), (QList<ListEntry>{{"vim", false}}));

        // BtnHelp is a FrmGbcx index beyond the shared buttons, and it shows the grab-program help
        // through the ui recorder.
        w.Btn[FrmGbcx::BtnHelp]->click();
        QCOMPARE(f->ui.shown, QStringList{LoadResText(Text::GrabProgramHelp)});
    }

    // The view makes the first row current when the list takes the focus; that is no pick.
    void replaceWithNothingChosenLeavesTheFirstEntry()
    {
        f->write("关闭程序.txt", "1gedit\r\n1vim\r\n");
        FrmGbcx w(f->lists, f->options, f->ui, windows);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* ls = w.ls;
        // Focusing the view makes its first row current, but the model's current entry stays
        // unset. The replace below therefore leaves both entries alone.
        ls->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ls->hasFocus());
        auto* te = w.Te;
        te->setText("rm");
        w.Btn[ListWindow::BtnReplace]->click();
        QCOMPARE(w.model().list().checkedTexts(), (QStringList{"gedit", "vim"}));

        // A click picks an entry, and 替换 then works on it.
        const QRect second = ls->visualRect(ls->model()->index(1, 0));
        // A click on row 1 picks it, so "emacs" replaces "vim".
        QTest::mouseClick(ls->viewport(), Qt::LeftButton, {}, second.center());
        te->setText("emacs");
        w.Btn[ListWindow::BtnReplace]->click();
        QCOMPARE(w.model().list().checkedTexts(), (QStringList{"gedit", "emacs"}));

        // So does the keyboard.
        ls->setFocus(Qt::TabFocusReason);
        // Up from row 1 picks row 0, so "nano" replaces "gedit".
        QTest::keyClick(ls, Qt::Key_Up);
        te->setText("nano");
        w.Btn[ListWindow::BtnReplace]->click();
        QCOMPARE(w.model().list().checkedTexts(), (QStringList{"nano", "emacs"}));

        // With the picked entry deleted, 替换 works on the entry the list shows as picked, if any.
        w.model().list().append({{"ed", true}, {"joe", true}});
        w.model().list().setChecked(0, false);
        w.Btn[ListWindow::BtnDeleteUnchecked]->click();
        const QModelIndexList shown = ls->selectionModel()->selectedIndexes();
        // After the delete, the model's current entry must match the row the view shows as
        // selected, or be -1 when none is shown. The expected list is built from the same rule.
        QCOMPARE(w.model().current(), shown.isEmpty() ? -1 : shown.front().row());
        te->setText("vi");
        w.Btn[ListWindow::BtnReplace]->click();
        QStringList expected{"emacs", "ed", "joe"};
        if (!shown.isEmpty())
            expected[shown.front().row()] = "vi";
        QCOMPARE(w.model().list().checkedTexts(), expected);
    }

    void captureTakesOtherWindowsTitles()
    {
        FrmGbcx w(f->lists, f->options, f->ui, windows);
        auto* te = w.Te;
        auto* capture = w.Btn[FrmGbcx::BtnCapture];
        // Window 7 is another program, and the second entry is this dialog's own native id with
        // its own caption.
        windows.windows = {{7, "报告.odt - 编辑器"}, {WindowSystem::WindowId(w.winId()), "关闭程序"}};

        capture->click();
        QVERIFY(w.ti->isActive());
        QCOMPARE(capture->text(), QStringLiteral("停止自动抓取程序名(&C)"));
        windows.foreground = 7;
        // captureTick is driven by hand rather than by waiting on the ti timer. It copies the
        // foreground window's title into Te, but leaves Te alone while the foreground is this
        // window.
        w.captureTick();
        QCOMPARE(te->text(), QStringLiteral("报告.odt - 编辑器"));
        windows.foreground = WindowSystem::WindowId(w.winId()); // back in our own window
        w.captureTick();
        QCOMPARE(te->text(), QStringLiteral("报告.odt - 编辑器"));

        // Rejecting the window stops ti and restores the button caption.
        w.reject(); // closing ends the capture
        QVERIFY(!w.ti->isActive());
        QCOMPARE(capture->text(), QStringLiteral("开始自动抓取程序名(&C)"));
    }

    void confirmStoresAndCloses_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("writable") << false << QByteArray("1gedit\r\n1vim\r\n");
        // Removing write permission makes the store fail. The scripted false answers the resulting
        // question No, and the file keeps its single line.
        QTest::newRow("read-only, answered No") << true << QByteArray("1gedit\r\n");
    }

    void confirmStoresAndCloses()
    {
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, after);
        f->write("关闭程序.txt", "1gedit\r\n");
        if (readOnly)
            QVERIFY(QFile::setPermissions(f->path("关闭程序.txt"), QFileDevice::ReadOwner));
        // The answer is only used if the window asks, so the writable row leaves it unread.
        f->ui.answers = {false};
        FrmGbcx w(f->lists, f->options, f->ui, windows);
        w.show();
        w.Te->setText("vim");
        w.Btn[ListWindow::BtnAdd]->click();
        w.Btn[ListWindow::BtnOk]->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(f->read("关闭程序.txt"), after);
    }

    // The fixture reads an absent file as "<missing>", so this proves cancel wrote nothing at all.
    void cancelStoresNothing()
    {
        FrmDkwj w(f->lists, f->options, f->ui);
        w.show();
        w.model().dropFiles({"/a.txt"});
        w.Btn[ListWindow::BtnCancel]->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(f->read("打开文件.txt"), QByteArray("<missing>"));
    }

    // Mode 2 hands over every selected name through namesAdded. Mode 1 hands over only the current
    // item through namePicked.
    void processPicker_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("close programs: every selected name") << 2 << QStringList{"alpha", "beta"};
        QTest::newRow("program monitor: only the current one") << 1 << QStringList{"beta"};
    }

    void processPicker()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, handed);
        test::ProcTree tree;
        // Pids 10 to 13 each get a NUL-terminated command line. The duplicate "beta" shows that
        // every process is listed, giving 4 rows rather than 3 unique names.
        const char* const names[] = {"alpha", "beta", "beta", "gamma"};
        for (int i = 0; i < 4; ++i)
            tree.write(QStringLiteral("proc/%1/cmdline").arg(10 + i), QByteArray(names[i]) + '\0');
        frmProc w(mode, nullptr, tree.root());
        QCOMPARE(w.windowTitle(), QStringLiteral("添加进程"));
        QCOMPARE(w.la[frmProc::LaList]->text(),
                 LoadResText(mode == 2 ? Text::ProcessListMulti : Text::ProcessListSingle));
        QCOMPARE(w.la[frmProc::LaWarning]->isVisibleTo(&w), mode == 2);
        auto* ls = w.ls;
        QCOMPARE(ls->count(), 4);
        // Row 0 is selected, and row 2 is made current and also selected. Mode 2 therefore yields
        // alpha and beta, while mode 1 yields only row 2's beta.
        ls->item(0)->setSelected(true);
        ls->setCurrentItem(ls->item(2), QItemSelectionModel::Select);
        QSignalSpy many(&w, &frmProc::namesAdded);
        QSignalSpy one(&w, &frmProc::namePicked);
        w.cb[frmProc::CbAdd]->click();
        if (mode == 2) {
            QCOMPARE(many.size(), 1);
            QCOMPARE(many.front().front().toStringList(), handed);
            QCOMPARE(one.size(), 0);
        } else {
            QCOMPARE(one.size(), 1);
            QCOMPARE(one.front().front().toString(), handed.front());
            QCOMPARE(many.size(), 0);
        }
    }

    void pickedProcessesJoinTheList()
    {
        test::ProcTree tree;
        // The explicit length keeps the trailing NUL, which a plain C-string constructor would
        // drop.
        tree.write("proc/10/cmdline", QByteArray("alpha\0", 6));
        FrmGbcx w(f->lists, f->options, f->ui, windows);
        // Points the picker at the fake process tree; it must be set before the picker opens.
        w.processRoot = tree.root();
        whenModal<frmProc>([](frmProc* picker) {
            picker->ls->item(0)->setSelected(true);
            picker->cb[frmProc::CbAdd]->click();
            // Each click on 添加 appends again, which is why the list ends with two alpha entries.
            picker->cb[frmProc::CbAdd]->click(); // nothing removes duplicates
            picker->cb[frmProc::CbClose]->click();
        });
        // This click runs the picker's exec(), during which the queued lambda above drives it.
        w.Btn[FrmGbcx::BtnAddProcess]->click();
        QCOMPARE(w.model().list().entries(), (QList<ListEntry>{{"alpha", true}, {"alpha", true}}));
    }

    void openDialogGivesFullPathsInOrder()
    {
        f->write("music/a.mp3", "a");
        f->write("music/b.wav", "b");
        const QString folder = f->path("music");
        QStringList paths{"untouched"};
        whenModal<QFileDialog>([folder](QFileDialog* dialog) {
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
            QCOMPARE(dialog->nameFilters().size(), 5);
            QCOMPARE(dialog->selectedNameFilter(),
                     QStringLiteral("所有支持的声音文件(*.mid;*.midi;*.mp3;*.wav)"));
            dialog->setDirectory(folder);
            // Names are picked in reverse alphabetical order, and the result keeps that order as
            // full paths.
            dialog->selectFile("\"b.wav\" \"a.mp3\"");
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(ShowFileDialog(nullptr, FileDialogMode::OpenSeveral, LoadResText(Text::SoundFileFilter),
                               paths, false));
        QCOMPARE(paths, (QStringList{folder + "/b.wav", folder + "/a.mp3"}));

        // A rejected dialog returns false and leaves paths exactly as it was.
        whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QVERIFY(!ShowFileDialog(nullptr, FileDialogMode::OpenOne, LoadResText(Text::AllFilesFilter), paths,
                                false));
        QCOMPARE(paths, (QStringList{folder + "/b.wav", folder + "/a.mp3"}));
    }

    void openDialogFollowsTheShortcutOption_data()
    {
        QTest::addColumn<bool>("resolve");
        QTest::newRow("off: the shortcut itself") << false;
        QTest::newRow("on: its target") << true;
    }

    void openDialogFollowsTheShortcutOption()
    {
        QFETCH(bool, resolve);
        f->write("real/song.mp3", "x");
        // fav.mp3 is a symbolic link to the real file. The last argument decides whether the link
        // or its target is returned.
        QVERIFY(QFile::link(f->path("real/song.mp3"), f->path("fav.mp3")));
        const QString link = f->path("fav.mp3");
        QStringList paths;
        whenModal<QFileDialog>([link](QFileDialog* dialog) {
            dialog->selectFile(link);
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(ShowFileDialog(nullptr, FileDialogMode::OpenOne, LoadResText(Text::SoundFileFilter), paths,
                               resolve));
        QCOMPARE(paths, QStringList{resolve ? f->path("real/song.mp3") : link});
    }

    void saveDialogAsksBeforeReplacing()
    {
        f->write("existing.txt", "x");
        const QString existing = f->path("existing.txt");
        QString question;
        whenModal<QFileDialog>([existing, &question](QFileDialog* dialog) {
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Accepting an existing file opens a nested confirmation box, whose exec() blocks the
            // accept call below. This handler must therefore be queued before accept runs.
            // question is captured by reference and outlives both dialogs.
            QTimer::singleShot(0, qApp, [&question] {
                QMessageBox* box = nullptr;
                QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())));
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            });
            dialog->selectFile(existing);
            static_cast<QDialog*>(dialog)->accept(); // asks, and the answer above lets it through
        });
        QStringList paths;
        QVERIFY(
            ShowFileDialog(nullptr, FileDialogMode::Save, LoadResText(Text::AllFilesFilter), paths, false));
        QCOMPARE(paths, QStringList{existing});
        // The confirmation text names the file being replaced.
        QVERIFY(question.contains("existing.txt"));
    }

    void colourDialog()
    {
        // Slot 0 is set to red here, yet the dialog is expected to open with it black. So
        // ShowColorDialog resets the custom colours it shows.
        QColorDialog::setCustomColor(0, Qt::red); // as if chosen in an earlier dialog
        // The stored colour holds red in the low byte, then green, then blue. 0x00332211 opens as
        // (0x11, 0x22, 0x33), and choosing (1, 2, 3) stores 0x00030201.
        quint32 colour = 0x00332211;
        whenModal<QColorDialog>([](QColorDialog* dialog) {
            QCOMPARE(dialog->currentColor(), QColor(0x11, 0x22, 0x33));
            QCOMPARE(QColorDialog::customColor(0), QColor(Qt::black));
            dialog->setCurrentColor(QColor(1, 2, 3));
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(ShowColorDialog(nullptr, colour));
        QCOMPARE(colour, quint32(0x00030201));

        whenModal<QColorDialog>([](QColorDialog* dialog) {
            dialog->setCurrentColor(QColor(9, 9, 9));
            dialog->reject();
        });
        // Rejecting returns false, and the colour keeps its last accepted value even though the
        // dialog's colour changed.
        QVERIFY(!ShowColorDialog(nullptr, colour));
        QCOMPARE(colour, quint32(0x00030201));
    }
};

// Creates the QApplication the widget tests need and runs every private slot. The moc include is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestListWindows)
#include "tst_listwindows.moc"
