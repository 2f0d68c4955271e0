/*
 * Exercises MainWindowModel and its run through test::Rig, which bundles the model, the run, a
 * fake clock, options, lists, a scripted UI and a log of calls made to the system. Tests choose a
 * method and tasks, press Start, and then drive time by calling tickTask by hand. They check the
 * status lines, the model's signals and the ordered calls the run makes. Other slots cover the
 * task checkbox exclusions, Start's checks before a run, the repeat and exit options, and the date
 * and uptime helpers.
 */
#include "core/StringTable.h"
#include "support/Rig.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

class TestMainWindowModel : public QObject {
    Q_OBJECT
private slots:
    void countdownOfFiveSecondsFiresOnTheSixthTick()
    {
        Rig rig;
        // Standby is listed first, yet Lock is called before it, and the standby task is logged as
        // Suspend.
        rig.countdown(0, 0, 5, {Standby, Lock});
        QVERIFY(rig.model.pressStart());
        QVERIFY(rig.model.isRunActive());

        for (int tick = 1; tick <= 6; ++tick) {
            rig.run.tickTask();
            // The first tick shows zero elapsed, so a 5 s countdown shows 5, 4, 3, 2, 1 remaining
            // over ticks 1 to 5 and fires on tick 6 with 0 left.
            const int shownElapsed = tick - 1;
            const int shownRemaining = 5 - shownElapsed;
            QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                     QStringLiteral("已过时间：0天,0小时,0分,%1秒").arg(shownElapsed));
            QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                     QStringLiteral("已过秒数：%1秒").arg(shownElapsed));
            QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime),
                     QStringLiteral("还剩时间：0天,0小时,0分,%1秒").arg(shownRemaining));
            QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds),
                     QStringLiteral("还剩秒数：%1秒").arg(shownRemaining));
            if (tick < 6)
                QVERIFY2(rig.calls().isEmpty(), qPrintable(QString::number(tick)));
        }
        QCOMPARE(rig.calls(), (QStringList{"Lock", "Suspend"}));
        QVERIFY(!rig.model.isRunActive());
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime),
                 QStringLiteral("还剩时间：0天,0小时,0分,0秒")); // kept after the run
    }

    void ticksThatDoNotFireChangeOnlyTheStatusLines()
    {
        Rig rig;
        rig.countdown(0, 0, 2, {Lock});
        QVERIFY(rig.model.pressStart());
        // Ticks that do not fire emit only statusChanged. For a 2 s countdown the third tick is
        // the one that fires.
        QSignalSpy changed(&rig.model, &MainWindowModel::changed);
        QSignalSpy status(&rig.model, &MainWindowModel::statusChanged);
        rig.run.tickTask();
        rig.run.tickTask();
        QCOMPARE(status.count(), 2);
        QCOMPARE(changed.count(), 0);
        rig.run.tickTask(); // fires and ends the run: the buttons and lists change too
        QVERIFY(changed.count() >= 1);
        QCOMPARE(rig.calls(), QStringList{"Lock"});
    }

    void zeroCountdownFiresOnTheFirstTick()
    {
        Rig rig;
        // A zero countdown fires on the first tick.
        rig.countdown(0, 0, 0, {MonitorOff});
        QVERIFY(rig.model.pressStart());
        rig.run.tickTask();
        QCOMPARE(rig.calls(), QStringList{"MonitorOff"});
    }

    void countsAcrossMinutesAndHours()
    {
        Rig rig;
        rig.countdown(1, 0, 0, {Lock});
        rig.model.pressStart();
        // After 62 ticks the elapsed time shows 61 s (1 min 1 s), and 3600 - 61 = 3539 s remain,
        // which is 58 min 59 s.
        for (int i = 0; i < 62; ++i)
            rig.run.tickTask();
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("已过时间：0天,0小时,1分,1秒"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime),
                 QStringLiteral("还剩时间：0天,0小时,58分,59秒"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds),
                 QStringLiteral("还剩秒数：3539秒"));
        QVERIFY(rig.calls().isEmpty());
    }

    void fixedOrderRunsReturningTasksThenOneSystemTask()
    {
        Rig rig;
        // Clicked in mixed order, the tasks run as Lock, HangUp and MonitorOff, then the single
        // system task Hibernate. TextReminder leaves no entry in the call log.
        for (int k : {TextReminder, MonitorOff, HangUp, Hibernate, Lock})
            rig.model.clickTask(k, true);
        rig.run.FireTasks();
        QCOMPARE(rig.calls(), (QStringList{"Lock", "HangUp", "MonitorOff", "Hibernate"}));
    }

    void repeatTwiceThenCloseTheProgram()
    {
        Rig rig;
        // A repeat count of 2 means three runs in all, so Lock is called three times. With the
        // exit option set, unload is logged once and last. The loop ends as soon as the run stops,
        // and 20 ticks is only an upper bound.
        rig.options.OptionChoices[ChoiceRepeatCount] = 2;
        rig.options.OptionFlags[OptExitAfterTasks] = 1;
        rig.countdown(0, 0, 1, {Lock});
        rig.model.pressStart();
        for (int i = 0; i < 20 && rig.model.isRunActive(); ++i)
            rig.run.tickTask();
        QCOMPARE(rig.calls().count("Lock"), 3);
        QCOMPARE(rig.calls().count("unload"), 1);
        QCOMPARE(rig.calls().last(), QStringLiteral("unload"));
        QVERIFY(!rig.model.isRunActive());
        QCOMPARE(rig.run.repeatState(), 0);
    }

    void repeatsWithoutClosingWhenTheOptionIsOff()
    {
        Rig rig;
        rig.options.OptionChoices[ChoiceRepeatCount] = 1;
        // With count 1, the run restarts after the first firing with repeatState at 1. The next
        // tick fires again and ends the run.
        rig.countdown(0, 0, 0, {Lock});
        rig.model.pressStart();
        rig.run.tickTask();
        QVERIFY(rig.model.isRunActive()); // restarted for the repeat
        QCOMPARE(rig.run.repeatState(), 1);
        rig.run.tickTask();
        QVERIFY(!rig.model.isRunActive());
        QCOMPARE(rig.calls(), (QStringList{"Lock", "Lock"}));
    }

    void shutDownEndsWithoutTheAfterStep()
    {
        Rig rig;
        rig.options.OptionChoices[ChoiceRepeatCount] = 3;
        rig.options.OptionFlags[OptExitAfterTasks] = 1;
        // Despite a repeat count of 3, no repeat follows the shutdown, and TaskReturned stays
        // false.
        rig.countdown(0, 0, 0, {Lock, ShutDown});
        rig.model.pressStart();
        rig.run.tickTask();
        // Lock was cleared by 关机; the window is cancelled and unloaded before the machine goes down.
        QCOMPARE(rig.calls(), (QStringList{"cancel", "unload", "PowerOff"}));
        QVERIFY(!rig.executor.TaskReturned());
        QVERIFY(!rig.model.isRunActive());
    }

    void taskCheckboxRules_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("selection");
        // packedTasks gives one digit per task kind, twelve in all, and the expected strings show
        // which boxes stay checked after each click sequence.
        QTest::newRow("lock after shut down clears it") << QList<int>{ShutDown, Lock} << "000010000000";
        QTest::newRow("shut down after lock clears lock") << QList<int>{Lock, ShutDown} << "100000000000";
        QTest::newRow("standby keeps lock") << QList<int>{Lock, Standby} << "000110000000";
        QTest::newRow("hibernate keeps lock, clears standby")
            << QList<int>{Lock, Standby, Hibernate} << "000010010000";
        QTest::newRow("restart clears everything system")
            << QList<int>{Hibernate, Lock, Restart} << "010000000000";
        QTest::newRow("others combine")
            << QList<int>{ClosePrograms, HangUp, OpenFiles, TimeSync, LogOff} << "001001101001";
    }

    void taskCheckboxRules()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, selection);
        Rig rig;
        for (int k : clicks)
            rig.model.clickTask(k, true);
        QCOMPARE(rig.model.packedTasks(), selection);
    }

    void startRefusesWithoutATask()
    {
        Rig rig;
        // Start with no task checked shows one message and does not begin a run.
        rig.countdown(0, 0, 5, {});
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::NoTaskSelected)});
        QVERIFY(!rig.model.isRunActive());
    }

    void regularScheduleWithAnEmptyGridDoesNotStart()
    {
        Rig rig;
        // A regular schedule needs at least one day chosen in its grid.
        rig.model.setCombo(MainWindowModel::CboMethod, RegularSchedule);
        rig.model.clickTask(Lock, true);
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskSelectGridDay)});
        QVERIFY(!rig.model.isRunActive());
    }

    void startChecksTheLists()
    {
        Rig rig;
        QTemporaryDir folder;
        // The list files are read from this empty folder, given with a trailing separator.
        rig.lists.programFolder = folder.path() + u'/';
        rig.countdown(0, 0, 5, {ClosePrograms, OpenFiles});
        // With no list file the first question is asked. Answering No aborts Start without opening
        // a window.
        rig.ui.answers = {false};
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskAddProgramsToClose)});
        QVERIFY(rig.ui.opened.isEmpty());
        QVERIFY(!rig.model.isRunActive());

        // A list with entries but none checked asks the second question; Yes opens the window.
        QFile file(folder.filePath("关闭程序.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A leading 0 leaves the program unchecked, and lines end in CRLF.
        file.write("0gedit\r\n");
        file.close();
        rig.ui.shown.clear();
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskSelectProgramsToClose)});
        QCOMPARE(rig.ui.opened, QList<Ui::Window>{Ui::Window::ClosePrograms});

        QVERIFY(file.open(QIODevice::WriteOnly));
        // With a checked program and a checked file, Start succeeds.
        file.write("1gedit\r\n");
        file.close();
        QFile files(folder.filePath("打开文件.txt"));
        QVERIFY(files.open(QIODevice::WriteOnly));
        files.write("1/tmp/a.txt\r\n");
        files.close();
        QVERIFY(rig.model.pressStart());
    }

    void rightClicksOpenTheTasksWindows()
    {
        Rig rig;
        // Right-clicking every kind opens windows only for the four kinds that have one, in kind
        // order.
        for (int k = 0; k < TaskKindCount; ++k)
            rig.model.rightClickTask(k);
        QCOMPARE(rig.ui.opened, (QList<Ui::Window>{Ui::Window::ClosePrograms, Ui::Window::OpenFiles,
                                                   Ui::Window::TextReminder, Ui::Window::TimeSync}));
    }

    void cancelKeepsTheStatusLines()
    {
        Rig rig;
        rig.countdown(0, 1, 0, {Lock});
        rig.model.pressStart();
        rig.run.tickTask();
        rig.run.tickTask();
        const QString remaining = rig.model.statusLine(MainWindowModel::TeRemainingTime);
        // Cancel keeps the last status line, resets repeatState and empties the counters.
        rig.model.pressCancel();
        QVERIFY(!rig.model.isRunActive());
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime), remaining);
        QCOMPARE(rig.run.repeatState(), 0);
        QVERIFY(rig.run.counters().empty());
    }

    void methodChoiceSetsLabelsAndVisibility()
    {
        Rig rig;
        // Once shows bare labels and the one-time date row. Advanced scheduling disables the task
        // boxes and shows the condition button.
        rig.model.setCombo(MainWindowModel::CboMethod, Once);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime), QStringLiteral("已过时间："));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds), QStringLiteral("还剩秒数："));
        QVERIFY(rig.model.isComboVisible(MainWindowModel::CboOnceDay) &&
                !rig.model.isComboVisible(MainWindowModel::CboCountdownHours) &&
                !rig.model.isComboVisible(MainWindowModel::CboIdleHours));
        QVERIFY(rig.model.isOnceRowVisible() && !rig.model.areIdleUnitsVisible());
        rig.model.setCombo(MainWindowModel::CboMethod, AdvancedSchedule);
        QVERIFY(!rig.model.areTasksEnabled());
        QVERIFY(rig.model.isConditionButtonVisible());
    }

    void presentDateAndUptime()
    {
        Rig rig;
        rig.fake.clock.setNow(QDateTime(QDate(2026, 4, 30), QTime(22, 7, 9)));
        // Writes the current date and time into the combos from position 14 of the packed string.
        // The 30th appears as 29, its list position, followed by hour, minute and second as two
        // digits each.
        rig.model.pressPresentDate();
        QCOMPARE(rig.model.packedCombos().mid(14), QStringLiteral("29220709"));
        // An uptime of 26 h 5 min 9.999 s shows as 26:5:9: hours do not wrap at 24 and the
        // milliseconds are dropped.
        rig.fake.clock.setUptimeMs((26 * 3600 + 5 * 60 + 9) * 1000LL + 999);
        QCOMPARE(rig.model.uptimeLine(), QStringLiteral("系统已经运行时间：26:5:9"));
    }
};

// No widgets are built here, so a core application suffices.
QTEST_GUILESS_MAIN(TestMainWindowModel)
#include "tst_mainwindowmodel.moc"
