/*
 * Tests both scheduling modes against a fake clock. The regular mode reads a 94-box weekly grid;
 * the advanced mode reads 16-character task codes from a schedule file. The first tests fix the
 * tick window, which decides which seconds of the current minute a tick covers; the grid layout
 * and question order; the code fields; and the schedule and list file formats. The runtime tests
 * build a Rig, save a grid or write a schedule file into a temporary folder, and choose the
 * method. Each then calls pressStart and drives tickTask2 or tickTask3 while the clock moves,
 * checking the recorded calls, run state and status lines.
 */
#include "core/Gbk.h"
#include "core/StringTable.h"
#include "support/Rig.h"
#include "timing/AdvancedSchedule.h"
#include "timing/RegularSchedule.h"
#include "timing/ScheduleTick.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;

namespace {

// Reads only the exact "yyyy-MM-dd HH:mm:ss" form; any other text gives an invalid QDateTime, so
// every literal handed to this helper must keep that shape.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Sets just the listed boxes to 1. The rows below fix the layout: box 0 is every day, 1 to 7 are
// Monday to Sunday, 8 + h is hour h, 32 is every hour, 33 + m is minute m and 93 is every minute.
RegularGrid gridOf(std::initializer_list<int> boxes)
{
    RegularGrid g;
    for (int b : boxes)
        g.boxes[b] = 1;
    return g;
}

// Creates the parent folders first, so a file can land in a schedule folder that does not exist
// yet. A failed open makes QVERIFY return from this helper only; the calling test goes on, already
// marked as failed.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Ticks the model once a second from \a from for \a seconds seconds, calling \a tick.
template <typename Tick> void runSeconds(Rig& rig, const QDateTime& from, int seconds, Tick tick)
{
    // The clock moves before each tick, so the first tick sees from + 1 second and the last sees
    // from + seconds.
    rig.fake.clock.setNow(from);
    for (int i = 0; i < seconds; ++i) {
        rig.fake.clock.advanceSeconds(1);
        tick();
    }
}

} // namespace

// Each private slot runs as one test function; a slot ending in _data supplies the rows that its
// namesake reads through QFETCH.
class TestSchedules : public QObject {
    Q_OBJECT
private slots:
    // --- The tick window: a late tick catches up its own minute only -----------------------
    void tickWindow_data()
    {
        // A tick at now covers the seconds of now's minute from one past previous to now's own
        // second, never reaching back before second 0. Traced through the rows: a long gap from
        // 06:00:00 to 08:30:05 gives 0 to 5, and a repeated second gives the empty window 1 to 0.
        // A clock set back to 08:30:00 gives 0 to 0, and a null previous gives only now's own
        // second.
        QTest::addColumn<QDateTime>("previous");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("on time") << at("2026-01-05 08:29:59") << at("2026-01-05 08:30:00") << 0 << 0;
        QTest::newRow("late by one") << at("2026-01-05 08:29:59") << at("2026-01-05 08:30:01") << 0 << 1;
        QTest::newRow("late within minute")
            << at("2026-01-05 08:30:10") << at("2026-01-05 08:30:14") << 11 << 14;
        QTest::newRow("long gap") << at("2026-01-05 06:00:00") << at("2026-01-05 08:30:05") << 0 << 5;
        QTest::newRow("same second") << at("2026-01-05 08:30:00") << at("2026-01-05 08:30:00") << 1 << 0;
        QTest::newRow("clock set back") << at("2026-01-05 09:00:00") << at("2026-01-05 08:30:00") << 0 << 0;
        QTest::newRow("first tick") << QDateTime() << at("2026-01-05 08:30:07") << 7 << 7;
    }
    void tickWindow()
    {
        QFETCH(QDateTime, previous);
        QFETCH(QDateTime, now);
        QFETCH(int, first);
        QFETCH(int, last);
        const ScheduleTick t = ScheduleTick::between(previous, now);
        QCOMPARE(t.firstSecond, first);
        QCOMPARE(t.lastSecond, last);
    }

