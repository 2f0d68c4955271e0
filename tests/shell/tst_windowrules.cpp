// Keys, reading order, sizes and drop-downs that every window shares, driven through real key
// events to whatever has the focus.
#include "core/StringTable.h"
#include "lists/FileDialogs.h"
#include "lists/ListWindow.h"
#include "lists/frmProc.h"
#include "shell/QtUi.h"
#include "support/Rig.h"
#include "timing/ConditionWindow.h"
#include "timing/frmZhu.h"
#include "widgets/WindowRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tavrin;

namespace {

/// Sends \a key to the control that has the focus, as the keyboard would.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Sends the key to whatever Qt reports as focused, so the test goes through the window's real
    // focus routing.
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target, "nothing has the focus");
    QTest::keyClick(target, key, mods);
}

// Waits until the window is active; until then focus and key events would not reach it.
void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Climbs to the nearest ancestor with an object name, so an unnamed child such as a combo box's
// line edit reports the combo box.
QString focusedName()
{
    QWidget* w = QApplication::focusWidget();
    // An editable drop-down's line edit stands for its drop-down.
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

/// The names Tab visits from the first focus on, \a count of them.
QStringList tabWalk(int count)
{
    QStringList names{focusedName()};
    for (int i = 1; i < count; ++i) {
        press(Qt::Key_Tab);
        names << focusedName();
    }
    return names;
}

} // namespace

