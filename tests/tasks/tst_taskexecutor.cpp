/*
 * Checks which system calls TaskExecutor makes for each task kind and whether the kind counts as
 * returning, through the Rig's fakes. Per the rows, shut-down, restart and log-off first log
 * "cancel" and "unload", then make the system call, and do not return; standby, lock, hang-up,
 * hibernate and monitor-off make one call and return. The rest covers a refused call and
 * runTaskNow's handling of closing after a task and of a running countdown.
 */
#include "support/Rig.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

class TestTaskExecutor : public QObject {
    Q_OBJECT
private slots:
    void runTask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("returned");
        QTest::newRow("shut down") << int(ShutDown) << QStringList{"cancel", "unload", "PowerOff"} << false;
        QTest::newRow("restart") << int(Restart) << QStringList{"cancel", "unload", "Reboot"} << false;
        QTest::newRow("log off") << int(LogOff) << QStringList{"cancel", "unload", "Terminate"} << false;
        QTest::newRow("standby") << int(Standby) << QStringList{"Suspend"} << true;
        QTest::newRow("lock") << int(Lock) << QStringList{"Lock"} << true;
        QTest::newRow("hang up") << int(HangUp) << QStringList{"HangUp"} << true;
        QTest::newRow("hibernate") << int(Hibernate) << QStringList{"Hibernate"} << true;
        QTest::newRow("monitor off") << int(MonitorOff) << QStringList{"MonitorOff"} << true;
        // With no display set for the text reminder the task makes no call and still counts as
        // returned.
        QTest::newRow("text reminder without a display") << int(TextReminder) << QStringList{} << true;
    }

    void runTask()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        QFETCH(bool, returned);
        Rig rig;
        rig.executor.RunTask(kind);
        QCOMPARE(rig.calls(), calls);
        QCOMPARE(rig.executor.TaskReturned(), returned);
    }

    void refusedShutDownKeepsTheProgram()
    {
        Rig rig;
        // The fake fails PowerOff with this message; the executor then logs "revive" after the
        // failed call and shows the refusal under the task's name.
        rig.fake.machine.refuse("PowerOff", "Access denied");
        rig.executor.RunTask(ShutDown);
        QCOMPARE(rig.calls(), (QStringList{"cancel", "unload", "PowerOff", "revive"}));
        QCOMPARE(rig.ui.shown, QStringList{"系统拒绝执行“关机”：Access denied"});
        QVERIFY(!rig.executor.TaskReturned()); // no repeat, no closing after a failed shut-down
    }

    void refusedStandbyIsReportedAndReturns()
    {
        Rig rig;
        rig.fake.machine.refuse("Suspend", "Interactive authentication required.");
        rig.executor.RunTask(Standby);
        // A refused standby is reported the same way, but the task still returns.
        QCOMPARE(rig.ui.shown, QStringList{"系统拒绝执行“待机”：Interactive authentication required."});
        QVERIFY(rig.executor.TaskReturned());
    }

    void runNowClosesTheProgramAfterAReturningTask()
    {
        Rig rig;
        rig.options.OptionFlags[OptExitAfterTasks] = 1;
        rig.executor.runTaskNow(Lock);
        // Lock returns, so with OptExitAfterTasks set runTaskNow unloads right after it.
        QCOMPARE(rig.calls(), (QStringList{"Lock", "unload"}));
    }

    void runNowLeavesARunningCountdownAlone()
    {
        Rig rig;
        rig.countdown(0, 5, 0, {Hibernate});
        rig.model.pressStart();
        rig.executor.runTaskNow(Lock);
        // Running a returning task now does not stop a countdown that is already running.
        QVERIFY(rig.model.isRunActive());
        // Shut down presses Cancel and unloads once, not again for option 7.
        rig.options.OptionFlags[OptExitAfterTasks] = 1;
        rig.executor.runTaskNow(ShutDown);
        QVERIFY(!rig.model.isRunActive());
        // ShutDown stops the countdown and its one "unload" is the only one, so the exit option
        // adds no second unload.
        QCOMPARE(rig.calls().count("unload"), 1);
    }
};

QTEST_GUILESS_MAIN(TestTaskExecutor)
#include "tst_taskexecutor.moc"