    // --- The weekly grid ------------------------------------------------------------------
    void gridKeyRoundTripsAndWrongLengthsAreEmpty()
    {
        // The key holds one character per box, so its length is 94. fromKey returns an all-clear
        // grid for the other lengths tried here, 93, 95 and 0, rather than reading part of the
        // text.
        RegularGrid g = gridOf({0, 8, 93});
        QCOMPARE(RegularGrid::fromKey(g.toKey()).boxes, g.boxes);
        QCOMPARE(g.toKey().size(), 94);
        for (int length : {93, 95, 0})
            QCOMPARE(RegularGrid::fromKey(QString(length, u'1')).boxes, RegularGrid().boxes);
    }

    void startQuestions_data()
    {
        // missingChoice returns the text id of a missing column, or 0 once day, hour and minute
        // each have a box. An empty grid asks for the day. {3, 40} has a day and minute 7 but no
        // hour; {3, 10} has a day and hour 2 but no minute.
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<int>("question");
        QTest::newRow("nothing") << QList<int>{} << Text::AskSelectGridDay;
        QTest::newRow("no hour") << QList<int>{3, 40} << Text::AskSelectGridHour;
        QTest::newRow("no minute") << QList<int>{3, 10} << Text::AskSelectGridMinute;
        QTest::newRow("wildcards alone") << QList<int>{0, 32, 93} << 0;
        QTest::newRow("a disabled weekday still counts") << QList<int>{5, 31, 92} << 0;
    }
    void startQuestions()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(int, question);
        RegularGrid g;
        for (int b : boxes)
            g.boxes[b] = 1;
        QCOMPARE(g.missingChoice(), question);
    }

    void gridMatches_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("firing");
        QTest::addColumn<QStringList>("silent");
        // 2026-01-05 is a Monday.
        QTest::newRow("every day and hour, minute 30")
            << QList<int>{0, 32, 33 + 30} << QStringList{"2026-01-05 00:30:00", "2026-01-11 17:30:00"}
            << QStringList{"2026-01-05 00:31:00", "2026-01-05 00:29:00"};
        // Boxes 8 + 8 and 8 + 20 are hours 08 and 20, and boxes 33 and 33 + 45 are minutes 00 and
        // 45. Tuesday 2026-01-06 stays silent because only boxes 1 and 5, Monday and Friday, are
        // set.
        QTest::newRow("Mon and Fri, 08 and 20, 00 and 45")
            << QList<int>{1, 5, 8 + 8, 8 + 20, 33, 33 + 45}
            << QStringList{"2026-01-05 08:00:00", "2026-01-05 08:45:00", "2026-01-09 20:00:00",
                           "2026-01-09 20:45:00"}
            << QStringList{"2026-01-06 08:00:00", "2026-01-05 09:00:00", "2026-01-05 08:30:00"};
        QTest::newRow("Sunday only") << QList<int>{7, 32, 93} << QStringList{"2026-01-11 12:34:00"}
                                     << QStringList{"2026-01-10 12:34:00"};
    }
    void gridMatches()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, firing);
        QFETCH(QStringList, silent);
        RegularGrid g;
        for (int b : boxes)
            g.boxes[b] = 1;
        // matchesMinute is probed only at whole minutes; the seconds in these literals are all 00.
        for (const QString& t : firing)
            QVERIFY2(g.matchesMinute(at(qPrintable(t))), qPrintable(t));
        for (const QString& t : silent)
            QVERIFY2(!g.matchesMinute(at(qPrintable(t))), qPrintable(t));
    }

    void commandFieldsCheckTheNamedBoxes()
    {
        RegularGrid g = gridOf({0, 20, 50});
        // The three fields are days, hours and minutes, and they replace every box: boxes 0, 20
        // and 50 of the starting grid are gone. Days are read one digit each, so 135 gives boxes
        // 1, 3 and 5. Hours and minutes are read two digits each, so 0812 gives hours 8 and 12.
        QVERIFY(g.applyCommandFields({"135", "0812", "0030"}).isEmpty());
        QCOMPARE(g.toKey(), [] {
            QString k(94, u'0');
            for (int i : {1, 3, 5, 8 + 8, 8 + 12, 33, 33 + 30})
                k[i] = u'1';
            return k;
        }());
        RegularGrid w;
        // Day 0, hour 24 and minute 60 land on the wildcard boxes 0, 8 + 24 = 32 and 33 + 60 = 93.
        QVERIFY(w.applyCommandFields({"0", "24", "60"}).isEmpty());
        QCOMPARE(w.toKey(), gridOf({0, 32, 93}).toKey());
        RegularGrid bad;
        // Unreadable pieces come back in order while the valid ones still apply. From 19 only day
        // 1 is kept and 9 is reported. 2a083 splits into 2a, 08 and a leftover 3, so only hour 8
        // (box 16) is set. Minute 61 is out of range.
        QCOMPARE(bad.applyCommandFields({"19", "2a083", "61"}), (QStringList{"9", "2a", "3", "61"}));
        QCOMPARE(bad.toKey(), gridOf({1, 16}).toKey());
    }

    // --- TmrTask2 -------------------------------------------------------------------------
    void regularRunFiresAtSecondZeroOfEveryMatchingMinute()
    {
        Rig rig;
        // Minute 30 of every hour and day: starting at 08:29:58 and ticking for two hours ends at
        // 10:29:58, after firings at 08:30:00 and 09:30:00.
        gridOf({0, 32, 33 + 30}).save(rig.settings);
        rig.model.clickTask(MonitorOff, true);
        rig.model.setCombo(MainWindowModel::CboMethod, RegularSchedule);
        rig.fake.clock.setNow(at("2026-01-05 08:29:58"));
        QVERIFY(rig.model.pressStart());
        // The regular method turns on only the second of the three task timers, and its
        // remaining-time line reads as unknown.
        QCOMPARE(rig.run.taskTimerStates(), (std::array<bool, 3>{false, true, false}));
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingTime), QStringLiteral("还剩时间：未知"));
        runSeconds(rig, at("2026-01-05 08:29:58"), 2 * 3600, [&] { rig.run.tickTask2(); });
        QCOMPARE(rig.calls(), (QStringList{"MonitorOff", "MonitorOff"}));
        QVERIFY(rig.model.isRunActive()); // the run goes on after each firing
        // Elapsed counts from the last firing, at 09:30:00; it is now 10:29:58.
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedTime),
                 QStringLiteral("已过时间：0天,0小时,59分,58秒"));
        // 59 minutes 58 seconds is 59 × 60 + 58 = 3598 seconds.
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds), QStringLiteral("已过秒数：3598秒"));
    }

    void lateTickCatchesUpItsOwnMinuteOnly()
    {
        Rig rig;
        gridOf({0, 32, 33 + 30}).save(rig.settings);
        rig.model.clickTask(MonitorOff, true);
        rig.model.setCombo(MainWindowModel::CboMethod, RegularSchedule);
        rig.fake.clock.setNow(at("2026-01-05 08:29:58"));
        QVERIFY(rig.model.pressStart());
        rig.fake.clock.setNow(at("2026-01-05 08:29:59"));
        rig.run.tickTask2();
        // The window for this tick is seconds 0 to 3 of 08:30, so second 0 is still caught. The
        // next tick, at 08:30:04, covers only second 4 and cannot fire again.
        rig.fake.clock.setNow(at("2026-01-05 08:30:03")); // a busy machine: four seconds late
        rig.run.tickTask2();
        QCOMPARE(rig.calls(), QStringList{"MonitorOff"});
        rig.fake.clock.setNow(at("2026-01-05 08:30:04"));
        rig.run.tickTask2();
        QCOMPARE(rig.calls().size(), 1); // never twice
        // Suspended from 09:29:50 to 09:31:02: 09:30 is skipped, not run late.
        rig.fake.clock.setNow(at("2026-01-05 09:29:50"));
        rig.run.tickTask2();
        // The window here is seconds 0 to 2 of 09:31, which minute 30 does not match, so no tick
        // ever covers 09:30:00.
        rig.fake.clock.setNow(at("2026-01-05 09:31:02"));
        rig.run.tickTask2();
        QCOMPARE(rig.calls().size(), 1);
    }

    void regularStartQuestionOpensTheWindow()
    {
        Rig rig;
        rig.model.clickTask(ShutDown, true);
        rig.model.setCombo(MainWindowModel::CboMethod, RegularSchedule);
        // Box 2 is Tuesday and box 8 is hour 0, with no minute set, so pressStart asks for the
        // minute. The true answer opens the regular-schedule window, but the run still does not
        // start.
        gridOf({2, 8}).save(rig.settings);
        rig.ui.answers = {true};
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskSelectGridMinute)});
        QCOMPARE(rig.ui.opened, QList<Ui::Window>{Ui::Window::RegularSchedule});
        QVERIFY(!rig.model.isRunActive());
        // Without a task the grid is not even looked at.
        rig.model.clickTask(ShutDown, false);
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown.last(), LoadResText(Text::NoTaskSelected));
    }

    void regularPromptAnswers()
    {
        // Answers each run prompt from the front of the queue, so the queue must hold one answer
        // for every firing the test reaches.
        struct Answering final : TaskPrompt {
            QList<int> answers;
            int promptForRun(const TaskSelection&) override { return answers.takeFirst(); }
            int promptForTask(int) override { return PromptRun; }
        } prompt;
        Rig rig;
        rig.options.OptionFlags[OptPromptBeforeTasks] = 1;
        rig.run.setPrompt(&prompt);
        gridOf({0, 32, 93}).save(rig.settings);
        rig.model.clickTask(Lock, true);
        rig.model.setCombo(MainWindowModel::CboMethod, RegularSchedule);
        // The grid fires every minute, so the three answers are used at 08:30:00, 08:31:00 and
        // 08:32:00 in turn.
        prompt.answers = {PromptRestartTiming, PromptRun, PromptCancel};
        rig.fake.clock.setNow(at("2026-01-05 08:29:30"));
        QVERIFY(rig.model.pressStart());
        runSeconds(rig, at("2026-01-05 08:29:30"), 31, [&] { rig.run.tickTask2(); });
        QVERIFY(rig.calls().isEmpty()); // restart skipped 08:30
        QVERIFY(rig.model.isRunActive());
        // This sets the clock back from 08:30:01 to 08:30:00. Its first tick lands on 08:30:01
        // again and gets an empty window, so the next firing is 08:31:00.
        runSeconds(rig, at("2026-01-05 08:30:00"), 60, [&] { rig.run.tickTask2(); });
        QCOMPARE(rig.calls(), QStringList{"Lock"});
        runSeconds(rig, at("2026-01-05 08:31:00"), 60, [&] { rig.run.tickTask2(); });
        QCOMPARE(rig.calls(), QStringList{"Lock"}); // the prompt's cancel ends the run, nothing more runs
        QVERIFY(!rig.model.isRunActive());
    }

    void regularClosesAfterTasksWhenAsked()
    {
        Rig rig;
        rig.options.OptionFlags[OptExitAfterTasks] = 1;
        gridOf({0, 32, 93}).save(rig.settings);
        rig.model.clickTask(MonitorOff, true);
        rig.model.setCombo(MainWindowModel::CboMethod, RegularSchedule);
        rig.fake.clock.setNow(at("2026-01-05 08:29:59"));
        QVERIFY(rig.model.pressStart());
        // With OptExitAfterTasks set, the firing at 08:30:00 runs MonitorOff and then records
        // unload, and the run stops.
        rig.fake.clock.setNow(at("2026-01-05 08:30:00"));
        rig.run.tickTask2();
        QCOMPARE(rig.calls(), (QStringList{"MonitorOff", "unload"}));
        QVERIFY(!rig.model.isRunActive());
    }

    // --- TaskCode, matching and the past ---------------------------------------------------
    void codesMatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("firing");
        QTest::addColumn<QStringList>("silent");
        // A code is a four-digit year, or ---- for any year, followed by two digits each for
        // month, day, hour, minute and second, then two more digits. 00 in month, day or time
        // fields matches any value. Hour, minute and second are stored one higher, so 09, 31 and
        // 01 mean 08:30:00; day 31 and month 03 are taken as written.
        QTest::newRow("08:30:00 daily")
            << "----000009310100" << QStringList{"2026-01-05 08:30:00", "2027-07-31 08:30:00"}
            << QStringList{"2026-01-05 08:30:01", "2026-01-05 07:30:00"};
        QTest::newRow("Sundays") << "----003800000000"
                                 << QStringList{"2026-01-11 00:00:00", "2026-01-18 23:59:59"}
                                 << QStringList{"2026-01-10 12:00:00", "2026-01-12 00:00:00"};
        QTest::newRow("31st") << "----003100000000" << QStringList{"2026-01-31 10:00:00"}
                              << QStringList{"2026-01-30 10:00:00", "2026-01-03 10:00:00"};
        QTest::newRow("hour 01 is midnight")
            << "----000001010100" << QStringList{"2026-01-05 00:00:00"} << QStringList{"2026-01-05 01:00:00"};
        QTest::newRow("year and month") << "2026030000000001" << QStringList{"2026-03-09 13:14:15"}
                                        << QStringList{"2027-03-09 13:14:15", "2026-04-09 13:14:15"};
    }
    void codesMatch()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, firing);
        QFETCH(QStringList, silent);
        // text() must return the parsed code unchanged. fires is given a tick with a null
        // previous, which covers only that one second, so 08:30:01 stays silent for the daily
        // 08:30:00 code.
        const auto c = TaskCode::parse(code);
        QVERIFY(c);
        QCOMPARE(c->text(), code);
        for (const QString& t : firing)
            QVERIFY2(c->fires(ScheduleTick::between({}, at(qPrintable(t)))), qPrintable(t));
        for (const QString& t : silent)
            QVERIFY2(!c->fires(ScheduleTick::between({}, at(qPrintable(t)))), qPrintable(t));
    }

    void badCodesNeverParse()
    {
        // Rejected in turn: 15 and 17 characters, a letter among the fields, a letter in the year,
        // month 13, day 39, hour field 25, a final field of 12 and year 0000.
        for (const char* code : {"----00000931010", "----0000093101000", "----0a0009310100",
                                 "20x6000009310100", "----130009310100", "----003900000000",
                                 "----000025000000", "----000000000012", "0000000009310100"})
            QVERIFY2(!TaskCode::parse(QString::fromLatin1(code)), code);
    }

    void allEntriesPast_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("past");
        // An entry is past when no second it can match lies after now. 2026061513010100 is
        // 12:00:00 on 15 June, equal to now, so it is past, while 12:00:01 is not. One ---- year
        // keeps the list from being past; an impossible 31 June and an unreadable code both count
        // as past.
        const QDateTime now = at("2026-06-15 12:00:00");
        QTest::newRow("every year") << QStringList{"2020000000000000", "----000000000000"} << now << false;
        QTest::newRow("past years") << QStringList{"2020000000000000", "2025121231606000"} << now << true;
        QTest::newRow("later this year") << QStringList{"2026120100000000"} << now << false;
        QTest::newRow("latest second is now") << QStringList{"2026061513010100"} << now << true;
        QTest::newRow("one second later") << QStringList{"2026061513010200"} << now << false;
        // The last Monday of June 2026 is the 29th.
        QTest::newRow("last Monday ahead") << QStringList{"2026063200000000"} << now << false;
        // Once 29 June has ended, at 30 June 00:00:00, no matching second remains.
        QTest::newRow("last Monday gone")
            << QStringList{"2026063200000000"} << at("2026-06-30 00:00:00") << true;
        QTest::newRow("31 June never") << QStringList{"2026063100000000"} << now << true;
        QTest::newRow("unreadable") << QStringList{"garbage"} << now << true;
    }
    void allEntriesPast()
    {
        QFETCH(QStringList, codes);
        QFETCH(QDateTime, now);
        QFETCH(bool, past);
        QCOMPARE(AllEntriesPast(codes, now), past);
        // AdvancedRun::allPast must give the same answer as the free function for the same codes;
        // the second argument to set is left empty here.
        AdvancedRun run;
        run.set(codes, {});
        QCOMPARE(run.allPast(now), past);
    }

    // --- Files ---------------------------------------------------------------------------
    void scheduleFileRoundTripsAndSkipsShortLines()
    {
        // An entry holds its text, an enabled flag and a number up to five digits (65535 here).
        // The formatted bytes end with CRLF, even for an empty list.
        const QList<ScheduleEntry> entries = {
            {QStringLiteral("每年  每月每天  8点  30分0秒 关机      任务代码：----000009310100"), true, 0},
            {QStringLiteral("x任务代码：----000000000005"), false, 65535}};
        const QByteArray bytes = formatScheduleFile(entries);
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(parseScheduleFile(bytes), entries);
        QCOMPARE(formatScheduleFile({}), QByteArray("\r\n"));
        const QList<ScheduleEntry> read = parseScheduleFile("1000\r\n  100001 abc  \r\n0123451234567\r\n");
        QCOMPARE(read, (QList<ScheduleEntry>{{"abc", true, 1}, {"1234567", false, 12345}}));
    }

    void utf8ScheduleFileKeepsItsCodes()
    {
        // The code after the task-code label must still come back through code() when the file is
        // UTF-8.
        const QByteArray utf8 = QStringLiteral("10000每年  关机 任务代码：----000009310100\r\n").toUtf8();
        const QList<ScheduleEntry> read = parseScheduleFile(utf8);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].code(), QStringLiteral("----000009310100"));
    }

    void loadEntryListLooksInWorkingThenScheduleFolder()
    {
        QTemporaryDir dir;
        const ScheduleFolders f{dir.path() + u'/'};
        QStringList list;
        // With no list file on disk the list is still filled, and what it holds depends on the
        // code: six items for the first code, one for the second.
        LoadEntryList(list, "----000000000010-00001", f);
        QCOMPARE(list, (QStringList{"", "0", "1", "0", "0", ""}));
        LoadEntryList(list, "----000000000004", f);
        QCOMPARE(list, QStringList{"0"});
        writeFile(f.scheduleFolder() + "----000000000005-00007.txt", toGbk("1记事本\r\n0画图\r\n"));
        LoadEntryList(list, "----000000000005-00007", f);
        QCOMPARE(list, (QStringList{"1记事本", "0画图"}));
        // A file of the same name in the working folder takes precedence over the schedule
        // folder's file. List files are written GBK-encoded, and each line keeps its leading flag
        // digit.
        writeFile(f.workingFolder() + "----000000000005-00007.txt", toGbk("1计算器\r\n"));
        LoadEntryList(list, "----000000000005-00007", f);
        QCOMPARE(list, QStringList{"1计算器"});
        // A folder in the file's place and an empty file are no list.
        QDir().mkpath(f.workingFolder() + "----000000000008-00001.txt");
        LoadEntryList(list, "----000000000008-00001", f);
        QCOMPARE(list, QStringList{""});
        writeFile(f.scheduleFolder() + "----000000000008-00002.txt", "");
        LoadEntryList(list, "----000000000008-00002", f);
        QCOMPARE(list, QStringList{""});
    }

    // --- TmrTask3 ------------------------------------------------------------------------
    void advancedStartChecks()
    {
        Rig rig;
        QTemporaryDir dir;
        rig.lists.programFolder = dir.path() + u'/';
        const ScheduleFolders f{rig.lists.programFolder};
        rig.model.setCombo(MainWindowModel::CboMethod, AdvancedSchedule);
        // No task is chosen in the main window, yet the schedule file is still checked. With no
        // file the first question is asked. An entry that is not enabled leads to the second
        // question, whose true answer opens the advanced-schedule window. An enabled entry dated
        // 2001 reports that every entry is past.
        rig.ui.answers = {false, true, false};
        QVERIFY(!rig.model.pressStart());
        writeFile(f.scheduleFile(), formatScheduleFile({{"a任务代码：----000009310100", false, 0}}));
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.opened, QList<Ui::Window>{Ui::Window::AdvancedSchedule});
        writeFile(f.scheduleFile(), formatScheduleFile({{"a任务代码：2001000009310100", true, 0}}));
        QVERIFY(!rig.model.pressStart());
        QCOMPARE(rig.ui.shown,
                 (QStringList{LoadResText(Text::AskAddScheduleTasks),
                              LoadResText(Text::AskCheckScheduleTasks), LoadResText(Text::AllEntriesPast)}));
        QVERIFY(!rig.model.isRunActive());
    }

    void advancedRunsListsInEntryModeAndOnlyTheFirstSystemTask()
    {
        Rig rig;
        QTemporaryDir dir;
        rig.lists.programFolder = dir.path() + u'/';
        const ScheduleFolders f{rig.lists.programFolder};
        rig.fake.windows.windows = {{1, "甲"}, {2, "乙"}, {3, "丙"}};
        // Entries a to e are enabled and all match 08:30:00, while f is not enabled. Each entry's
        // number picks its list file: b uses -00001 and d uses -00002. 丙's line starts with 0 and
        // it is not closed.
        writeFile(f.scheduleFile(), formatScheduleFile({
                                        {"a任务代码：----000009310101", true, 0},
                                        {"b任务代码：----000009310105", true, 1},
                                        {"c任务代码：----000009310100", true, 0},
                                        {"d任务代码：----000009310105", true, 2},
                                        {"e任务代码：----000009310109", true, 0},
                                        {"f任务代码：----000009310107", false, 0},
                                    }));
        writeFile(f.scheduleFolder() + "----000009310105-00001.txt", toGbk("1甲\r\n"));
        writeFile(f.scheduleFolder() + "----000009310105-00002.txt", toGbk("1乙\r\n0丙\r\n"));
        rig.model.clickTask(Hibernate, true);
        rig.model.setCombo(MainWindowModel::CboMethod, AdvancedSchedule);
        rig.fake.clock.setNow(at("2026-01-05 08:29:58"));
        QVERIFY(rig.model.pressStart());
        // The advanced method turns on only the third timer; the three ticks fall at 08:29:59,
        // 08:30:00 and 08:30:01.
        QCOMPARE(rig.run.taskTimerStates(), (std::array<bool, 3>{false, false, true}));
        runSeconds(rig, at("2026-01-05 08:29:58"), 3, [&] { rig.run.tickTask3(); });
        // 重启 fired as well, but only 关机 runs; shutting down ends the run and the program first.
        QCOMPARE(rig.calls(),
                 (QStringList{"Close 甲", "Close 乙", "MonitorOff", "cancel", "unload", "PowerOff"}));
        QVERIFY(!rig.lists.EntryListMode);
        QVERIFY(rig.model.task(Hibernate)); // the main window's own choice is back
    }

    void advancedEndsWhenEveryEntryIsPast()
    {
        Rig rig;
        QTemporaryDir dir;
        rig.lists.programFolder = dir.path() + u'/';
        writeFile(ScheduleFolders{rig.lists.programFolder}.scheduleFile(),
                  formatScheduleFile({{"a任务代码：2026010509310109", true, 0}}));
        rig.options.OptionFlags[OptExitAfterTasks] = 1;
        rig.model.setCombo(MainWindowModel::CboMethod, AdvancedSchedule);
        rig.fake.clock.setNow(at("2026-01-05 08:29:57"));
        QVERIFY(rig.model.pressStart());
        runSeconds(rig, at("2026-01-05 08:29:57"), 2, [&] { rig.run.tickTask3(); });
        QVERIFY(rig.model.isRunActive());
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeElapsedSeconds), QStringLiteral("已过秒数：2秒"));
        rig.fake.clock.advanceSeconds(1);
        rig.run.tickTask3();
        QVERIFY(!rig.model.isRunActive());
        QCOMPARE(rig.calls(), (QStringList{"MonitorOff", "unload"}));
    }

    void advancedPromptRestartSkipsTheFiring()
    {
        struct Answering final : TaskPrompt {
            int answer = PromptRestartTiming;
            TaskSelection seen{};
            int promptForRun(const TaskSelection& s) override
            {
                seen = s;
                return answer;
            }
            int promptForTask(int) override { return PromptRun; }
        } prompt;
        Rig rig;
        QTemporaryDir dir;
        rig.lists.programFolder = dir.path() + u'/';
        writeFile(ScheduleFolders{rig.lists.programFolder}.scheduleFile(),
                  formatScheduleFile({{"a任务代码：----000000000009", true, 0}}));
        rig.options.OptionFlags[OptPromptBeforeTasks] = 1;
        rig.run.setPrompt(&prompt);
        rig.model.setCombo(MainWindowModel::CboMethod, AdvancedSchedule);
        rig.fake.clock.setNow(at("2026-01-05 08:29:58"));
        QVERIFY(rig.model.pressStart());
        rig.fake.clock.advanceSeconds(1);
        rig.run.tickTask3();
        // The prompt is handed the tasks the firing selected. Answering restart runs none of them
        // and keeps the run going, and the main window's own MonitorOff choice stays unset.
        QVERIFY(prompt.seen[MonitorOff]);
        QVERIFY(rig.calls().isEmpty());
        QVERIFY(rig.model.isRunActive());
        QVERIFY(!rig.model.task(MonitorOff));
        // The next second fires again, and cancel ends the run.
        prompt.answer = PromptCancel;
        rig.fake.clock.advanceSeconds(1);
        rig.run.tickTask3();
        QVERIFY(!rig.model.isRunActive());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSchedules)
#include "tst_schedules.moc"
