/*
 * Drives CommandRunner::applyCommand with parsed command lines over a test Rig and checks the
 * effects on the main-window model, the stored settings, the executor's recorded calls and the
 * messages shown. The local Runner wires the rig's model, executor, settings and ui into a runner
 * with three drive names, and it replaces the door hook and, in one test, the postpone hook with
 * recorders. Each case parses its line with parseCommandLine before applying it, so parser and
 * runner are exercised together. Packed task and list strings are compared whole.
 */
#include "core/Failures.h"
#include "core/Types.h"
#include "shell/CommandLine.h"
#include "shell/CommandRunner.h"
#include "support/Rig.h"
#include "timing/ConditionSettings.h"
#include "timing/RegularSchedule.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace tavrin;
using tavrin::test::Rig;

namespace {

/// The runner over a rig, with the doors it was asked to move recorded as "open sr0" / "close sr1".
struct Runner {
    Rig rig;
    // The order of this list is the order in which commands for all doors move them.
    QStringList drives{QStringLiteral("sr0"), QStringLiteral("sr1"), QStringLiteral("hdc")};
    QStringList doors;
    // Members are built in declaration order, so rig and drives, declared above, exist before the
    // runner takes references to them.
    CommandRunner runner{rig.model, rig.executor, rig.settings, rig.ui, drives};

    Runner()
    {
        // The door hook is replaced so no real drive moves; each chosen drive is recorded with
        // open or close in front.
        runner.moveDoors = [this](const QStringList& chosen, bool open) {
            for (const QString& drive : chosen)
                doors << (open ? QStringLiteral("open ") : QStringLiteral("close ")) + drive;
        };
    }
    // The raw line goes along with the parsed command; the postpone test finds it, trimmed, in the
    // message.
    void run(const QString& line) { runner.applyCommand(parseCommandLine(line), line); }
};

} // namespace

