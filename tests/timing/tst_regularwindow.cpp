#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "support/ScriptedUi.h"
#include "timing/MainWindowModel.h"
#include "timing/RegularSchedule.h"
#include "timing/FrmDsdc2.h"
#include "timing/frmDsdc1.h"

#include "core/Options.h"
#include "lists/ListContext.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

class TestRegularWindow : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(w.current().toKey(), g.toKey());
        QVERIFY(!w.Chk[3]->isEnabled()); // under 每天, keeps its check
        QVERIFY(w.Chk[3]->isChecked());
        QVERIFY(w.Chk[9]->isEnabled());   // 每小时 not checked
        QVERIFY(!w.Chk[40]->isEnabled()); // under 每分
        QCOMPARE(w.Chk[8]->text(), QStringLiteral("00"));
        QCOMPARE(w.Chk[32]->text(), QStringLiteral("每小时"));
        QCOMPARE(w.Chk[7]->text(), QStringLiteral("星期日"));
        QCOMPARE(w.fr[2]->title(), QStringLiteral("选择几分执行任务(可多选)"));
        QCOMPARE(w.btn[0]->toolTip(), LoadResText(440));

        w.Chk[0]->click(); // clearing 每天 enables the weekdays again
        QVERIFY(w.Chk[3]->isEnabled());
        w.Chk[32]->click();
        QVERIFY(!w.Chk[9]->isEnabled());
    }

    void buttonsStoreOrDiscard()
    {
        QTemporaryDir dir;
        SettingsFile ini(dir.filePath("tavrin.ini"));
        {
            frmDsdc1 w(ini);
            w.Chk[1]->click();
            w.btn[1]->click(); // 应用
            QVERIFY(RegularGrid::load(ini).boxes[1]);
            w.Chk[2]->click();
            w.show();
            QTest::keyClick(&w, Qt::Key_Escape); // 取消
            QVERIFY(!w.isVisible());
            QVERIFY(!RegularGrid::load(ini).boxes[2]);
        }
        {
            frmDsdc1 w(ini);
            w.Chk[60]->click();
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.Chk[61]->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // 确定 is the default
            QVERIFY(!w.isVisible());
            QVERIFY(RegularGrid::load(ini).boxes[60]);
        }
    }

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
            QVERIFY(!w.Btn[13]->isEnabled());
            QCOMPARE(w.Cbo[0]->currentText(), QStringLiteral("每年"));
            QCOMPARE(w.Cbo[2]->count(), 39);
            QCOMPARE(w.La[7]->text(), QStringLiteral("任务(&S)："));
            QCOMPARE(w.Btn[3]->toolTip(), LoadResText(415));
            w.Cbo[6]->setCurrentIndex(ClosePrograms);
            emit w.Cbo[6]->activated(ClosePrograms);
            QVERIFY(w.Btn[13]->isEnabled());
            w.Btn[3]->click(); // 添加
            QCOMPARE(w.ls->count(), 1);
            QVERIFY(w.ls->item(0)->text().endsWith(QStringLiteral("----000509303105")));
            w.Btn[0]->click(); // 确定
        }
        QVERIFY(!QFileInfo::exists(folders.workingFolder()));
        QCOMPARE(LoadScheduleFile(folders.scheduleFile()).size(), 1);
        QCOMPARE(ini.ReadSettingText(QStringLiteral("定时多次(高级)"), QStringLiteral("组合框"), {}),
                 QStringLiteral("----000509303105"));
    }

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
        QString expected(94, u'0');
        for (int i : {1, 3, 5, 16, 20, 33, 63})
            expected[i] = u'1';
        QCOMPARE(RegularGrid::load(app.settings()).toKey(), expected);
        QCOMPARE(app.model().method(), int(RegularSchedule));
        QCOMPARE(app.model().taskTimerStates(), (std::array<bool, 3>{false, true, false}));
        QCOMPARE(app.model().grid().toKey(), expected);
        app.unloadMainWindow();
    }
};

QTEST_MAIN(TestRegularWindow)
#include "tst_regularwindow.moc"
