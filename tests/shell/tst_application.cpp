/*
 * Runs Application end to end against a FakePlatform and a ScriptedUi, in a fresh temporary folder
 * for each test. A test first writes the settings file, then builds the Application, either with
 * make() or directly to give it a proc fixture root. It calls startup with a command line and then
 * checks the model's packed state, the messages and windows the ScriptedUi recorded, the calls the
 * fake machine and drives received, and what was saved to the settings file. Timed runs are driven
 * by calling tickTask by hand rather than by waiting on timers. The fake and the scripted UI live
 * for the whole test case, so init resets their records before each test.
 */
#include "core/Gbk.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/MainWindowDock.h"
#include "shell/MainWindowEffects.h"
#include "support/ScriptedUi.h"
#include "tasks/TaskExecutor.h"
#include "timing/MainWindowModel.h"
#include "timing/TimingRun.h"
#include "timing/frmZhu.h"
#include "widgets/StatusBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrin;

class TestApplication : public QObject {
    Q_OBJECT
private:
    // Replaced in init, so each test starts from an empty folder, and the previous folder is
    // deleted along with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakePlatform m_fake;
    // Initialized from m_fake, so it must stay declared after m_fake, because members are set up
    // in declaration order.
    Platform m_platform = m_fake.platform();
    // Records the messages shown and the windows opened, and gives out its scripted answers to
    // questions in order.
    test::ScriptedUi m_ui;

    // The trailing slash lets file names be appended directly.
    QString folder() const { return m_dir->path() + u'/'; }
    QString iniPath() const { return folder() + QStringLiteral("tavrin.ini"); }
    std::unique_ptr<Application> make()
    {
        // The ini name is passed apart from the folder; iniPath builds the same path for the
        // test's own reads and writes.
        return std::make_unique<Application>(m_platform, m_ui, folder(), QStringLiteral("tavrin.ini"));
    }
    // A new SettingsFile for each call, so each read sees what is on disk at that moment.
    SettingsFile ini() const { return SettingsFile(iniPath()); }
    int screenWidthTwips(frmZhu& w) const
    {
        // Converts the primary screen's width to twips with the window's own conversion, for
        // comparison with positions stored in twips.
        return w.twips(QGuiApplication::primaryScreen()->size().width());
    }
    /// The settings' option flags with \a on checked.
    void writeFlags(std::initializer_list<int> on) const
    {
        // Starts from the stored or default flags, so only the listed positions change. Each index
        // is an option enumerator such as OptStartExitEffect.
        QString flags = ini().read(Setting::OptionFlags);
        for (int k : on)
            flags[k] = u'1';
        ini().write(Setting::OptionFlags, flags);
    }

private slots:
    void initTestCase()
    {
        // The tests describe an X11 session whatever desktop runs them.
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // These records outlive a single test. openResults and the drive calls are not cleared
        // here, so the tests that use them clear them themselves.
        m_fake.machine.calls.clear();
        m_fake.desktopSession.wayland = false;
        m_ui.shown.clear();
        m_ui.answers.clear();
    }

    void firstStartUsesDefaultsAndWritesTheNotice()
    {
        auto app = make();
        app->startup(QString());
        // Written once the window is up, not on the way to its first paint.
        QTRY_COMPARE(ini().ReadSettingText("注意", "注意", {}), LoadResText(Text::SettingsNoticeText));
        // These are the packed combo and task strings used when nothing is stored.
        QCOMPARE(app->model().packedCombos(), QStringLiteral("0000005900005900000000"));
        QCOMPARE(app->model().packedTasks(), QStringLiteral("000000000000"));
        QVERIFY(!app->model().isRunActive());
        QVERIFY(m_ui.shown.isEmpty());
        frmZhu& w = *app->mainWindow();
        // 15 twips is one pixel at 96 dots per inch (1440 twips per inch), so this allows about a
        // pixel of rounding around the centred position.
        QVERIFY(qAbs(w.twips(w.x()) - qRound((screenWidthTwips(w) - w.outerSizeTwips().width()) / 2.0)) <=
                15);
        QCOMPARE(w.chk[Lock]->toolTip(), LoadResText(Text::HintLock));
        QCOMPARE(w.cb[frmZhu::CbStart]->toolTip(), QStringLiteral("开始进入计时状态"));
        QCOMPARE(w.cb[frmZhu::CbFloating]->toolTip(), QStringLiteral("显示或隐藏悬浮窗"));
    }

