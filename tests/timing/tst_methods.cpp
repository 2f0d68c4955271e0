/*
 * Drives each timing method through the test rig and checks when its tasks fire and what the
 * status lines show. Each test builds a fresh Rig, picks a method and its values with setCombo,
 * ticks a task, and presses start. It then advances rig.fake.clock and calls rig.run.tickTask;
 * rig.calls() lists the tasks that ran. Monitor methods read a condition that storeCondition
 * writes into rig.settings, and rig.probes sets the idle, memory, CPU, network and process
 * readings each tick sees. Data-driven cases cover month-end targets for the once method and the
 * number validation behind combo histories.
 */
#include "core/StringTable.h"
#include "support/Rig.h"
#include "timing/ConditionSettings.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

namespace {

// Stores a monitor's condition as its window's 确定 would.
void storeCondition(Rig& rig, int method, std::vector<int> co, const QString& number = QStringLiteral("0"),
                    const QString& program = {})
{
    // Loading first keeps every condition field this helper does not set at its stored or default
    // value. Only co, number and program are overwritten before saving. The tests call it before
    // selecting the method in the model.
    ConditionSettings s = ConditionSettings::load(method, rig.settings, rig.ui);
    s.co = std::move(co);
    s.number = number;
    s.program = program;
    s.save(rig.settings);
}

// Ticks until the tasks ran or \a limit ticks passed; returns the tick that fired, or 0.
int ticksUntilFired(Rig& rig, int limit, const std::function<void(int)>& beforeTick = {})
{
    // Each pass moves the fake clock one second before tickTask, so tick n runs n seconds after
    // the call. Ticks start at 1, so a return of 0 always means nothing fired.
    for (int tick = 1; tick <= limit; ++tick) {
        // The hook runs before the clock moves, so the readings it sets are the ones that tick
        // sees.
        if (beforeTick)
            beforeTick(tick);
        rig.fake.clock.advanceSeconds(1);
        rig.run.tickTask();
        if (!rig.calls().isEmpty())
            return tick;
    }
    return 0;
}

} // namespace

class TestMethods : public QObject {
    Q_OBJECT
private slots:
    // With the idle reading held at 3 and a duration of 10 seconds, the tasks fire on tick 11, one
    // tick past the duration.
    void idleFiresAfterDurationPlusOneIdleTicks()
    {
        Rig rig;
        rig.model.setCombo(MainWindowModel::CboMethod, Idle);
        rig.model.setCombo(MainWindowModel::CboIdleSeconds, 10);
        rig.model.clickTask(Lock, true);
        rig.probes.idle = 3;
        QVERIFY(rig.model.pressStart());
        QCOMPARE(ticksUntilFired(rig, 30), 11);
    }

    // The idle reading is 5 on every tick except the sixth, where 0 marks fresh input. The count
    // restarts there and again needs 11 ticks, so firing lands on tick 17.
    void inputRestartsTheIdleDuration()
    {
        Rig rig;
        rig.model.setCombo(MainWindowModel::CboMethod, Idle);
        rig.model.setCombo(MainWindowModel::CboIdleSeconds, 10);
        rig.model.clickTask(Lock, true);
        rig.model.pressStart();
        // Input within the last second on tick 6: the whole duration starts again.
        const int fired = ticksUntilFired(rig, 40, [&](int tick) { rig.probes.idle = tick == 6 ? 0 : 5; });
        QCOMPARE(fired, 6 + 11);
    }

