/*
 * Tests the two repeat-schedule windows and starting a regular schedule from the command line.
 * frmDsdc1 reads a RegularGrid of check boxes from a SettingsFile and writes it back, and its
 * wildcard boxes (每天, 每小时, 每分) disable the boxes of their groups. FrmDsdc2 builds entries from
 * combo boxes and stores them to the settings and the schedule file. Application::startup parses a
 * command line into a grid and starts the run without showing anything.
 */
#include "core/Options.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "lists/ListContext.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "support/ScriptedUi.h"
#include "timing/FrmDsdc2.h"
#include "timing/MainWindowModel.h"
#include "timing/RegularSchedule.h"
#include "timing/TimingRun.h"
#include "timing/frmDsdc1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

class TestRegularWindow : public QObject {
    Q_OBJECT
private slots:
    // Saves a grid with five boxes set, then checks that the window reads it back with the same
    // key. Boxes under a checked wildcard are disabled but keep their own checks.
    void loadsTheGridAndWildcardsDisableTheirGroup()
    {
        QTemporaryDir dir;
        SettingsFile ini(dir.filePath("tavrin.ini"));
        RegularGrid g;
        for (int i : {0, 3, 9, 93, 40})
            g.boxes[i] = 1;
        g.save(ini);
        frmDsdc1 w(ini);
        QCOMPARE(w.windowTitle(), QStringLiteral("定时多次(常规)"));
        // toKey compares every box of the two grids at once.
        QCOMPARE(w.current().toKey(), g.toKey());
        QVERIFY(!w.Chk[frmDsdc1::ChkWednesday]->isEnabled()); // under 每天, keeps its check
        QVERIFY(w.Chk[frmDsdc1::ChkWednesday]->isChecked());
        QVERIFY(w.Chk[frmDsdc1::ChkFirstHour + 1]->isEnabled());    // 每小时 not checked
        QVERIFY(!w.Chk[frmDsdc1::ChkFirstMinute + 7]->isEnabled()); // under 每分
        QCOMPARE(w.Chk[frmDsdc1::ChkFirstHour]->text(), QStringLiteral("00"));
        QCOMPARE(w.Chk[frmDsdc1::ChkEveryHour]->text(), QStringLiteral("每小时"));
        QCOMPARE(w.Chk[frmDsdc1::ChkSunday]->text(), QStringLiteral("星期日"));
        QCOMPARE(w.fr[frmDsdc1::FrMinutes]->title(), QStringLiteral("选择几分执行任务(可多选)"));
        QCOMPARE(w.btn[frmDsdc1::BtnOk]->toolTip(), LoadResText(Text::HintOk));

        // Clicking toggles the wildcard, so 每天 is cleared and 每小时 is set, each changing which
        // boxes are enabled.
        w.Chk[frmDsdc1::ChkEveryDay]->click(); // clearing 每天 enables the weekdays again
        QVERIFY(w.Chk[frmDsdc1::ChkWednesday]->isEnabled());
        w.Chk[frmDsdc1::ChkEveryHour]->click();
        QVERIFY(!w.Chk[frmDsdc1::ChkFirstHour + 1]->isEnabled());
    }

    // 应用 stores at once and keeps the window open. Esc closes it without storing the changes made
    // since. Enter on a focused check box reaches the default 确定, which stores and closes.
    void buttonsStoreOrDiscard()
    {
        QTemporaryDir dir;
        SettingsFile ini(dir.filePath("tavrin.ini"));
        {
            frmDsdc1 w(ini);
            w.Chk[frmDsdc1::ChkMonday]->click();
            w.btn[frmDsdc1::BtnApply]->click(); // 应用
            QVERIFY(RegularGrid::load(ini).boxes[frmDsdc1::ChkMonday]);
            w.Chk[frmDsdc1::ChkTuesday]->click();
            w.show();
            QTest::keyClick(&w, Qt::Key_Escape); // 取消
            QVERIFY(!w.isVisible());
            QVERIFY(!RegularGrid::load(ini).boxes[frmDsdc1::ChkTuesday]);
        }
        {
            frmDsdc1 w(ini);
            w.Chk[frmDsdc1::ChkFirstMinute + 27]->click();
            w.show();
            w.activateWindow();
            // The window must be active before the key is sent, or the key would not reach the
            // focused box.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.Chk[frmDsdc1::ChkFirstMinute + 28]->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // 确定 is the default
            QVERIFY(!w.isVisible());
            QVERIFY(RegularGrid::load(ini).boxes[frmDsdc1::ChkFirstMinute + 27]);
        }
    }

