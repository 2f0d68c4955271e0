/*
 * Drives the text reminder's two windows through their widgets and keys: FrmWzts, which loads and
 * saves the reminder's settings in the 文字提示 section of a settings file, and FrmWzts2, the display
 * window that showFrmWzts2 creates. Each test builds its own temporary settings file, lists,
 * options, scripted UI and fake sound output, so sound calls can be read back from FakeSound. The
 * last two tests build a whole Application. They check that an open reminder holds back the
 * unloaded signal until it is closed, and that destroying the Application takes any open reminder
 * with it.
 */
#include "core/Options.h"
#include "core/SettingsFile.h"
#include "lists/ListContext.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSound.h"
#include "shell/Application.h"
#include "sound/SoundPlayer.h"
#include "support/ScriptedUi.h"
#include "tasks/FrmWzts.h"
#include "tasks/FrmWzts2.h"
#include "tasks/TaskExecutor.h"
#include "tasks/TextReminder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrin;
using tavrin::test::ScriptedUi;

namespace {

const QString Section = QStringLiteral("文字提示");

// Members are initialized in declaration order, and the references rely on it: file and lists take
// paths inside folder, and player is built from output and ui, so those must stay declared above
// it.
struct Bench {
    QTemporaryDir folder;
    SettingsFile file{folder.filePath(QStringLiteral("tavrin.ini"))};
    ListContext lists{folder.path() + u'/', {}, false, false};
    Options options = Options::defaults();
    ScriptedUi ui;
    FakeSound output;
    SoundPlayer player{output, ui};
};

} // namespace

class TestTextReminderWindows : public QObject {
    Q_OBJECT
private slots:
    void settingsWindowShowsAndSavesTheValues()
    {
        Bench b;
        // Stored text keeps its line breaks as ||, the check boxes as one character each and the
        // combo box as a number; the window shows 开会||带上电脑 as two lines, and from 010 it leaves
        // ChkOnTop clear and checks ChkPlaySound.
        b.file.WriteSetting(Section, QStringLiteral("文本框1"), QStringLiteral("开会||带上电脑"));
        b.file.WriteSetting(Section, QStringLiteral("复选框"), QStringLiteral("010"));
        b.file.WriteSetting(Section, QStringLiteral("组合框"), QStringLiteral("30"));
        b.file.WriteSetting(Section, QStringLiteral("文本框2"), QStringLiteral("/a.wav"));
        FrmWzts w(b.file, b.lists, b.options, b.ui, b.player);
        QCOMPARE(w.windowTitle(), QStringLiteral("文字提示"));
        QCOMPARE(w.txt0[0]->toPlainText(), QStringLiteral("开会\n带上电脑"));
        QCOMPARE(w.co->count(), 60);
        QCOMPARE(w.co->currentText(), QStringLiteral("30"));
        QVERIFY(!w.chk[FrmWzts::ChkOnTop]->isChecked());
        QVERIFY(w.chk[FrmWzts::ChkPlaySound]->isChecked());
        QVERIFY(w.txt1->isEnabled() && w.chk[FrmWzts::ChkLoop]->isEnabled() &&
                w.cb[FrmWzts::CbTestPlay]->isEnabled());

        // Clearing the play-sound box greys out every control that only matters for sound, and the
        // flags saved below then read 000.
        w.chk[FrmWzts::ChkPlaySound]->setChecked(false);
        QVERIFY(!w.txt1->isEnabled() && !w.chk[FrmWzts::ChkLoop]->isEnabled() &&
                !w.cb[FrmWzts::CbAddSound]->isEnabled() && !w.cb[FrmWzts::CbStopTest]->isEnabled());

        w.txt0[0]->setPlainText(QStringLiteral("三行\n文字\n提示"));
        w.co->setCurrentIndex(3);
        w.cb[FrmWzts::CbApply]->click(); // 应用: stays open
        // Apply writes the lines back joined by ||, and it saves the combo box's index 3 rather
        // than its text; result() stays 0 because the dialog is still open.
        QCOMPARE(b.file.ReadSettingText(Section, QStringLiteral("文本框1"), {}),
                 QStringLiteral("三行||文字||提示"));
        QCOMPARE(b.file.ReadSettingText(Section, QStringLiteral("复选框"), {}), QStringLiteral("000"));
        QCOMPARE(b.file.ReadSettingInt(Section, QStringLiteral("组合框"), -1), 3);
        QCOMPARE(w.result(), 0);

        // Cancel discards this edit, so the file still holds what Apply wrote.
        w.txt0[0]->setPlainText(QStringLiteral("不保存"));
        w.cb[FrmWzts::CbCancel]->click(); // 取消
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(b.file.ReadSettingText(Section, QStringLiteral("文本框1"), {}),
                 QStringLiteral("三行||文字||提示"));
    }