    void wrongLengthCombosFallBack_data()
    {
        QTest::addColumn<QString>("combos");
        // One character short and one too long against the 22-character default. Either way the
        // combos fall back to the default, while the well-formed task string is still used.
        QTest::newRow("21") << "010101010101010101010";
        QTest::newRow("23") << "01010101010101010101010";
    }

    void wrongLengthCombosFallBack()
    {
        QFETCH(QString, combos);
        ini().WriteSetting("主窗口", "组合框", combos);
        ini().WriteSetting("主窗口", "复选框", "000010000001");
        auto app = make();
        app->startup(QString());
        QCOMPARE(app->model().packedCombos(), QStringLiteral("0000005900005900000000"));
        QCOMPARE(app->model().packedTasks(), QStringLiteral("000010000001"));
    }

    void badNumbersOfTheMainSectionAreReported_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tasks");
        // Each row stores one bad value in the main section. The expected message quotes that
        // value, and tasks shows what remains of the check-box string.
        QTest::newRow("left edge not a number") << "左边距"
                                                << "abc"
                                                << "类型不匹配：“abc”不是数字"
                                                << "000000000000";
        QTest::newRow("top edge far beyond") << "上边距"
                                             << "1e99"
                                             << "无效的属性值：“1e99”超出了可选的范围"
                                             << "000000000000";
        QTest::newRow("checkbox not a digit") << "复选框"
                                              << "0000x0000001"
                                              << "类型不匹配：“x”不是数字"
                                              << "000000000001";
        QTest::newRow("checkbox beyond 2") << "复选框"
                                           << "000090000001"
                                           << "无效的属性值：“9”超出了可选的范围"
                                           << "000000000001";
    }

    void badNumbersOfTheMainSectionAreReported()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, tasks);
        ini().WriteSetting("主窗口", key, value);
        auto app = make();
        app->startup(QString());
        QCOMPARE(m_ui.shown, QStringList{message});
        // A bad check-box digit becomes 0 while the other positions are kept, so "0000x0000001"
        // gives "000000000001".
        QCOMPARE(app->model().packedTasks(), tasks);
        frmZhu& w = *app->mainWindow();
        if (key == "左边距") // centred, its frame's sides alike, not a guessed 0
            QVERIFY(qAbs(w.geometry().center().x() - w.screen()->availableGeometry().center().x()) <= 1);
    }

    void positionComesBackOnlyWhenWhollyOffScreen_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected"); // INT_MIN: screen width − window width
        // A window stored wholly off the left comes back to 0. One partly visible at -3000 keeps
        // its place, and one past the right edge is put flush with the right edge.
        QTest::newRow("wholly off the left comes back") << -100000 << 0;
        QTest::newRow("-3000 stays") << -3000 << -3000;
        QTest::newRow("beyond the right edge") << 1000000 << INT_MIN;
    }

    void positionComesBackOnlyWhenWhollyOffScreen()
    {
        QFETCH(int, stored);
        QFETCH(int, expected);
        ini().WriteSetting("主窗口", "左边距", QString::number(stored));
        auto app = make();
        app->startup(QString());
        frmZhu& w = *app->mainWindow();
        if (expected == INT_MIN)
            expected = screenWidthTwips(w) - w.outerSizeTwips().width();
        // Same 15-twip tolerance as above; on failure the message prints the actual position.
        QVERIFY2(qAbs(w.twips(w.x()) - expected) <= 15, qPrintable(QString::number(w.twips(w.x()))));
    }

    void commandLineStartsACountdownThatShutsDown()
    {
        // A stored selection of other tasks, which the command line replaces with its own.
        ini().WriteSetting("主窗口", "复选框", "000011000000");
        auto app = make();
        // The line gives the task, the method and the countdown fields as hours, minutes, seconds,
        // and the run starts at once.
        app->startup(QStringLiteral("关机 倒计时 0,0,2"));
        QCOMPARE(app->model().packedTasks(), QStringLiteral("100000000000"));
        QVERIFY(app->model().isRunActive());
        // Three hand-driven ticks are enough for the two-second countdown to end and call
        // PowerOff.
        for (int i = 0; i < 3; ++i)
            app->run().tickTask();
        QCOMPARE(m_fake.machine.calls, QStringList{"PowerOff"});
        QVERIFY(app->isUnloaded());
        // On unloading, the combos are saved with the seconds from the command line, and the tasks
        // with the one chosen there.
        QCOMPARE(ini().ReadSettingText("主窗口", "组合框", {}), QStringLiteral("0000000200005900000000"));
        QCOMPARE(ini().ReadSettingText("主窗口", "复选框", {}), QStringLiteral("100000000000"));
        QCOMPARE(ini().ReadSettingText("注意", "注意", {}), LoadResText(Text::SettingsNoticeText));
    }

    void refusedShutDownLeavesTheProgramRunningAndIdle()
    {
        // The fake machine fails PowerOff with this reason.
        m_fake.machine.refuse("PowerOff", "Permission denied");
        auto app = make();
        app->startup(QStringLiteral("关机 倒计时 0,0,0"));
        app->run().tickTask();
        QCoreApplication::processEvents(); // a pending end of the program would run here
        QCOMPARE(m_fake.machine.calls, QStringList{"PowerOff"});
        QVERIFY(!app->isUnloaded());
        QVERIFY(app->mainWindow()->isVisible());
        QVERIFY(!app->model().isRunActive());
        // The message names the task and quotes the system's reason.
        QCOMPARE(m_ui.shown, QStringList{"系统拒绝执行“关机”：Permission denied"});
        // The command line's task selection is still what the settings hold.
        QCOMPARE(ini().ReadSettingText("主窗口", "复选框", {}), QStringLiteral("100000000000"));
    }

    void repeatTwiceThenTheProgramEndsWithItsStateSaved()
    {
        // The stored flags and choices set up repetition; the test expects Lock three times before
        // the program ends.
        ini().WriteSetting("设置", "复选框", "00000001011000000000000");
        ini().WriteSetting("设置", "组合框", "058000000002");
        auto app = make();
        app->startup(QStringLiteral("锁定 倒计时 0,0,1"));
        // Bounded at ten ticks, so a run that never ends fails instead of hanging.
        for (int i = 0; i < 10 && !app->isUnloaded(); ++i)
            app->run().tickTask();
        QCOMPARE(m_fake.machine.calls, (QStringList{"Lock", "Lock", "Lock"}));
        QVERIFY(app->isUnloaded());
        QCOMPARE(ini().ReadSettingText("主窗口", "组合框", {}), QStringLiteral("0000000100005900000000"));
    }

    void commandLineTaskAloneRunsAtOnce()
    {
        auto app = make();
        // A task with no method runs at once without starting a run, and the program stays open.
        app->startup(QStringLiteral("锁定"));
        QCOMPARE(m_fake.machine.calls, QStringList{"Lock"});
        QVERIFY(!app->model().isRunActive());
        QVERIFY(!app->isUnloaded());
    }

    void commandLineTaskWithGarbageOnlySelects()
    {
        auto app = make();
        // When the rest of the line is unparseable, the task is only selected: nothing runs and no
        // call is made.
        app->startup(QStringLiteral("锁定 abc"));
        QCOMPARE(app->model().packedTasks(), QStringLiteral("000010000000"));
        QVERIFY(!app->model().isRunActive());
        QVERIFY(m_fake.machine.calls.isEmpty());
    }

    void badCommandStartsNothingAndChangesNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tasks");
        QTest::addColumn<QString>("problem"); // a piece of the one message shown
        // Each row gives a bad command line, the task selection it must still leave, and a piece
        // of the single message expected.
        QTest::newRow("memory threshold missing") << "锁定 内存监测 大于"
                                                  << "000010000000"
                                                  << "缺少第 2 项（数值）";
        QTest::newRow("memory delay empty") << "锁定 内存监测 大于,100,0,,5"
                                            << "000010000000"
                                            << "缺少第 4 项（分钟）";
        QTest::newRow("comparison misspelt") << "关机 CPU 监测 大约,50,0,0,10"
                                             << "100000000000"
                                             << "第 1 项（比较方式）“大约”不符合要求，应为“大于”或“小于”";
        QTest::newRow("network threshold not a number") << "锁定 网络监测 上传时,小于,abc,0,0,5"
                                                        << "000010000000"
                                                        << "第 3 项（数值）“abc”";
        QTest::newRow("program name missing") << "锁定 程序监测 关闭后,0,0,2"
                                              << "000010000000"
                                              << "缺少第 5 项（程序名称）";
        QTest::newRow("program name blank") << "锁定 程序监测 关闭后,0,0,2,  "
                                            << "000010000000"
                                            << "缺少第 5 项";
        QTest::newRow("program name with a tab") << "锁定 程序监测 关闭后,0,0,2,a\tb"
                                                 << "000010000000"
                                                 << "控制字符";
        QTest::newRow("state misspelt") << "锁定 程序监测 关闭,0,0,2,x"
                                        << "000010000000"
                                        << "“运行时”或“关闭后”";
        QTest::newRow("hours not a number") << "关机 倒计时 x,0,99"
                                            << "100000000000"
                                            << "第 1 项（小时）“x”不符合要求，应为0 到 99 的整数";
        QTest::newRow("seconds beyond the list") << "关机 倒计时 0,0,99"
                                                 << "100000000000"
                                                 << "第 3 项（秒）“99”";
        QTest::newRow("sign") << "关机 倒计时 +1,0,0"
                              << "100000000000"
                              << "“+1”";
        QTest::newRow("last field empty") << "关机 倒计时 1,30,"
                                          << "100000000000"
                                          << "缺少第 3 项（秒）";
        QTest::newRow("grid without its hours and minutes") << "关机 定时多次(常规) 135"
                                                            << "100000000000"
                                                            << "命令行缺少参数：第 2 项";
        QTest::newRow("one field too many") << "关机 倒计时 1,30,0,5"
                                            << "100000000000"
                                            << "第 4 项“5”是多余的";
        QTest::newRow("day of INT_MIN") << "关机 定时一次 -2147483648,0,0,0"
                                        << "100000000000"
                                        << "“-2147483648”";
        QTest::newRow("day 32") << "重启 定时一次 32,0,0,0"
                                << "010000000000"
                                << "应为1 到 31 的整数";
        QTest::newRow("day 0") << "重启 定时一次 0,0,0,0"
                               << "010000000000"
                               << "第 1 项（日）“0”";
        QTest::newRow("hour 24") << "重启 定时一次 1,24,0,0"
                                 << "010000000000"
                                 << "第 2 项（小时）“24”";
        QTest::newRow("idle minutes") << "锁定 键鼠空闲 0,60,0"
                                      << "000010000000"
                                      << "第 2 项（分钟）“60”";
    }

    void badCommandStartsNothingAndChangesNothing()
    {
        QFETCH(QString, line);
        QFETCH(QString, tasks);
        QFETCH(QString, problem);
        // Everything, the notice included, is stored before startup, so the later byte comparison
        // proves that startup wrote nothing for a rejected command.
        const QString combos = QStringLiteral("0103040500005900000000");
        ini().WriteSetting("主窗口", "组合框", combos);
        ini().WriteSetting("主窗口", "复选框", "000011000000");
        // Each condition section gets stored combos and a history entry, which a rejected command
        // must not overwrite.
        for (const QString& section :
             {QStringLiteral("内存监测"), QStringLiteral("网络监测"), QStringLiteral("程序监测")}) {
            ini().WriteSetting(section, "组合框", "00000300");
            ini().WriteSetting(section + "历史纪录", "0", "777");
        }
        ini().WriteSetting("程序监测", "文本框", "stored-program");
        ini().WriteSetting("注意", "注意", LoadResText(Text::SettingsNoticeText));
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file's bytes before startup, compared whole at the end.
        const QByteArray before = file.readAll();
        file.close();

        auto app = make();
        app->startup(line);
        QCOMPARE(m_ui.shown.size(), 1);
        QVERIFY2(m_ui.shown[0].contains(problem), qPrintable(m_ui.shown[0]));
        // The message quotes the command line, trimmed.
        QVERIFY(m_ui.shown[0].contains(line.trimmed()));
        QVERIFY(!app->model().isRunActive());
        QVERIFY(m_fake.machine.calls.isEmpty());
        QCOMPARE(app->model().packedTasks(), tasks); // the task is still selected
        QCOMPARE(app->model().packedCombos(), combos);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before); // the notice was there already: not a byte changed
    }

    void lineBreaksInTheProgramNameNeverBecomeLines()
    {
        ini().WriteSetting("程序监测", "文本框", "stored-program");
        auto app = make();
        // The program name is followed by CR LF and by lines shaped like settings sections and
        // keys.
        app->startup(
            QStringLiteral("锁定 程序监测 关闭后,0,0,2,x\r\n[设置]\r\n复选框=00000000000010000000000\r\n"
                           "[主窗口]\r\n复选框=000010000000\r\nend"));
        QCOMPARE(m_ui.shown.size(), 1);
        // The message shows the line breaks as backslash escapes, so they stay on one line.
        QVERIFY2(m_ui.shown[0].contains(QStringLiteral("x\\r\\n[设置]")), qPrintable(m_ui.shown[0]));
        QVERIFY(!app->model().isRunActive());
        // Unloading saves the settings; after that the file's section headers are collected.
        QVERIFY(app->unloadMainWindow());
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList sections;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The file is GBK-encoded, so headers are decoded with fromGbk before the comparison.
            // They are sorted because section order is not part of the check.
            if (line.startsWith('['))
                sections << fromGbk(line.trimmed());
        }
        sections.sort();
        // Only these four sections exist, so the injected lines never became sections, and the
        // stored program name is untouched.
        QCOMPARE(sections, (QStringList{"[主窗口]", "[悬浮窗]", "[注意]", "[程序监测]"}));
        QCOMPARE(ini().ReadSettingText("程序监测", "文本框", {}), QStringLiteral("stored-program"));
    }

    void onceFieldsFillTheDayFromOne()
    {
        auto app = make();
        // There are no spaces between the task, the method and the fields.
        app->startup(QStringLiteral("重启定时一次15,22,0,0"));
        // From index 14 the values read 14, 22, 00, 00: day 15 is stored as 14 because the day
        // choices start at 1.
        QCOMPARE(app->model().packedCombos().mid(14), QStringLiteral("14220000"));
        QCOMPARE(app->model().method(), int(Once));
        QCOMPARE(app->model().packedTasks(), QStringLiteral("010000000000"));
    }

    void commandLineFillsConditionWindows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("packed");
        QTest::addColumn<QString>("extraKey"); // in the history section or the program key
        QTest::addColumn<QString>("extraValue");
        QTest::addColumn<int>("messages");
        // The memory row's threshold goes into the history section under key "0". The program row
        // keeps its commas, so everything after the fourth comma is the name.
        QTest::newRow("memory") << "休眠 内存监测 小于,20000,0,0,30"
                                << "内存监测"
                                << "00003001"
                                << "0"
                                << "20000" << 0;
        QTest::newRow("cpu") << "关机 CPU 监测 大于,50,0,0,10"
                             << "CPU 监测"
                             << "000000010000050"
                             << ""
                             << "" << 0;
        QTest::newRow("program with commas") << "锁定 程序监测 关闭后,0,0,2,a,b"
                                             << "程序监测"
                                             << "00000201"
                                             << "文本框"
                                             << "a,b" << 0;
    }

    void commandLineFillsConditionWindows()
    {
        QFETCH(QString, line);
        QFETCH(QString, section);
        QFETCH(QString, packed);
        QFETCH(QString, extraKey);
        QFETCH(QString, extraValue);
        QFETCH(int, messages);
        auto app = make();
        app->startup(line);
        QCOMPARE(ini().ReadSettingText(section, "组合框", {}), packed);
        // "0" selects the history section, any other key the condition section itself, and an
        // empty key means no extra check.
        if (extraKey == "0")
            QCOMPARE(ini().ReadSettingText(section + "历史纪录", extraKey, {}), extraValue);
        else if (!extraKey.isEmpty())
            QCOMPARE(ini().ReadSettingText(section, extraKey, {}), extraValue);
        QCOMPARE(m_ui.shown.size(), messages);
        // Every row starts a run.
        QVERIFY(app->model().isRunActive());
    }

    void waylandSessionAsksAboutTitleEntries_data()
    {
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("closeList");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("named"); // in the question; empty: no question
        QTest::addColumn<bool>("running");
        const QString monitor = QStringLiteral("锁定 程序监测 关闭后,0,0,2,某个窗口的标题");
        // The monitor names something that is not a running process in the fixture, and on Wayland
        // this is asked about. Answering false stops the run; answering true lets it go on.
        QTest::newRow("title, stop") << true << monitor << "" << QList<bool>{false}
                                     << QStringList{"某个窗口的标题"} << false;
        QTest::newRow("title, go on")
            << true << monitor << "" << QList<bool>{true} << QStringList{"某个窗口的标题"} << true;
        // systemd is a running process in the proc-processes fixture, so no question is asked.
        QTest::newRow("running program's name") << true << "锁定 程序监测 关闭后,0,0,2,systemd"
                                                << "" << QList<bool>{} << QStringList{} << true;
        QTest::newRow("X11 session") << false << monitor << "" << QList<bool>{} << QStringList{} << true;
        // In the close-programs list, entries are separated by CR LF, and a leading 1 marks a
        // checked entry while 0 marks an unchecked one. Only the checked entry that is not a
        // running process is named.
        QTest::newRow("close-programs entries") << true << "关闭程序 倒计时 0,0,5"
                                                << "1gedit 窗口\r\n1systemd\r\n0unchecked\r\n"
                                                << QList<bool>{false} << QStringList{"gedit 窗口"} << false;
    }

    void waylandSessionAsksAboutTitleEntries()
    {
        QFETCH(bool, wayland);
        QFETCH(QString, line);
        QFETCH(QString, closeList);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, named);
        QFETCH(bool, running);
        // The list is written GBK-encoded. The QFile closes at the end of this block, before the
        // Application reads the file.
        if (!closeList.isEmpty()) {
            QFile list(folder() + QStringLiteral("关闭程序.txt"));
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(toGbk(closeList));
        }
        // The extra argument points the process probe at the fixture tree.
        Application app(m_platform, m_ui, folder(), QStringLiteral("tavrin.ini"),
                        qEnvironmentVariable("TAVRIN_TEST_FIXTURES") + QStringLiteral("/proc-processes"));
        // Set after construction but before startup, so this session kind is what startup sees.
        m_fake.desktopSession.wayland = wayland;
        // The scripted answers are given out in order, one per question.
        m_ui.answers = answers;
        app.startup(line);
        QCOMPARE(app.model().isRunActive(), running);
        if (named.isEmpty()) {
            QVERIFY2(m_ui.shown.isEmpty(), qPrintable(m_ui.shown.join(u'|')));
            return;
        }
        QCOMPARE(m_ui.shown.size(), 1);
        QVERIFY(m_ui.shown[0].contains(QStringLiteral("Wayland")));
        for (const QString& entry : named)
            QVERIFY(m_ui.shown[0].contains(entry));
        // Neither the running process nor the unchecked entry may appear in the question.
        QVERIFY(!m_ui.shown[0].contains(QStringLiteral("systemd")));
        QVERIFY(!m_ui.shown[0].contains(QStringLiteral("unchecked")));
    }

    void helpThatCannotBeOpenedIsReported()
    {
        auto app = make();
        app->startup(QString());
        emit app->mainWindow()->helpRequested();
        // The first request writes help.html and opens it without any message.
        QVERIFY(QFile::exists(folder() + QStringLiteral("help.html")));
        QVERIFY(m_ui.shown.isEmpty());
        // The fake now reports that no program can open the file, so the message must name both
        // the file and xdg-utils.
        m_fake.machine.openResults.insert(folder() + QStringLiteral("help.html"), {OpenResult::NoOpener, 0});
        emit app->mainWindow()->helpRequested();
        QCOMPARE(m_ui.shown.size(), 1);
        QVERIFY(m_ui.shown[0].contains(QStringLiteral("help.html")));
        QVERIFY(m_ui.shown[0].contains(QStringLiteral("xdg-utils")));
        // m_fake outlives this test, and init does not clear openResults.
        m_fake.machine.openResults.clear();
    }

    void doorCommands_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("buttons");
        // Each row names the proc fixture that decides which drives the program sees; the fake
        // reports sr0 and sr1 present in every row.
        QTest::newRow("open all") << "proc-two-cdroms"
                                  << "打开" << QStringList{"Eject sr0", "Eject sr1"} << true;
        // With one drive in the fixture, the letter s closes sr0 only.
        QTest::newRow("close by letter") << "proc-one-cdrom"
                                         << "关闭 s" << QStringList{"Close sr0"} << true;
        // Letters matching no drive make no call but leave the door buttons enabled.
        QTest::newRow("letters without a drive") << "proc-one-cdrom"
                                                 << "打开EF" << QStringList{} << true;
        // With a fixture that has no drive, nothing is called and the open-door button is
        // disabled.
        QTest::newRow("no drive") << "proc-2gb"
                                  << "打开" << QStringList{} << false;
    }

    void doorCommands()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, line);
        QFETCH(QStringList, calls);
        QFETCH(bool, buttons);
        // Drive calls are cleared here because init does not clear them.
        m_fake.opticalDrives.calls.clear();
        m_fake.opticalDrives.present = {"sr0", "sr1"};
        Application app(m_platform, m_ui, folder(), QStringLiteral("tavrin.ini"),
                        qEnvironmentVariable("TAVRIN_TEST_FIXTURES") + u'/' + fixture);
        app.startup(line);
        QCOMPARE(m_fake.opticalDrives.calls, calls);
        QCOMPARE(app.mainWindow()->cb[frmZhu::CbOpenDoor]->isEnabled(), buttons);
    }

    void rightButtonOnATaskCheckbox()
    {
        auto app = make();
        app->startup(QString());
        m_ui.opened.clear();
        // A right-click opens the task's own window if it has one, and never checks the box.
        QTest::mouseClick(app->mainWindow()->chk[Lock], Qt::RightButton);
        QVERIFY(m_ui.opened.isEmpty()); // 锁定 has no window of its own here
        QTest::mouseClick(app->mainWindow()->chk[ClosePrograms], Qt::RightButton);
        QCOMPARE(m_ui.opened, QList<Ui::Window>{Ui::Window::ClosePrograms});
        QVERIFY(!app->mainWindow()->chk[ClosePrograms]->isChecked()); // the right button does not check
    }

    void conditionButtonOpensTheMethodsWindow()
    {
        auto app = make();
        app->startup(QString());
        frmZhu& w = *app->mainWindow();
        QVERIFY(!w.cb[frmZhu::CbCondition]->isVisibleTo(&w)); // the countdown has no condition window
        w.cbo[frmZhu::CboMethod]->setCurrentIndex(NetworkMonitor);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // user's choice would emit it.
        emit w.cbo[frmZhu::CboMethod]->activated(NetworkMonitor);
        QVERIFY(w.cb[frmZhu::CbCondition]->isVisibleTo(&w));
        m_ui.opened.clear();
        w.cb[frmZhu::CbCondition]->click();
        QCOMPARE(m_ui.opened, QList<Ui::Window>{Ui::Window::NetworkMonitor});
    }

    void statusBoxesFollowTheTicks()
    {
        auto app = make();
        app->startup(QStringLiteral("锁定 倒计时 0,5,0"));
        frmZhu& w = *app->mainWindow();
        // After two ticks of the five-minute countdown, the remaining-time box reads 4 minutes 59
        // seconds.
        app->run().tickTask();
        app->run().tickTask();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.te[i]->text(), app->model().statusLine(i));
        QCOMPARE(w.te[frmZhu::TeRemainingTime]->text(), QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
        QVERIFY(w.te[frmZhu::TeUptime]->text().startsWith(QStringLiteral("系统已经运行时间：")));
        // Cancel stops the run; the start button is enabled again and the remaining time keeps its
        // last value.
        app->pressCancel();
        QVERIFY(w.cb[frmZhu::CbStart]->isEnabled()); // the whole window follows a cancel
        QCOMPARE(w.te[frmZhu::TeRemainingTime]->text(), QStringLiteral("还剩时间：0天,0小时,4分,59秒"));
    }

    void exitWhileRunningAsksFirst()
    {
        auto app = make();
        app->startup(QStringLiteral("锁定 倒计时 0,5,0"));
        // A scripted "no" to the exit question refuses the unload, and the run continues.
        m_ui.answers = {false};
        QVERIFY(!app->unloadMainWindow());
        QCOMPARE(m_ui.shown.last(), LoadResText(Text::ConfirmExitWhileTiming));
        QVERIFY(app->model().isRunActive());
        QVERIFY(!app->isUnloaded());
        m_ui.answers = {true};
        QVERIFY(app->unloadMainWindow());
        QVERIFY(app->isUnloaded());
        // Both the task timer and the statistics timer stop on unload.
        QVERIFY(!app->run().isTaskTimerActive() && !app->model().isStatTimerActive());
        // The saved tasks are the command line's selection.
        QCOMPARE(ini().ReadSettingText("主窗口", "复选框", {}), QStringLiteral("000010000000"));
    }

    void unloadStopsTheLiveReadings()
    {
        // A stored combo string with which startup leaves the statistics timer running.
        ini().WriteSetting("主窗口", "组合框", "0500005900005900000000");
        auto app = make();
        app->startup(QString());
        QVERIFY(app->model().isStatTimerActive());
        QVERIFY(app->unloadMainWindow());
        QVERIFY(!app->model().isStatTimerActive());
    }

    void exitQuestionCanBeTurnedOff()
    {
        // A settings flag turns the exit question off, so unloading during a run shows no message.
        ini().WriteSetting("设置", "复选框", "00000000011000001000000");
        auto app = make();
        app->startup(QStringLiteral("锁定 倒计时 0,5,0"));
        QVERIFY(app->unloadMainWindow());
        QVERIFY(m_ui.shown.isEmpty());
    }

    void startEffectBringsAWindowHalfOffTheLeftToTheEdge()
    {
        // The start effect is on and the stored left edge is -2000 twips, partly off the left of
        // the screen.
        writeFlags({OptStartExitEffect});
        ini().WriteSetting("主窗口", "左边距", "-2000");
        auto app = make();
        app->startup(QString());
        frmZhu& w = *app->mainWindow();
        QVERIFY(w.isVisible());
        QVERIFY(!app->effects().isPlaying());
        // Once startup returns, the effect has finished and the frame sits at the left edge.
        QCOMPARE(w.frameGeometry().x(), 0);
        // Whole again, and held at its size by the window rules.
        QTRY_COMPARE(w.size(), w.minimumSize());
        QCOMPARE(w.maximumSize(), w.size());
        QVERIFY(w.width() > 200);
    }

    void exitEffectSavesFirstAndEndsOnceThrough()
    {
        // With the exit effect on, unloadMainWindow returns while the effect plays, and the
        // unloaded signal comes only after it ends.
        writeFlags({OptStartExitEffect});
        auto app = make();
        app->startup(QString());
        QSignalSpy ended(app.get(), &Application::unloaded);
        QVERIFY(app->unloadMainWindow());
        // The state is saved before the window shrinks; the program ends after.
        QVERIFY(!ini().ReadSettingText("主窗口", "左边距", {}).isEmpty());
        QVERIFY(app->effects().isPlaying());
        QVERIFY(app->mainWindow()->isVisible());
        QVERIFY(ended.isEmpty());
        // Allows up to five seconds for the effect to finish.
        QVERIFY(ended.wait(5000));
        QVERIFY(!app->mainWindow()->isVisible());
    }

    void autoHideDocksTheWindowAtStartUp()
    {
        // Auto-hide is on, with the docking side stored in the option choices.
        writeFlags({OptAutoHideMain});
        ini().write(Setting::OptionChoices, QStringLiteral("058003000000")); // 右
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Keeps the cursor near the left edge, away from the right edge where the window docks.
        QCursor::setPos(screen.left() + 2, screen.center().y());
        auto app = make();
        app->startup(QString());
        // Docking waits until startup has finished, hence the retry.
        QTRY_VERIFY(app->isStartupFinished());
        QVERIFY(app->dock().isActive());
        frmZhu& w = *app->mainWindow();
        // Only a sliver of pixels(50) stays on screen at the right edge.
        const int sliver = w.pixels(50);
        QTRY_COMPARE(w.frameGeometry().x(), screen.right() + 1 - sliver);
        QVERIFY(app->unloadMainWindow());
        // Saved where auto-hide left it.
        QCOMPARE(ini().ReadSettingInt("主窗口", "左边距", 0), w.twips(w.geometry().x()));
    }

    void autoStartRunsWithTheRestoredSettings()
    {
        // Stored flags together with a stored task make the program start a run at startup without
        // any command line.
        ini().WriteSetting("设置", "复选框", "00000000011010000000000");
        ini().WriteSetting("主窗口", "复选框", "000010000000");
        auto app = make();
        app->startup(QString());
        QVERIFY(app->model().isRunActive());
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