    // The window is opened at a fixed time. Choosing 关闭程序 makes the code end in 05 and enables 设置,
    // and a double click on the entry puts that task back into the combo.
    void advancedWindowAddsAndStores()
    {
        QTemporaryDir dir;
        SettingsFile ini(dir.filePath("tavrin.ini"));
        ListContext lists{dir.path() + u'/', {}, false, false};
        const Options options = Options::defaults();
        test::ScriptedUi ui;
        const ScheduleFolders folders{lists.programFolder};
        {
            FrmDsdc2 w(ini, lists, options, ui, QDateTime(QDate(2026, 1, 5), QTime(8, 29, 30)));
            QCOMPARE(w.windowTitle(), QStringLiteral("定时多次(高级)"));
            QVERIFY(!w.Btn[FrmDsdc2::BtnSetUp]->isEnabled());
            QCOMPARE(w.Cbo[FrmDsdc2::CboYear]->currentText(), QStringLiteral("每年"));
            QCOMPARE(w.Cbo[FrmDsdc2::CboDay]->count(), 39);
            QCOMPARE(w.La[FrmDsdc2::LaFirstCombo + int(FrmDsdc2::CboTask)]->text(),
                     QStringLiteral("任务(&S)："));
            QCOMPARE(w.Btn[FrmDsdc2::BtnAdd]->toolTip(), LoadResText(Text::HintAddEntry));
            w.Cbo[FrmDsdc2::CboTask]->setCurrentIndex(ClosePrograms);
            // setCurrentIndex does not emit activated, and the window reacts to activated, so the
            // signal is emitted by hand.
            emit w.Cbo[FrmDsdc2::CboTask]->activated(ClosePrograms);
            QVERIFY(w.Btn[FrmDsdc2::BtnSetUp]->isEnabled());
            w.Btn[FrmDsdc2::BtnAdd]->click(); // 添加
            QCOMPARE(w.ls->count(), 1);
            QVERIFY(w.ls->item(0)->text().endsWith(QStringLiteral("----000509303105")));
            // Back to a task without a list, then a double click on the entry: 设置 follows
            // the entry's task, so its list can be edited.
            w.Cbo[FrmDsdc2::CboTask]->setCurrentIndex(ShutDown);
            emit w.Cbo[FrmDsdc2::CboTask]->activated(ShutDown);
            QVERIFY(!w.Btn[FrmDsdc2::BtnSetUp]->isEnabled());
            // The double click loads the entry's code into the combos, task included, so 设置 is
            // enabled again.
            emit w.ls->itemDoubleClicked(w.ls->item(0));
            QCOMPARE(w.Cbo[FrmDsdc2::CboTask]->currentIndex(), int(ClosePrograms));
            QVERIFY(w.Btn[FrmDsdc2::BtnSetUp]->isEnabled());
            w.Btn[FrmDsdc2::BtnOk]->click(); // 确定
        }
        {
            // Opened again on the stored code, whose task has a list.
            FrmDsdc2 w(ini, lists, options, ui, QDateTime(QDate(2026, 1, 5), QTime(8, 29, 30)));
            QVERIFY(w.Btn[FrmDsdc2::BtnSetUp]->isEnabled());
        }
        // Closing the window removes its working folder and leaves one stored entry, with its code
        // kept under the window's section and key.
        QVERIFY(!QFileInfo::exists(folders.workingFolder()));
        QCOMPARE(loadScheduleFile(folders.scheduleFile()).size(), 1);
        QCOMPARE(ini.ReadSettingText(QStringLiteral("定时多次(高级)"), QStringLiteral("组合框"), {}),
                 QStringLiteral("----000509303105"));
    }

    // A command line naming 关机, the regular method and a field of times must set the grid, the
    // method and the run without any message.
    void commandLineChecksConfirmsAndStarts()
    {
        QTemporaryDir dir;
        FakePlatform fake;
        Platform platform = fake.platform();
        test::ScriptedUi ui;
        fake.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(8, 0, 0)));
        Application app(platform, ui, dir.path() + u'/', QStringLiteral("tavrin.ini"));
        app.startup(QStringLiteral("关机 定时多次（常规） 135,0812,0030"));
        QVERIFY(ui.shown.isEmpty());
        // The expected key has 94 positions, with seven of them set by the argument.
        QString expected(94, u'0');
        for (int i : {1, 3, 5, 16, 20, 33, 63})
            expected[i] = u'1';
        QCOMPARE(RegularGrid::load(app.settings()).toKey(), expected);
        QCOMPARE(app.model().method(), int(RegularSchedule));
        // Only the second of the run's three task timers is active after the start.
        QCOMPARE(app.run().taskTimerStates(), (std::array<bool, 3>{false, true, false}));
        QCOMPARE(app.run().grid().toKey(), expected);
        app.unloadMainWindow();
    }
};

QTEST_MAIN(TestRegularWindow)
#include "tst_regularwindow.moc"