    void settingsWindowKeys()
    {
        Bench b;
        FrmWzts w(b.file, b.lists, b.options, b.ui, b.player);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Focus starts in the text box, so typed keys land in the text.
        QCOMPARE(QApplication::focusWidget(), w.txt0[0]);
        // Enter in the text is a line break, not 确定.
        QTest::keyClick(w.txt0[0], Qt::Key_A);
        QTest::keyClick(w.txt0[0], Qt::Key_Return);
        QTest::keyClick(w.txt0[0], Qt::Key_B);
        QVERIFY(w.isVisible());
        QCOMPARE(w.txt0[0]->toPlainText(), QStringLiteral("a\nb"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // Escape closes without saving; the settings file is not even created.
        QVERIFY(!QFile::exists(b.file.path()));
    }

    void displayWindowCountsDownAndReleasesItsSound()
    {
        Bench b;
        TextReminderSettings s;
        s.text = QStringLiteral("第一行\n第二行");
        // autoClose is counted down in the close button's mnemonic: 2 shows 关闭(&2), and one
        // autoCloseTick drops it to 关闭(&1).
        s.autoClose = 2;
        s.playSound = true;
        s.soundPath = QStringLiteral("/a.wav");
        QPointer<FrmWzts2> w = showFrmWzts2(s, b.options, b.player);
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QCOMPARE(w->windowTitle(), QStringLiteral("文字提示"));
        QVERIFY(w->txt->isReadOnly());
        QCOMPARE(w->txt->toPlainText(), s.text);
        QCOMPARE(w->cb->text(), QStringLiteral("关闭(&2)"));
        // onTop is left at its default here, which keeps the window on top; the next test clears
        // it.
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(QApplication::focusWidget(), w->cb);
        w->model().autoCloseTick();
        QCOMPARE(w->cb->text(), QStringLiteral("关闭(&1)"));
        QTest::keyClick(w.data(), Qt::Key_Escape);
        // The window is deleted once it closes, which is what turns the QPointer null.
        QTRY_VERIFY(w.isNull()); // released at close
        // The sound is played when the window is shown and closed when it closes, both under the
        // same alias.
        QCOMPARE(b.output.calls, (QStringList{"play WenZiTiShi1 /a.wav", "close WenZiTiShi1"}));
    }

    void displayWindowsAreIndependent()
    {
        Bench b;
        TextReminderSettings s;
        s.onTop = false;
        s.text = QStringLiteral("一");
        // Both windows come from one settings object, yet each keeps the text it was shown with,
        // and closing one leaves the other open.
        QPointer<FrmWzts2> first = showFrmWzts2(s, b.options, b.player);
        s.text = QStringLiteral("二");
        QPointer<FrmWzts2> second = showFrmWzts2(s, b.options, b.player);
        QVERIFY(!(first->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(first->cb->text(), QStringLiteral("关闭(&A)"));
        first->cb->click();
        QTRY_VERIFY(first.isNull());
        QVERIFY(!second.isNull() && second->isVisible());
        QCOMPARE(second->txt->toPlainText(), QStringLiteral("二"));
        second->close();
        QTRY_VERIFY(second.isNull());
    }

    // Closing the program after the tasks waits for the reminder they put up.
    void programEndsOnceTheReminderIsClosed()
    {
        QTemporaryDir folder;
        FakePlatform fake;
        Platform platform = fake.platform();
        ScriptedUi ui;
        Application app(platform, ui, folder.path() + u'/', QStringLiteral("tavrin.ini"));
        TextReminderSettings s;
        s.text = QStringLiteral("下班前保存文件");
        storeTextReminder(s, app.settings(), app.lists());
        QSignalSpy ended(&app, &Application::unloaded);
        app.executor().RunTask(TextReminder);
        QPointer<FrmWzts2> reminder;
        // The reminder is found among the top-level widgets, keeping the last FrmWzts2 seen.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* r = qobject_cast<FrmWzts2*>(w))
                reminder = r;
        }
        QVERIFY(reminder && reminder->isVisible());
        QCOMPARE(reminder->txt->toPlainText(), s.text);
        // unloadMainWindow succeeds at once, but unloaded is not emitted while the reminder
        // stands; closing it lets exactly one emission through.
        QVERIFY(app.unloadMainWindow());
        QTest::qWait(50);
        QCOMPARE(ended.size(), 0);
        reminder->close();
        QTRY_COMPARE(ended.size(), 1);
    }

    void programGoingTakesItsRemindersAlong()
    {
        QTemporaryDir folder;
        FakePlatform fake;
        Platform platform = fake.platform();
        ScriptedUi ui;
        auto app =
            std::make_unique<Application>(platform, ui, folder.path() + u'/', QStringLiteral("tavrin.ini"));
        TextReminderSettings s;
        s.text = QStringLiteral("循环的提示");
        s.playSound = s.loop = true;
        s.soundPath = QStringLiteral("/a.wav");
        app->executor().showTextReminder(s);
        QPointer<FrmWzts2> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* r = qobject_cast<FrmWzts2*>(w))
                open = r;
        }
        QVERIFY(open);
        // Even with a looping sound, destroying the Application destroys the open reminder with
        // it, before reset returns.
        app.reset();
        QVERIFY(open.isNull());
    }
};

QTEST_MAIN(TestTextReminderWindows)
#include "tst_textreminderwindows.moc"