    // The reading fails only after start succeeded. Twenty ticks pass without firing, and the
    // remaining line still shows the full 1 second, so a failed read never advances the count.
    void failingIdleReadingNeverFires()
    {
        Rig rig;
        rig.model.setCombo(MainWindowModel::CboMethod, Idle);
        rig.model.setCombo(MainWindowModel::CboIdleSeconds, 1);
        rig.model.clickTask(ShutDown, true);
        QVERIFY(rig.model.pressStart());
        rig.probes.idleWorks = false;
        QCOMPARE(ticksUntilFired(rig, 20), 0);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds), QStringLiteral("还剩秒数：1秒"));
    }

    // The failure is set before the method is chosen, so the elapsed line already shows the
    // cannot-read text. pressStart then shows exactly one message, returns false and starts no
    // run.
    void idleWithoutATrustworthySourceIsRefused()
    {
        Rig rig;
        rig.probes.idleWorks = false;
        rig.model.setCombo(MainWindowModel::CboMethod, Idle);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("空闲时间：") + LoadResText(Text::CannotRead));
        rig.model.clickTask(Lock, true);
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::IdleTimeUnavailable)});
        QVERIFY(!rig.model.isRunActive());
    }

    // The elapsed line reports the third memory field, 524,288 KB. The seconds line shows the same
    // amount in MB, 524288 / 1024 = 512, with the first field as a percent. After two ticks the
    // elapsed count is 1 second, and the third tick fires. The live-reading timer is off during
    // the run and back on once it ends.
    void memoryMonitor()
    {
        Rig rig;
        storeCondition(rig, MemoryMonitor, {0, 0, 2, 0}); // 大于 0 KB for 2 s
        rig.model.setCombo(MainWindowModel::CboMethod, MemoryMonitor);
        rig.model.clickTask(Lock, true);
        rig.probes.mem = {50, 2097152, 524288, 0, 0};
        QVERIFY(rig.model.pressStart());
        QVERIFY(!rig.model.isStatTimerActive());
        QCOMPARE(ticksUntilFired(rig, 2), 0);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("已过时间：0天,0小时,0分,1秒(524,288 KB)"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("已过秒数：1秒(512 MB)(50%)"));
        QCOMPARE(ticksUntilFired(rig, 10), 1);
        // The run is over: the live readings are back.
        QVERIFY(rig.model.isStatTimerActive());
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("全部物理内存：2,097,152 KB(2048 MB)"));
    }

    // A condition of 0,0,0,1 against a reading of 0 never fires in five ticks, and the elapsed
    // count stays at 0 seconds.
    void memoryBelowZeroNeverFires()
    {
        Rig rig;
        storeCondition(rig, MemoryMonitor, {0, 0, 0, 1});
        rig.model.setCombo(MainWindowModel::CboMethod, MemoryMonitor);
        rig.model.clickTask(Lock, true);
        rig.probes.mem = {100, 2097152, 0, 0, 0};
        rig.model.pressStart();
        QCOMPARE(ticksUntilFired(rig, 5), 0);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("已过时间：0天,0小时,0分,0秒( KB)"));
    }

    // A reading exactly at the threshold fails a strict less-than, so six ticks leave elapsed at
    // 0. At 49 the 1-second condition fires on tick 2.
    void cpuEqualToTheThresholdResets()
    {
        Rig rig;
        storeCondition(rig, CpuMonitor, {0, 0, 1, 1, 50}); // 小于 50 % for 1 s
        rig.model.setCombo(MainWindowModel::CboMethod, CpuMonitor);
        rig.model.clickTask(Lock, true);
        rig.probes.cpu = 50;
        rig.model.pressStart();
        QCOMPARE(ticksUntilFired(rig, 6), 0);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("已过秒数：0秒(CPU 占用率：50%)"));
        rig.probes.cpu = 49;
        QCOMPARE(ticksUntilFired(rig, 6), 2);
    }

    // The readings are download 500 and upload 10. The large download is ignored, and an upload
    // equal to 10 fails a strict greater-than. An upload of 11 fires on tick 2 of a 1-second
    // condition.
    void networkUploadComparesUploadOnly()
    {
        Rig rig;
        storeCondition(rig, NetworkMonitor, {0, 0, 1, 1, 0}, QStringLiteral("10")); // 上传时 大于 10
        rig.model.setCombo(MainWindowModel::CboMethod, NetworkMonitor);
        rig.model.clickTask(Lock, true);
        rig.probes.net = {500, 10};
        rig.model.pressStart();
        QCOMPARE(ticksUntilFired(rig, 5), 0);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("已过时间：0天,0小时,0分,0秒(下载流量(KB/s)：500)"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("已过秒数：0秒(上传流量(KB/s)：10)"));
        rig.probes.net = {0, 11};
        QCOMPARE(ticksUntilFired(rig, 5), 2);
    }

    // The program is absent from the start, so its 3-second count begins at once. It appears on
    // tick 3, which resets the count. Three more seconds plus the usual extra tick give 3 + 4 = 7.
    void programClosedCountsAtOnceAndRestartsWhenItAppears()
    {
        Rig rig;
        storeCondition(rig, ProgramMonitor, {0, 0, 3, 1}, {}, QStringLiteral("notepad.exe")); // 关闭后, 3 s
        rig.model.setCombo(MainWindowModel::CboMethod, ProgramMonitor);
        rig.model.clickTask(Lock, true);
        QVERIFY(rig.model.pressStart());
        // pressStart copies the program name from the stored condition into the run.
        QCOMPARE(rig.run.monitoredProgram(), QStringLiteral("notepad.exe"));
        const int fired = ticksUntilFired(rig, 20, [&](int tick) {
            rig.probes.running = tick == 3 ? QStringList{"notepad.exe"} : QStringList{};
        });
        QCOMPARE(fired, 3 + 4);
    }

    // The name match is case-sensitive, so a running notepad.exe does not satisfy Notepad.exe.
    // With the exact name present, a 0-second condition fires on the first tick.
    void programRunningNeedsTheExactName()
    {
        Rig rig;
        storeCondition(rig, ProgramMonitor, {0, 0, 0, 0}, {}, QStringLiteral("Notepad.exe")); // 运行时
        rig.model.setCombo(MainWindowModel::CboMethod, ProgramMonitor);
        rig.model.clickTask(Lock, true);
        rig.probes.running = {"notepad.exe"};
        rig.model.pressStart();
        QCOMPARE(ticksUntilFired(rig, 3), 0);
        rig.probes.running = {"Notepad.exe"};
        QCOMPARE(ticksUntilFired(rig, 3), 1);
    }

    // The scripted answer true accepts the question. pressStart still returns false after showing
    // the ask text, opens the program monitor window once, and starts no run.
    void programMonitorWithoutANameAsks()
    {
        Rig rig;
        rig.model.setCombo(MainWindowModel::CboMethod, ProgramMonitor);
        rig.model.clickTask(Lock, true);
        rig.ui.answers = {true};
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskProgramToMonitor)});
        QCOMPARE(rig.ui.opened, QList<Ui::Window>{Ui::Window::ProgramMonitor});
        QVERIFY(!rig.model.isRunActive());
    }

    // 90061 seconds = 86400 + 3600 + 60 + 1, shown as 1 day, 1 hour, 1 minute and 1 second. For
    // memory, 4,194,304 KB is 4096 MB and 3,145,728 KB is 3072 MB. 1,536 KB shows as 1 MB, since
    // 1536 / 1024 rounds down. Choosing Countdown stops the live-reading timer.
    void liveReadingsWhileIdle()
    {
        Rig rig;
        rig.probes.idle = 90061;
        rig.model.setCombo(MainWindowModel::CboMethod, Idle);
        QVERIFY(rig.model.isStatTimerActive());
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("空闲时间：1天,1小时,1分,1秒"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("空闲秒数：90061秒"));

        rig.probes.mem = {25, 4194304, 3145728, 0, 1536};
        rig.model.setCombo(MainWindowModel::CboMethod, MemoryMonitor);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("全部物理内存：4,194,304 KB(4096 MB)"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("可用物理内存：3,145,728 KB(3072 MB)(75%)"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime),
                 QStringLiteral("全部虚拟内存： KB(0 MB)"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds),
                 QStringLiteral("可用虚拟内存：1,536 KB(1 MB)"));

        rig.probes.cpu = 7;
        rig.model.setCombo(MainWindowModel::CboMethod, CpuMonitor);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime), QStringLiteral("CPU 占用率：7%"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("已过秒数：")); // left as the method set it

        rig.probes.net = {12, 3};
        rig.model.setCombo(MainWindowModel::CboMethod, NetworkMonitor);
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime), QStringLiteral("下载流量(KB/s)：12"));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds),
                 QStringLiteral("上传流量(KB/s)：3"));

        rig.model.setCombo(MainWindowModel::CboMethod, Countdown);
        QVERIFY(!rig.model.isStatTimerActive());
    }

    // The day column is 1-based and the test passes day - 1 as the combo index. Worked rows from
    // 10 April 12:00: day 31 overflows April's 30 days to 1 May 00:00, which is 20 days and 12
    // hours away. The 10th at 11:00 has already passed, so it means 10 May 11:00, 30 days less 1
    // hour. From 20 December, the 5th falls in January, 11 + 5 = 16 days away.
    void onceTarget_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("remaining");
        const QDateTime april10(QDate(2027, 4, 10), QTime(12, 0, 0));
        QTest::newRow("31 April is 1 May")
            << april10 << 31 << QTime(0, 0, 0) << "还剩时间：20天,12小时,0分,0秒";
        QTest::newRow("past today: next month")
            << april10 << 10 << QTime(11, 0, 0) << "还剩时间：29天,23小时,0分,0秒";
        QTest::newRow("later today") << april10 << 10 << QTime(13, 2, 3) << "还剩时间：0天,1小时,2分,3秒";
        QTest::newRow("December rolls into January") << QDateTime(QDate(2026, 12, 20), QTime(0, 0, 0)) << 5
                                                     << QTime(0, 0, 0) << "还剩时间：16天,0小时,0分,0秒";
    }

    // The start is one second before now, so the single tick at now computes the first remaining
    // time. No task may run on that tick.
    void onceTarget()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, day);
        QFETCH(QTime, time);
        QFETCH(QString, remaining);
        Rig rig;
        rig.fake.clock.setNow(now.addSecs(-1));
        rig.model.setCombo(MainWindowModel::CboMethod, Once);
        rig.model.setCombo(MainWindowModel::CboOnceDay, day - 1);
        rig.model.setCombo(MainWindowModel::CboOnceHour, time.hour());
        rig.model.setCombo(MainWindowModel::CboOnceMinute, time.minute());
        rig.model.setCombo(MainWindowModel::CboOnceSecond, time.second());
        rig.model.clickTask(Lock, true);
        QVERIFY(rig.model.pressStart());
        rig.fake.clock.setNow(now);
        rig.run.tickTask();
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime), remaining);
        QVERIFY(rig.calls().isEmpty());
    }

    void onceFiresOnTheTargetSecondEvenWhenATickIsLate()
    {
        // Both a tick exactly on the target second and one three seconds past it must run Lock
        // once.
        for (int lateBy : {0, 3}) {
            Rig rig;
            rig.fake.clock.setNow(QDateTime(QDate(2027, 4, 10), QTime(11, 59, 58)));
            rig.model.setCombo(MainWindowModel::CboMethod, Once);
            rig.model.setCombo(MainWindowModel::CboOnceDay, 9);
            rig.model.setCombo(MainWindowModel::CboOnceHour, 12);
            rig.model.clickTask(Lock, true);
            rig.model.pressStart();
            rig.fake.clock.setNow(QDateTime(QDate(2027, 4, 10), QTime(11, 59, 59)));
            rig.run.tickTask();
            QVERIFY(rig.calls().isEmpty());
            // A machine that was busy or suspended for a moment must not move the target a month.
            rig.fake.clock.setNow(QDateTime(QDate(2027, 4, 10), QTime(12, 0, lateBy)));
            rig.run.tickTask();
            QCOMPARE(rig.calls(), QStringList{"Lock"});
        }
    }

    // Each row gives the start, the 1-based day, the time of day and the expected firing moment. A
    // day past a month's end spills forward by the days it overshoots. For example, 28 February
    // 2027 is the last day, so 30 February becomes 2 March. In 2028, 29 February exists and is
    // kept as it is.
    void onceFiresAcrossMonthEnds_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("fires");
        const QTime midnight(0, 0, 0);
        QTest::newRow("31 November is 1 December") << QDateTime(QDate(2026, 11, 30), QTime(10, 0, 0)) << 31
                                                   << midnight << QDateTime(QDate(2026, 12, 1), midnight);
        QTest::newRow("31 April is 1 May") << QDateTime(QDate(2027, 4, 30), QTime(23, 0, 0)) << 31 << midnight
                                           << QDateTime(QDate(2027, 5, 1), midnight);
        QTest::newRow("30 February is 2 March")
            << QDateTime(QDate(2027, 2, 27), QTime(8, 0, 0)) << 30 << QTime(6, 30, 0)
            << QDateTime(QDate(2027, 3, 2), QTime(6, 30, 0));
        QTest::newRow("29 February of a plain year is 1 March")
            << QDateTime(QDate(2027, 2, 28), QTime(8, 0, 0)) << 29 << midnight
            << QDateTime(QDate(2027, 3, 1), midnight);
        QTest::newRow("29 February of a leap year")
            << QDateTime(QDate(2028, 2, 28), QTime(8, 0, 0)) << 29 << QTime(12, 0, 0)
            << QDateTime(QDate(2028, 2, 29), QTime(12, 0, 0));
        QTest::newRow("30 February of a leap year is 1 March")
            << QDateTime(QDate(2028, 2, 29), QTime(8, 0, 0)) << 30 << midnight
            << QDateTime(QDate(2028, 3, 1), midnight);
        QTest::newRow("1st, past today, across the year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 0, 0)) << 1 << midnight
            << QDateTime(QDate(2027, 1, 1), midnight);
        QTest::newRow("31st of a long month")
            << QDateTime(QDate(2027, 1, 30), QTime(8, 0, 0)) << 31 << QTime(23, 59, 59)
            << QDateTime(QDate(2027, 1, 31), QTime(23, 59, 59));
    }

    void onceFiresAcrossMonthEnds()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, day);
        QFETCH(QTime, time);
        QFETCH(QDateTime, fires);
        Rig rig;
        rig.fake.clock.setNow(start);
        rig.model.setCombo(MainWindowModel::CboMethod, Once);
        rig.model.setCombo(MainWindowModel::CboOnceDay, day - 1);
        rig.model.setCombo(MainWindowModel::CboOnceHour, time.hour());
        rig.model.setCombo(MainWindowModel::CboOnceMinute, time.minute());
        rig.model.setCombo(MainWindowModel::CboOnceSecond, time.second());
        rig.model.clickTask(Lock, true);
        QVERIFY(rig.model.pressStart());
        // The first tick is one second after start, so the expected remaining count is measured
        // from start + 1.
        rig.fake.clock.advanceSeconds(1);
        rig.run.tickTask();
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds),
                 QStringLiteral("还剩秒数：%1秒").arg(start.addSecs(1).secsTo(fires)));
        // Every second of the last minute before the target, across the month's end.
        rig.fake.clock.setNow(fires.addSecs(-60));
        const int fired = ticksUntilFired(rig, 120);
        QCOMPARE(fired, 60);
        QCOMPARE(rig.calls(), QStringList{"Lock"});
    }

    void onceCountsEverySecondOfALongWait()
    {
        // Ten minutes of steady ticks, then a clock set forward and one set back: each tick
        // shows the true remaining seconds and the target fires on its second.
        Rig rig;
        // Day index 30 is the 31st, so the target is 31 March 23:59:30, and the run starts 600
        // seconds earlier.
        const QDateTime fires(QDate(2027, 3, 31), QTime(23, 59, 30));
        rig.fake.clock.setNow(fires.addSecs(-600));
        rig.model.setCombo(MainWindowModel::CboMethod, Once);
        rig.model.setCombo(MainWindowModel::CboOnceDay, 30);
        rig.model.setCombo(MainWindowModel::CboOnceHour, 23);
        rig.model.setCombo(MainWindowModel::CboOnceMinute, 59);
        rig.model.setCombo(MainWindowModel::CboOnceSecond, 30);
        rig.model.clickTask(Lock, true);
        QVERIFY(rig.model.pressStart());
        const auto remainingShown = [&] { return rig.model.statusLine(MainWindowModel::TeRemainingSeconds); };
        const auto expected = [&] {
            return QStringLiteral("还剩秒数：%1秒").arg(rig.fake.clock.now().secsTo(fires));
        };
        for (int tick = 1; tick <= 300; ++tick) {
            rig.fake.clock.advanceSeconds(1);
            rig.run.tickTask();
            QCOMPARE(remainingShown(), expected());
        }
        // After 300 steady ticks, 300 seconds remain. A jump forward of 100 leaves 200, a step
        // back of 50 leaves 250, and the target then fires on tick 250.
        rig.fake.clock.advanceSeconds(100);
        rig.run.tickTask();
        QCOMPARE(remainingShown(), expected());
        rig.fake.clock.advanceSeconds(-50);
        rig.run.tickTask();
        QCOMPARE(remainingShown(), expected());
        QCOMPARE(ticksUntilFired(rig, 400), 250);
        QCOMPARE(rig.calls(), QStringList{"Lock"});
    }

    // The columns are: the typed text, the text it becomes, whether a message is shown, and
    // whether it joins the history. Blank input becomes 0 with no message. Letters, decimals,
    // negatives and anything above 2147483647 become 0 with the message. 0 and a trimmed 42 are
    // accepted and added.
    void validateNumberCombo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty") << "  "
                               << "0" << false << false;
        QTest::newRow("letters") << "abc"
                                 << "0" << true << false;
        QTest::newRow("largest") << "2147483647"
                                 << "2147483647" << false << true;
        QTest::newRow("one more") << "2147483648"
                                  << "0" << true << false;
        QTest::newRow("eleven digits") << "12345678901"
                                       << "0" << true << false;
        QTest::newRow("decimal") << "3.5"
                                 << "0" << true << false;
        QTest::newRow("negative") << "-5"
                                  << "0" << true << false;
        QTest::newRow("zero") << "0"
                              << "0" << false << true;
        QTest::newRow("blanks trimmed") << " 42 "
                                        << "42" << false << true;
    }

    // The history starts with one entry, so an accepted value makes it two, with the new text
    // first.
    void validateNumberCombo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, message);
        QFETCH(bool, added);
        test::ScriptedUi ui;
        QStringList history{"7"};
        QString value = typed;
        ValidateNumberCombo(value, history, ui);
        QCOMPARE(value, text);
        QCOMPARE(ui.shown, message ? QStringList{LoadResText(Text::EnterWholeNumberToMax)} : QStringList{});
        QCOMPARE(history.size(), added ? 2 : 1);
        if (added)
            QCOMPARE(history.first(), text);
    }

    // The test asserts that after twenty distinct values the history holds 19 entries with "19"
    // first. Entering 5, which is already present, leaves the list unchanged.
    void historyKeepsNineteenAndNoRepeats()
    {
        test::ScriptedUi ui;
        QStringList history;
        for (int i = 1; i <= 20; ++i) {
            QString value = QString::number(i);
            ValidateNumberCombo(value, history, ui);
        }
        QCOMPARE(history.size(), 19);
        QCOMPARE(history.first(), QStringLiteral("19"));
        QString again = QStringLiteral("5");
        QStringList before = history;
        ValidateNumberCombo(again, history, ui);
        QCOMPARE(history, before);
    }

    // The 14-character CPU string is set aside without any message and yields co 0,0,59,0,0. The
    // program string of the right length loads a delay of 99 * 60 + 99 = 6039 seconds.
    void conditionOfTheWrongLengthTakesTheDefault()
    {
        Rig rig;
        rig.settings.WriteSetting("CPU 监测", "组合框", "00000005900000"); // 14 characters
        rig.settings.WriteSetting("程序监测", "组合框", "00999901");
        const ConditionSettings cpu = ConditionSettings::load(CpuMonitor, rig.settings, rig.ui);
        QCOMPARE(cpu.co, (std::vector<int>{0, 0, 59, 0, 0}));
        const ConditionSettings program = ConditionSettings::load(ProgramMonitor, rig.settings, rig.ui);
        QCOMPARE(program.delaySeconds(), 99 * 60 + 99); // minutes and seconds reach 99 here
        QVERIFY(rig.ui.shown.isEmpty());
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, so these tests run the model without showing any
// widget.
QTEST_GUILESS_MAIN(TestMethods)
#include "tst_methods.moc"