class TestCommandRunner : public QObject {
    Q_OBJECT
private slots:
    void mainWindowCommands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tasks");
        QTest::addColumn<QString>("combos"); // empty: the defaults stay
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("messages");
        const QString unchanged;
        // Packed tasks are twelve characters with a 1 at the selected task, 锁定 at index 4 and 关机
        // at 0; a bare task runs at once through the executor and leaves none selected, while a
        // task with an unknown rest is only selected.
        QTest::newRow("task alone runs at once")
            << "锁定"
            << "000000000000" << unchanged << false << QStringList{"Lock"} << 0;
        QTest::newRow("task with garbage only selects")
            << "锁定 abc"
            << "000010000000" << unchanged << false << QStringList{} << 0;
        // Packed lists are two-digit slots: the method first, then three countdown, three idle and
        // four once slots; in the once row, day 15 is stored as 14.
        QTest::newRow("countdown fills and starts") << "关机 倒计时 1,30,5"
                                                    << "100000000000"
                                                    << "0001300500005900000000" << true << QStringList{} << 0;
        QTest::newRow("idle fills its own lists") << "锁定 键鼠空闲 0,2,3"
                                                  << "000010000000"
                                                  << "0100005900020300000000" << true << QStringList{} << 0;
        QTest::newRow("once day counts from one") << "重启定时一次15,22,0,0"
                                                  << "010000000000"
                                                  << "0200005900005914220000" << true << QStringList{} << 0;
        // A seconds field of 99 is refused with one message, leaving the lists and the run as they
        // were.
        QTest::newRow("bad field starts nothing")
            << "关机 倒计时 0,0,99"
            << "100000000000" << unchanged << false << QStringList{} << 1;
        QTest::newRow("nothing understood") << "hello"
                                            << "000000000000" << unchanged << false << QStringList{} << 0;
    }

    void mainWindowCommands()
    {
        QFETCH(QString, line);
        QFETCH(QString, tasks);
        QFETCH(QString, combos);
        QFETCH(bool, running);
        QFETCH(QStringList, calls);
        QFETCH(int, messages);
        Runner r;
        const QString before = r.rig.model.packedCombos();
        r.run(line);
        QCOMPARE(r.rig.model.packedTasks(), tasks);
        // An empty expected string means the packed lists must equal the snapshot taken before the
        // run.
        QCOMPARE(r.rig.model.packedCombos(), combos.isEmpty() ? before : combos);
        QCOMPARE(r.rig.model.isRunActive(), running);
        QCOMPARE(r.rig.calls(), calls);
        QCOMPARE(r.rig.ui.shown.size(), messages);
    }

    void doors_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("doors");
        QTest::newRow("open all") << "打开" << QStringList{"open sr0", "open sr1", "open hdc"};
        QTest::newRow("close all") << "关闭" << QStringList{"close sr0", "close sr1", "close hdc"};
        // A letter names every drive that begins with it, case ignored, and drives move in the
        // order of the letters given, so HS closes hdc before sr0 and sr1.
        QTest::newRow("letter names every drive it begins")
            << "打开 s" << QStringList{"open sr0", "open sr1"};
        QTest::newRow("capitals match") << "关闭HS" << QStringList{"close hdc", "close sr0", "close sr1"};
        // Blanks alone count as no letters and move every drive.
        QTest::newRow("blanks name nothing") << "打开  " << QStringList{"open sr0", "open sr1", "open hdc"};
        QTest::newRow("unknown letter") << "关闭xy" << QStringList{};
    }

    void doors()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, doors);
        Runner r;
        r.run(line);
        QCOMPARE(r.doors, doors);
        // Door commands never reach the executor.
        QVERIFY(r.rig.calls().isEmpty());
    }

    void conditionFieldsAreStored_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("method");
        QTest::addColumn<QList<int>>("co");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("program");
        // Traced from the rows: the three time fields land in co[0] to co[2]; 小于, 关闭后 or 上传时 store
        // 1 where 大于, 运行时 or 下载时 store 0; CPU keeps its threshold in co[4] and leaves number at 0,
        // while memory and network keep theirs in number.
        QTest::newRow("memory below")
            << "休眠 内存监测 小于,20000,0,0,30" << int(MemoryMonitor) << QList<int>{0, 0, 30, 1} << "20000"
            << "";
        QTest::newRow("cpu above") << "关机 CPU 监测 大于,50,0,0,10" << int(CpuMonitor)
                                   << QList<int>{0, 0, 10, 0, 50} << "0"
                                   << "";
        QTest::newRow("network upload below") << "锁定 网络监测 上传时,小于,300,1,2,3" << int(NetworkMonitor)
                                              << QList<int>{1, 2, 3, 1, 1} << "300"
                                              << "";
        QTest::newRow("network download above")
            << "锁定 网络监测 下载时,大于,7,0,0,5" << int(NetworkMonitor) << QList<int>{0, 0, 5, 0, 0} << "7"
            << "";
        QTest::newRow("program keeps its commas")
            << "锁定 程序监测 关闭后,0,0,2,a,b" << int(ProgramMonitor) << QList<int>{0, 0, 2, 1} << "0"
            << "a,b";
        QTest::newRow("program running")
            << "锁定 程序监测 运行时,1,2,3,x" << int(ProgramMonitor) << QList<int>{1, 2, 3, 0} << "0"
            << "x";
    }

    void conditionFieldsAreStored()
    {
        QFETCH(QString, line);
        QFETCH(int, method);
        QFETCH(QList<int>, co);
        QFETCH(QString, number);
        QFETCH(QString, program);
        Runner r;
        r.run(line);
        QCOMPARE(r.rig.ui.shown, QStringList{});
        const ConditionSettings s = ConditionSettings::load(method, r.rig.settings, r.rig.ui);
        // Only the first co.size() entries are compared; later entries go unchecked.
        QCOMPARE(QList<int>(s.co.begin(), s.co.begin() + co.size()), co);
        QCOMPARE(s.number, number);
        QCOMPARE(s.program, program);
        QCOMPARE(r.rig.model.method(), method);
        // Storing valid condition fields also starts the run, and no message is shown.
        QVERIFY(r.rig.model.isRunActive());
    }

    // Each method named without parameters starts from what was saved, whatever it is.
    void bareMethodKeepsSavedFields_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("full"); // the command that saved the fields first
        QTest::addColumn<bool>("running");
        QTest::newRow("countdown") << "倒计时"
                                   << "倒计时 0,2,5" << true;
        QTest::newRow("idle") << "键鼠空闲"
                              << "键鼠空闲 1,0,0" << true;
        QTest::newRow("once") << "定时一次"
                              << "定时一次 28,23,0,0" << true;
        QTest::newRow("regular, full-width") << "定时多次（常规）"
                                             << "定时多次(常规) 135,0812,0030" << true;
        // The empty advanced schedule asks its own question at Start (answered No).
        QTest::newRow("advanced") << "定时多次(高级)"
                                  << "" << false;
        QTest::newRow("memory") << "内存监测"
                                << "内存监测 大于,1,0,0,30" << true;
        QTest::newRow("cpu") << "CPU 监测"
                             << "CPU 监测 大于,0,0,0,10" << true;
        QTest::newRow("network") << "网络监测"
                                 << "网络监测 下载时,大于,0,1,2,3" << true;
        QTest::newRow("program") << "程序监测"
                                 << "程序监测 关闭后,0,0,2,某程序" << true;
    }

    void bareMethodKeepsSavedFields()
    {
        QFETCH(QString, method);
        QFETCH(QString, full);
        QFETCH(bool, running);
        Runner r;
        // A fixed clock makes the once schedule's check independent of the real date.
        r.rig.fake.clock.setNow(QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        // The single queued No answers the empty advanced schedule's question; the other rows ask
        // nothing.
        r.rig.ui.answers = {false};
        // The full command saves the fields first, and cancelling stops its run so the bare
        // command starts from idle.
        if (!full.isEmpty()) {
            r.run(QStringLiteral("关机 ") + full);
            QVERIFY(r.rig.model.isRunActive());
            r.rig.model.pressCancel();
        }
        const QString combos = r.rig.model.packedCombos();
        // The file's bytes, or an empty array when there is no file, are kept to show that the
        // bare command writes nothing.
        QFile file(r.rig.settings.path());
        QVERIFY(!file.exists() || file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.exists() ? file.readAll() : QByteArray();
        file.close();
        const int target = parseCommandLine(QStringLiteral("锁定 ") + method).method;
        // The method list is switched away from the target, to Countdown when the target is Idle,
        // so the method check below shows the bare command selected it.
        r.rig.model.setCombo(MainWindowModel::CboMethod, target == Idle ? Countdown : Idle);
        r.rig.ui.shown.clear();

        r.run(QStringLiteral("锁定 ") + method);
        const QStringList questions = r.rig.ui.shown;
        QCOMPARE(questions.size(), running ? 0 : 1);
        QVERIFY(!file.exists() || file.open(QIODevice::ReadOnly));
        QCOMPARE(file.exists() ? file.readAll() : QByteArray(), saved);
        // Everything after the first two characters, the method slot, must be unchanged.
        QCOMPARE(r.rig.model.packedCombos().mid(2), combos.mid(2));
        QCOMPARE(r.rig.model.method(), target);
        QCOMPARE(r.rig.model.packedTasks(), QStringLiteral("000010000000"));
        QCOMPARE(r.rig.model.isRunActive(), running);
    }

    // A grid command with some of its three fields would empty the groups left out.
    void partialRegularScheduleChangesNothing_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::newRow("days only") << "135";
        QTest::newRow("days and hours") << "135,0812";
        QTest::newRow("one too many") << "135,0812,0030,1";
    }

    void partialRegularScheduleChangesNothing()
    {
        QFETCH(QString, fields);
        Runner r;
        // A full three-field grid is stored first, and its key is kept as the reference.
        r.run(QStringLiteral("关机 定时多次(常规) 2,09,15"));
        r.rig.model.pressCancel();
        const QString grid = RegularGrid::load(r.rig.settings).toKey();
        r.rig.ui.shown.clear();
        r.run(QStringLiteral("关机 定时多次(常规) ") + fields);
        // A wrong field count gives one message and leaves the grid and the run untouched.
        QCOMPARE(r.rig.ui.shown.size(), 1);
        QCOMPARE(RegularGrid::load(r.rig.settings).toKey(), grid);
        QVERIFY(!r.rig.model.isRunActive());
    }

    void regularScheduleReportsEachBadField()
    {
        Runner r;
        r.rig.ui.answers = {false}; // the run's own question about the empty grid
        // The fields trace to four errors: days are read one digit each, so 9 is refused; hours
        // are read in pairs, so 2a is refused, 08 accepted and the lone 3 refused; minutes 61 is
        // refused.
        r.run(QStringLiteral("关机 定时多次(常规) 19,2a083,61"));
        QStringList expected;
        for (const char* bad : {"9", "2a", "3", "61"})
            expected << invalidValueText(QString::fromUtf8(bad));
        // Only the first four messages are compared, since the empty-grid question may follow
        // them.
        QCOMPARE(r.rig.ui.shown.mid(0, 4), expected);
        QVERIFY(!r.rig.model.isRunActive());
    }

    void postponeChecksItsMinutes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("postponed");
        QTest::addColumn<bool>("told");
        // Minutes become seconds, so 10 gives 600; full-width digits, a missing or zero count,
        // more than a year and two numbers are refused with a message.
        QTest::newRow("ten minutes") << "推迟 10" << qint64(600) << false;
        QTest::newRow("full-width digits are not minutes") << "推迟 １０" << qint64(0) << true;
        QTest::newRow("none") << "推迟" << qint64(0) << true;
        QTest::newRow("zero") << "推迟 0" << qint64(0) << true;
        QTest::newRow("more than a year") << "推迟 600000" << qint64(0) << true;
        QTest::newRow("two numbers") << "推迟 5,5" << qint64(0) << true;
    }

    void postponeChecksItsMinutes()
    {
        QFETCH(QString, line);
        QFETCH(qint64, postponed);
        QFETCH(bool, told);
        Runner r;
        qint64 asked = 0;
        // The hook records the seconds asked for; asked stays 0 when it is never called.
        r.runner.postpone = [&asked](qint64 seconds) { asked = seconds; };
        r.run(line);
        QCOMPARE(asked, postponed);
        QCOMPARE(!r.rig.ui.shown.isEmpty(), told);
        if (told)
            QVERIFY2(r.rig.ui.shown.first().contains(line.trimmed()), qPrintable(r.rig.ui.shown.first()));
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