class TestWindowRules : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsFile> m_file;
    test::ScriptedUi m_ui;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = std::make_unique<SettingsFile>(m_dir->filePath("tavrin.ini"));
        m_ui.shown.clear();
    }

    void conditionWindowKeys_data()
    {
        // Each row names the control that has the focus when the key is sent, whether the window
        // should close, and whether the value should be saved.
        QTest::addColumn<QString>("focus"); // where Enter or Esc is pressed
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Enter on a list presses 确定") << "Co3" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in the number field presses 确定") << "Co4" << int(Qt::Key_Enter) << true;
        QTest::newRow("Enter on 取消 presses 取消") << "cb2" << int(Qt::Key_Return) << false;
        QTest::newRow("Enter on 应用 saves and stays") << "cb1" << int(Qt::Key_Return) << true;
        QTest::newRow("Esc in the number field is 取消") << "Co4" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc on 确定 is 取消") << "cb0" << int(Qt::Key_Escape) << false;
    }

    void conditionWindowKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, saved);
        FrmNcjc window(*m_file, m_ui);
        showActive(&window);
        // Puts a valid number in the field, so a save has something to write.
        window.Co[ConditionWindow::CoSecondField]->setCurrentText("4096");
        window.findChild<QWidget*>(focus)->setFocus();
        press(Qt::Key(key));
        // Only 应用 saves and keeps the window open.
        const bool applied = focus == "cb1";
        QTRY_COMPARE(window.isVisible(), applied);
        // The dialog ends Accepted only when it saved and closed. 应用 leaves the result at
        // Rejected.
        QCOMPARE(window.result(), saved && !applied ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // "none" is the fallback that shows the entry was never written.
        QCOMPARE(m_file->ReadSettingText("内存监测历史纪录", "0", "none"), saved ? "4096" : "none");
        QCOMPARE(m_ui.shown, QStringList());
    }

    void leavingANumberFieldByEscOrCancelSaysNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("取消 by mouse") << "click";
        QTest::newRow("取消 by its key") << "mnemonic";
        // This row is the contrast: moving on with Tab still validates the field.
        QTest::newRow("Tab to the next field checks") << "tab";
    }

    void leavingANumberFieldByEscOrCancelSaysNothing()
    {
        QFETCH(QString, how);
        FrmWljc window(*m_file, m_ui);
        showActive(&window);
        QComboBox* number = window.Co[ConditionWindow::CoThirdField];
        number->setFocus();
        // Not a number, so leaving the field forward would complain.
        number->setCurrentText("abc");
        if (how == "esc")
            press(Qt::Key_Escape);
        else if (how == "click")
            QTest::mouseClick(window.cb[ConditionWindow::CbCancel], Qt::LeftButton);
        else if (how == "mnemonic")
            press(Qt::Key_E, Qt::AltModifier);
        else
            press(Qt::Key_Tab);
        // Tab reports the error and puts 0 in the field.
        if (how == "tab") {
            QCOMPARE(m_ui.shown, QStringList{LoadResText(Text::EnterWholeNumberToMax)});
            QCOMPARE(number->currentText(), QStringLiteral("0"));
            return;
        }
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(m_ui.shown, QStringList());
        // Esc and 取消 close without complaint and save nothing.
        QVERIFY(!m_file->ReadSettingText("网络监测", "组合框", {}).size());
    }

    void numberFieldKeepsWhatWasTyped()
    {
        // Seeds two history entries, so the test can see which ones the save replaces.
        m_file->WriteSetting("内存监测历史纪录", "0", "1000");
        m_file->WriteSetting("内存监测历史纪录", "1", "1000");
        FrmNcjc window(*m_file, m_ui);
        showActive(&window);
        QComboBox* number = window.Co[ConditionWindow::CoSecondField];
        number->setFocus();
        // Selecting everything first makes the typed "1" replace the old value rather than join
        // it.
        number->lineEdit()->selectAll();
        QTest::keyClicks(number->lineEdit(), "1");
        QCOMPARE(number->currentText(), QStringLiteral("1"));
        // Tab validates the field, and a valid "1" must stay as typed.
        press(Qt::Key_Tab); // leaving the field checks it
        QCOMPARE(number->currentText(), QStringLiteral("1"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!window.isVisible());
        // The typed value lands in entries 0 and 1, and 1000 moves on to entry 2.
        QCOMPARE(m_file->ReadSettingText("内存监测历史纪录", "0", {}), QStringLiteral("1"));
        QCOMPARE(m_file->ReadSettingText("内存监测历史纪录", "1", {}), QStringLiteral("1"));
        QCOMPARE(m_file->ReadSettingText("内存监测历史纪录", "2", {}), QStringLiteral("1000"));
    }

    void conditionWindowsReadAsASentence_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("order");
        // The memory row walks one step past cb1 to show that Tab wraps back to Co3.
        QTest::newRow("memory") << int(MemoryMonitor)
                                << QStringList{"Co3", "Co4", "Co0", "Co1", "Co2", "cb0", "cb2", "cb1", "Co3"};
        QTest::newRow("cpu") << int(CpuMonitor)
                             << QStringList{"Co3", "Co4", "Co0", "Co1", "Co2", "cb0", "cb2", "cb1"};
        QTest::newRow("network") << int(NetworkMonitor) << QStringList{"Co3", "Co4", "Co5", "Co0", "Co1",
                                                                       "Co2", "cb0", "cb2", "cb1"};
        QTest::newRow("program") << int(ProgramMonitor)
                                 << QStringList{"Co3", "Co0", "Co1", "Co2", "te", "cb3",
                                                "cb4", "cb5", "cb0", "cb2", "cb1"};
    }

    void conditionWindowsReadAsASentence()
    {
        QFETCH(int, method);
        QFETCH(QStringList, order);
        std::unique_ptr<ConditionWindow> window;
        switch (method) {
        case MemoryMonitor:
            window = std::make_unique<FrmNcjc>(*m_file, m_ui);
            break;
        case CpuMonitor:
            window = std::make_unique<FrmCPUjc>(*m_file, m_ui);
            break;
        case NetworkMonitor:
            window = std::make_unique<FrmWljc>(*m_file, m_ui);
            break;
        default:
            // The program window is given no window source.
            window = std::make_unique<FrmCxjc>(*m_file, m_ui, nullptr);
            break;
        }
        showActive(window.get());
        QCOMPARE(tabWalk(order.size()), order);
        // Centred on the screen, and never below the size it was drawn at.
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY(qAbs(window->geometry().center().x() - screen.center().x()) < 20);
        // At least the drawn width of 4770 twips, less a 90-twip tolerance, converted to pixels
        // for this window.
        QVERIFY(window->width() >= twipsToPixels(window.get(), 4770 - 90));
    }

    void listWindowKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("written");
        QTest::newRow("Enter on the list presses 确定") << "ls" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on 取消 presses 取消") << "Btn2" << int(Qt::Key_Return) << false;
        QTest::newRow("Enter on 全部选中 only checks") << "Btn10" << int(Qt::Key_Return) << false;
        QTest::newRow("Esc is 取消") << "ls" << int(Qt::Key_Escape) << false;
    }

    void listWindowKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, written);
        ListContext lists{m_dir->path() + u'/', {}, false, false};
        const Options options = Options::defaults();
        FrmDkwj window(lists, options, m_ui);
        // One entry, so accepting has something to write.
        window.model().addText(QStringLiteral("/tmp/a.txt"));
        showActive(&window);
        // The list gets the first focus when the window opens.
        QCOMPARE(focusedName(), QStringLiteral("ls"));
        window.findChild<QWidget*>(focus)->setFocus();
        press(Qt::Key(key));
        // 全部选中 only checks the entries, so the window stays open.
        const bool stays = focus == "Btn10";
        QTRY_COMPARE(window.isVisible(), stays);
        // The list file is written to the folder only when the window is accepted.
        QCOMPARE(QFile::exists(m_dir->filePath("打开文件.txt")), written);
    }

    void listWindowsReadDownTheListThenTheButtons()
    {
        ListContext lists{m_dir->path() + u'/', {}, false, false};
        const Options options = Options::defaults();
        FrmDkwj window(lists, options, m_ui);
        showActive(&window);
        // The list first, then the buttons Btn0 to Btn11 in number order.
        QStringList order{"ls"};
        for (int k = 0; k < 12; ++k)
            order << QStringLiteral("Btn%1").arg(k);
        QCOMPARE(tabWalk(order.size()), order);
    }

    void processPickerCloseAddsNothing()
    {
        // Reads processes from a fixture tree instead of the live system.
        frmProc picker(2, nullptr, qEnvironmentVariable("TAVRIN_TEST_FIXTURES") + "/proc-processes");
        QSignalSpy added(&picker, &frmProc::namesAdded);
        showActive(&picker);
        QCOMPARE(focusedName(), QStringLiteral("ls"));
        // Selects an entry when there is one, to show that closing ignores a selection.
        if (picker.ls->count())
            picker.ls->item(0)->setSelected(true);
        picker.cb[frmProc::CbClose]->setFocus();
        press(Qt::Key_Return);
        QTRY_VERIFY(!picker.isVisible());
        // Closing must not send the selected names.
        QCOMPARE(added.count(), 0);
    }

    void mainWindowKeys()
    {
        test::Rig rig;
        frmZhu window(rig.model);
        QSignalSpy exit(&window, &frmZhu::exitRequested);
        // Sets up a five-minute countdown with Lock checked, so Start has a task to run.
        rig.countdown(0, 5, 0, {Lock});
        showActive(&window);
        // The first focus is the method drop-down.
        QCOMPARE(focusedName(), QStringLiteral("cbo0"));

        // Esc is 退出, whatever has the focus; the shell decides whether the program ends.
        window.chk[Standby]->setFocus();
        press(Qt::Key_Escape);
        QCOMPARE(exit.count(), 1);
        QVERIFY(window.isVisible());

        // Enter on a focused button presses that button, never Start.
        window.cb[frmZhu::CbExit]->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(exit.count(), 2);
        QVERIFY(!rig.model.isRunActive());

        // Enter elsewhere presses Start; with the run on, Start is greyed and Enter does nothing.
        window.chk[Lock]->setFocus();
        press(Qt::Key_Return);
        // Enter on a checkbox counts as "elsewhere" and starts the run.
        QVERIFY(rig.model.isRunActive());
        // The focus leaves the greyed controls for 取消, so a second Enter cancels the run.
        QCOMPARE(focusedName(), QStringLiteral("cb1"));
        press(Qt::Key_Return);
        QVERIFY(!rig.model.isRunActive());
        // After the cancel, the focus moves on to cb0 and Esc has not been signalled again.
        QCOMPARE(focusedName(), QStringLiteral("cb0"));
        QCOMPARE(exit.count(), 2);
    }

    void mainWindowReadsTopToBottom()
    {
        test::Rig rig;
        frmZhu window(rig.model);
        showActive(&window);
        QStringList order{"cbo0", "cbo1", "cbo2", "cbo3"};
        for (int k = 0; k < 12; ++k)
            order << QStringLiteral("chk%1").arg(k);
        // Buttons in screen order, then back to cbo0, because greyed 取消 is skipped.
        order << "cb0"
              << "cb2"
              << "cb3"
              << "cb12"
              << "cb4"
              << "cb5"
              << "cb6"
              << "cb7"
              << "cb11"
              << "cbo0"; // 取消 is greyed
        // The method is set to Countdown before the walk starts.
        rig.model.setCombo(MainWindowModel::CboMethod, Countdown);
        window.cbo[frmZhu::CboMethod]->setFocus();
        QCOMPARE(tabWalk(order.size()), order);
        // The window is at least its drawn width in twips, less 90, converted to pixels.
        QVERIFY(window.width() >= window.pixels(frmZhu::WidthTwips - 90));
        // The window holds every caption whole.
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
            if (b->isVisible())
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        }
    }

    void dropDownsShowAtMostFifteenRows()
    {
        test::Rig rig;
        frmZhu window(rig.model);
        showActive(&window);
        QComboBox* hours = window.cbo[frmZhu::CboCountdownHours];
        // 100 hour entries, more than a popup may show at once.
        QCOMPARE(hours->count(), 100);
        hours->showPopup();
        QAbstractItemView* view = hours->view();
        QTRY_VERIFY(view->isVisible());
        const int rowHeight = view->sizeHintForRow(0);
        QVERIFY(rowHeight > 0);
        // At most 15 rows tall, with 2 px of tolerance for the frame.
        QVERIFY2(view->viewport()->height() <= 15 * rowHeight + 2,
                 qPrintable(
                     QStringLiteral("%1 px for rows of %2").arg(view->viewport()->height()).arg(rowHeight)));
        hours->hidePopup();
    }

    void fileDialogsStartAtHomeOrWhereAsked()
    {
        // Whatever an earlier dialog visited, each one starts in the same place.
        for (const QString& start : {QString(), m_dir->path(), m_dir->filePath("missing")}) {
            QString seen;
            // Runs once the dialog's own loop is going, then waits until the dialog is the active
            // modal widget.
            QTimer::singleShot(0, qApp, [&seen] {
                QFileDialog* dialog = nullptr;
                QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
                seen = dialog->directory().absolutePath();
                // Moves the dialog elsewhere before rejecting, so a later dialog that remembered
                // the last folder would start in the wrong place and fail.
                dialog->setDirectory(QDir::rootPath());
                dialog->reject();
            });
            QStringList paths;
            // Cancelling returns false.
            QVERIFY(!ShowFileDialog(nullptr, FileDialogMode::OpenOne, LoadResText(Text::AllFilesFilter),
                                    paths, false, start));
            QCOMPARE(seen, start == m_dir->path() ? start : QDir::homePath());
        }
    }

    void qtTextsAreChinese()
    {
        // Loading Qt's own translations must succeed before the standard buttons show Chinese.
        QVERIFY(loadQtTranslations());
        QMessageBox box(QMessageBox::Information, "Tavrin", "x", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().left(1), QStringLiteral("是"));
        QFileDialog dialog;
        // A Qt-drawn dialog, so its button box can be found and read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QVERIFY(buttons->button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("取消")));
    }
};

QTEST_MAIN(TestWindowRules)
#include "tst_windowrules.moc"
