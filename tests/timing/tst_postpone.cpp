/*
 * Checks postponing a running timer and how runs behave after the machine resumes. Each test
 * starts a run through the rig's model, moves rig.fake.clock and calls rig.run.tickTask. It then
 * uses the run's postpone, canPostpone, remainingSeconds and resumed. postpone returns an empty
 * string on success and a message text when it refuses. Countdown and idle runs add to their
 * remaining wait, a once run moves its target, and a once target passed while asleep moves to the
 * next month's date.
 */
#include "core/StringTable.h"
#include "support/Rig.h"
#include "timing/ConditionSettings.h"
#include "timing/StatusTexts.h"

#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

namespace {

// Ticks a second at a time until the tasks ran or \a limit ticks passed; the firing tick, or 0.
int ticksUntilFired(Rig& rig, int limit)
{
    // Each pass advances one second before tickTask, so the returned tick counts seconds since the
    // call.
    for (int tick = 1; tick <= limit; ++tick) {
        rig.fake.clock.advanceSeconds(1);
        rig.run.tickTask();
        if (!rig.calls().isEmpty())
            return tick;
    }
    return 0;
}

// A once run at 12:00:00 on 10 April, started ten seconds before it.
void startOnce(Rig& rig)
{
    rig.fake.clock.setNow(QDateTime(QDate(2027, 4, 10), QTime(11, 59, 50)));
    rig.model.setCombo(MainWindowModel::CboMethod, Once);
    // Day index 9 is the 10th, with the hour set to 12.
    rig.model.setCombo(MainWindowModel::CboOnceDay, 9);
    rig.model.setCombo(MainWindowModel::CboOnceHour, 12);
    rig.model.clickTask(Lock, true);
    QVERIFY(rig.model.pressStart());
}

} // namespace

class TestPostpone : public QObject {
    Q_OBJECT
private slots:
    void countdownAndIdleWaitLonger_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("countdown") << int(Countdown);
        QTest::newRow("idle") << int(Idle);
    }

    // After four ticks of a 10-second wait, 6 seconds remain, and postponing by 3600 makes 3606.
    // Firing comes on tick 3607, one tick past zero as in an unpostponed run. The idle reading of
    // 3 keeps the idle method counting.
    void countdownAndIdleWaitLonger()
    {
        QFETCH(int, method);
        Rig rig;
        rig.model.setCombo(MainWindowModel::CboMethod, method);
        rig.model.setCombo(
            method == Idle ? MainWindowModel::CboIdleSeconds : MainWindowModel::CboCountdownSeconds, 10);
        rig.model.clickTask(Lock, true);
        rig.probes.idle = 3;
        QVERIFY(rig.model.pressStart());
        QCOMPARE(ticksUntilFired(rig, 4), 0);
        QCOMPARE(rig.run.remainingSeconds(), std::optional<qint64>(6));
        QVERIFY(rig.run.canPostpone());
        QCOMPARE(rig.run.postpone(3600), QString());
        QCOMPARE(rig.run.remainingSeconds(), std::optional<qint64>(3606));
        // The lines show the new wait at once, not a second later.
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds), remainingSecondsLine(3606));
        QCOMPARE(ticksUntilFired(rig, 4000), 3607);
    }

    void onceFiresAtThePostponedTargetOnly()
    {
        Rig rig;
        startOnce(rig);
        // The run starts at 11:59:50 with a 12:00:00 target, so a 600-second postpone moves it to
        // 12:10:00. Tick 609 reaches 12:09:59 without firing, and the next tick fires.
        QCOMPARE(rig.run.postpone(600), QString());
        // The day and time chosen pass by; the run waits ten minutes more, then fires once.
        QCOMPARE(ticksUntilFired(rig, 609), 0);
        QCOMPARE(ticksUntilFired(rig, 2), 1);
        QCOMPARE(rig.fake.clock.now().time(), QTime(12, 10, 0));
    }

    void refusedWhereNothingCountsDown()
    {
        Rig rig;
        // With no run started, postpone returns the no-run text. A running memory monitor reports
        // it cannot postpone and returns a different text.
        QCOMPARE(rig.run.postpone(60), LoadResText(Text::ControlNoRun));

        ConditionSettings s = ConditionSettings::load(MemoryMonitor, rig.settings, rig.ui);
        s.co = {1, 0, 0, 10};
        s.number = QStringLiteral("0");
        s.save(rig.settings);
        rig.model.setCombo(MainWindowModel::CboMethod, MemoryMonitor);
        rig.model.clickTask(Lock, true);
        QVERIFY(rig.model.pressStart());
        QVERIFY(!rig.run.canPostpone());
        QCOMPARE(rig.run.postpone(60), LoadResText(Text::ControlCannotPostpone));
    }

    void refusesNothingAndMoreThanAYear()
    {
        Rig rig;
        rig.countdown(0, 1, 0, {Lock});
        QVERIFY(rig.model.pressStart());
        // Zero, negative and 367-day postpones are all refused, and the one-minute countdown keeps
        // its 60 seconds each time.
        for (qint64 seconds : {qint64(0), qint64(-5), 367LL * 24 * 3600}) {
            QVERIFY(!rig.run.postpone(seconds).isEmpty());
            QCOMPARE(rig.run.remainingSeconds(), std::optional<qint64>(60));
        }
    }

    void onceTargetPassedAsleepIsNotRunLate()
    {
        Rig rig;
        startOnce(rig);
        QCOMPARE(ticksUntilFired(rig, 1), 0);
        // Asleep across the target: on waking the run waits for the next month's 10th.
        rig.fake.clock.setNow(QDateTime(QDate(2027, 4, 10), QTime(12, 5, 0)));
        rig.run.resumed();
        QCOMPARE(rig.run.remainingSeconds(),
                 std::optional<qint64>(QDateTime(QDate(2027, 4, 10), QTime(12, 5, 0))
                                           .secsTo(QDateTime(QDate(2027, 5, 10), QTime(12, 0, 0)))));
        QCOMPARE(ticksUntilFired(rig, 3), 0);
    }

    void postponedTargetPassedAsleepIsNotRunLate()
    {
        Rig rig;
        startOnce(rig);
        QCOMPARE(rig.run.postpone(60), QString());
        // The postponed target of 12:01:00 passed during sleep, and three ticks after waking run
        // nothing.
        rig.fake.clock.setNow(QDateTime(QDate(2027, 4, 10), QTime(13, 0, 0)));
        rig.run.resumed();
        QCOMPARE(ticksUntilFired(rig, 3), 0);
    }

    void countdownIgnoresTimeAsleep()
    {
        Rig rig;
        rig.countdown(0, 0, 30, {Lock});
        QVERIFY(rig.model.pressStart());
        QCOMPARE(ticksUntilFired(rig, 10), 0);
        // An hour passes during sleep, yet after resumed the countdown still has the 20 seconds
        // left before sleep. It fires on tick 21.
        rig.fake.clock.advanceSeconds(3600);
        rig.run.resumed();
        QCOMPARE(rig.run.remainingSeconds(), std::optional<qint64>(20));
        QCOMPARE(ticksUntilFired(rig, 30), 21);
    }
};

QTEST_GUILESS_MAIN(TestPostpone)
#include "tst_postpone.moc"
