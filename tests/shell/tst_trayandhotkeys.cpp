/*
 * Tests the tray icon, its menu and the global hotkeys, each against a fresh temporary folder,
 * fake platform and cleared scripted UI set up in init. Most tests start a whole Application
 * through start(), which waits until start-up has finished. They then drive it through the tray
 * menu's actions, trayActivated or the fake's hotkey presses. Each test checks what reached the
 * fake platform (lock calls, drive commands, registered hotkeys) or what the scripted UI showed.
 * Hotkeys and other settings are seeded by writing the same ini file before start(). Tip cutting
 * and the menu layout are checked on Tray and TrayMenu alone, without an Application.
 */
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/Tray.h"
#include "shell/TrayAndHotkeys.h"
#include "shell/TrayMenu.h"
#include "shell/WindowFactory.h"
#include "support/ScriptedUi.h"
#include "timing/MainWindowModel.h"
#include "timing/TimingRun.h"
#include "timing/frmZhu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>

using namespace tavrin;

namespace {

// Entries 0 to 12: id 0 Ctrl+Alt+K, id 5 (lock) Ctrl+Alt+L, id 10 (monitor off) Ctrl+Shift+M.
const QString ConfiguredHotkeys = QStringLiteral("110075000066000067000068000069110076000071000072000073"
                                                 "000074101077000076000077");

// Flattens a menu into the texts of its actions, with "-" for each separator, so a whole menu
// layout can be compared as one list.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class TestTray : public QObject {
    Q_OBJECT
private:
    // Recreated by init before every test, so each test starts with an empty settings folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePlatform> m_fake;
    // Each Application gets this by reference, so it is kept as a member that outlives the app
    // made inside a test.
    std::unique_ptr<Platform> m_platform;
    // m_ui is not recreated per test, so init clears its record of shown messages and its queue of
    // scripted answers.
    test::ScriptedUi m_ui;

    // The Application takes the folder with a trailing slash and the ini file name separately.
    QString folder() const { return m_dir->path() + u'/'; }
    // Opens the same tavrin.ini the Application uses, so a test can seed settings before start()
    // and read what was saved after it.
    SettingsFile ini() const { return SettingsFile(folder() + QStringLiteral("tavrin.ini")); }
    // probeRoot defaults to "/"; one test passes a fixture folder instead. startup() can return
    // before start-up is done (see trayAndHotkeysFollowTheFirstPaint), so this spins the event
    // loop until isStartupFinished. A timeout only warns, leaving the test's own checks to fail.
    std::unique_ptr<Application> start(const QString& commandLine = {},
                                       const QString& probeRoot = QStringLiteral("/"))
    {
        auto app = std::make_unique<Application>(*m_platform, m_ui, folder(), QStringLiteral("tavrin.ini"),
                                                 probeRoot);
        app->startup(commandLine);
        if (!QTest::qWaitFor([&app] { return app->isStartupFinished(); }))
            qWarning("the start-up did not finish");
        return app;
    }
    void writeHotkeys(const QString& value)
    {
        ini().WriteSetting(QStringLiteral("设置"), QStringLiteral("热键"), value);
    }
    // Counts "Lock" entries in the fake machine's call log, i.e. how many times locking actually
    // reached the platform.
    int lockCalls() const { return int(m_fake->machine.calls.count(QStringLiteral("Lock"))); }

private slots:
    // QtTest runs init before every test function, so no state carries over from one test to the
    // next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fake = std::make_unique<FakePlatform>();
        m_platform = std::make_unique<Platform>(m_fake->platform());
        m_ui.shown.clear();
        m_ui.answers.clear();
    }

    // The cut text's GB18030 encoding must fit TipBytes - 1 bytes. In GB18030 ASCII takes one
    // byte, 时 and 中 two, the emoji four. 40 × 时 is 80 bytes, cut to 31 (62 bytes), since 32 would
    // need 64. 62 'a' + 中 needs 64, so 中 goes whole instead of half. 59 'a' + emoji is exactly 63
    // and only the 'b' is dropped; 60 + 4 = 64 drops the emoji.
    void tipIsCutToItsFieldOnWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        const QString a62(62, u'a');
        QTest::newRow("short") << "Tavrin"
                               << "Tavrin";
        QTest::newRow("63 bytes fit") << QString(63, u'a') << QString(63, u'a');
        QTest::newRow("the 64th byte is the NUL") << QString(70, u'a') << QString(63, u'a');
        QTest::newRow("Chinese, two bytes each") << QString(40, u'时') << QString(31, u'时');
        QTest::newRow("a character never split") << a62 + QStringLiteral("中") << a62;
        QTest::newRow("four-byte character kept whole")
            << QString(59, u'a') + QStringLiteral("😀b") << QString(59, u'a') + QStringLiteral("😀");
        QTest::newRow("four-byte character left out")
            << QString(60, u'a') + QStringLiteral("😀") << QString(60, u'a');
        QTest::newRow("run tip") << QStringLiteral("Tavrin · 还剩时间：0天,0小时,4分,59秒")
                                 << QStringLiteral("Tavrin · 还剩时间：0天,0小时,4分,59秒");
    }
    void tipIsCutToItsFieldOnWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QCOMPARE(Tray::cutTip(text), tip);
        // Checks the byte limit directly, apart from the expected strings, by encoding the result
        // as GB18030.
        QStringEncoder gb18030("GB18030");
        QVERIFY(QByteArray(gb18030.encode(Tray::cutTip(text))).size() <= Tray::TipBytes - 1);
    }

    // Builds a TrayMenu on its own, with no Application, to check the fixed layout and starting
    // states.
    void menuHoldsEveryItemInOrder()
    {
        TrayMenu menu;
        QCOMPARE(actionTexts(menu.mn1),
                 (QStringList{"隐藏主窗口", "-",      "开始计时", "取消计时", "推迟 10 分钟", "-",
                              "立即",       "-",      "选中",     "-",        "设置...",      "-",
                              "显示悬浮窗", "悬浮窗", "-",        "打开光驱", "关闭光驱",     "-",
                              "关于...",    "-",      "退出"}));
        QVERIFY(!menu.mnPostpone->isVisible()); // shown only while a run can be put later
        QCOMPARE(menu.mn1->defaultAction(), menu.mn2[TrayMenu::ToggleMain]);
        QCOMPARE(actionTexts(menu.mn31),
                 (QStringList{"关机", "重启", "注销", "待机", "锁定", "关闭程序", "挂断连接", "休眠",
                              "打开文件", "关闭显示器", "文字提示", "时间同步"}));
        // mn32 holds nine methods, and the AdvancedSchedule value indexes its action directly.
        QCOMPARE(actionTexts(menu.mn32).size(), 9);
        QCOMPARE(actionTexts(menu.mn32).at(AdvancedSchedule), QStringLiteral("定时多次(高级)"));
        // mn33 ends with its 21st entry, the picture-setting item.
        QCOMPARE(actionTexts(menu.mn33).size(), 21);
        QCOMPARE(actionTexts(menu.mn33).at(20), QStringLiteral("设置图片..."));
        QVERIFY(!menu.mn2[TrayMenu::Cancel]->isEnabled());
        QVERIFY(!menu.mn2[TrayMenu::OpenDoors]->isEnabled()); // no drive yet
        QVERIFY(menu.mn2[TrayMenu::ShowFloating]->isCheckable());
        // setDrives fills both drive submenus with 全部, a separator, then one entry per drive, and
        // enables the drive items.
        menu.setDrives({"sr0", "sr1"});
        QCOMPARE(actionTexts(menu.mn34), (QStringList{"全部", "-", "sr0", "sr1"}));
        QCOMPARE(actionTexts(menu.mn35), (QStringList{"全部", "-", "sr0", "sr1"}));
        QVERIFY(menu.mn2[TrayMenu::CloseDoors]->isEnabled());
        // With the main window hidden, the toggle item switches to the "show" caption.
        menu.setMainVisible(false);
        QCOMPARE(menu.mn2[TrayMenu::ToggleMain]->text(), LoadResText(Text::ShowMainWindow));
    }

    // The command line starts a five-minute countdown with lock at start-up, so the run is already
    // active when the checks begin.
    void runStateEnablesTheMenu()
    {
        auto app = start(QStringLiteral("锁定 倒计时 0,5,0"));
        TrayMenu& menu = app->trayAndHotkeys().menu();
        QVERIFY(app->model().isRunActive());
        QVERIFY(!menu.mn2[TrayMenu::Start]->isEnabled());
        QVERIFY(menu.mn2[TrayMenu::Cancel]->isEnabled());
        QVERIFY(!menu.mn2[TrayMenu::Choose]->isEnabled());
        QVERIFY(menu.mn2[TrayMenu::RunNow]->isEnabled());
        QVERIFY(menu.mnPostpone->isVisible());
        // Postponing adds ten minutes. The fake clock has not moved, so 300 s left plus 600 s
        // gives exactly 900.
        menu.mnPostpone->trigger();
        QCOMPARE(app->run().remainingSeconds(), std::optional<qint64>(900));
        // Settings and About stay greyed for as long as a run is active.
        QVERIFY(!menu.mn2[TrayMenu::Settings]->isEnabled());
        QVERIFY(!menu.mn2[TrayMenu::About]->isEnabled());
        // Cancelling flips every state back, and the postpone item hides again.
        menu.mn2[TrayMenu::Cancel]->trigger();
        QVERIFY(!app->model().isRunActive());
        QVERIFY(!menu.mnPostpone->isVisible());
        QVERIFY(menu.mn2[TrayMenu::Start]->isEnabled());
        QVERIFY(!menu.mn2[TrayMenu::Cancel]->isEnabled());
        QVERIFY(menu.mn2[TrayMenu::Choose]->isEnabled());
        QVERIFY(menu.mn2[TrayMenu::Settings]->isEnabled());
        QVERIFY(menu.mn2[TrayMenu::About]->isEnabled());
    }

    void aboutOpensFromTheMenuAndTheMainWindow()
    {
        auto app = start();
        // Cleared after start-up so that only the two opens below are compared.
        m_ui.opened.clear();
        app->trayAndHotkeys().menu().mn2[TrayMenu::About]->trigger();
        app->mainWindow()->cb[frmZhu::CbAbout]->click();
        QCOMPARE(m_ui.opened, (QList<Ui::Window>{Ui::Window::About, Ui::Window::About}));
    }

    void menuCommandsReachTheProgram()
    {
        // probeRoot points at a fixture tree from which the application finds two optical drives,
        // sr0 and sr1, as the eject calls show.
        auto app = start(QString(),
                         qEnvironmentVariable("TAVRIN_TEST_FIXTURES") + QStringLiteral("/proc-two-cdroms"));
        TrayMenu& menu = app->trayAndHotkeys().menu();
        // mn31's actions are indexed by the action values, here Lock.
        menu.mn31->actions().at(Lock)->trigger();
        QCOMPARE(lockCalls(), 1);
        // Triggering a method entry sets the model's method to that entry's index.
        menu.mn32->actions().at(MemoryMonitor)->trigger();
        QCOMPARE(app->model().method(), int(MemoryMonitor));
        // 全部 ejects each drive in turn, in the order found.
        menu.mn34->actions().at(0)->trigger(); // 全部
        QCOMPARE(m_fake->opticalDrives.calls, (QStringList{"Eject sr0", "Eject sr1"}));
        // Index 3, because 0 is 全部, 1 the separator and 2 sr0.
        menu.mn35->actions().at(3)->trigger(); // the second drive alone
        QCOMPARE(m_fake->opticalDrives.calls.last(), QStringLiteral("Close sr1"));
        // Exit unloads the application and removes the tray icon.
        menu.mn2[TrayMenu::Exit]->trigger();
        QVERIFY(app->isUnloaded());
        QVERIFY(!app->trayAndHotkeys().tray().exists());
    }

    void rightClickCaptionFollowsTheMainWindow()
    {
        auto app = start();
        TrayAndHotkeys& proc = app->trayAndHotkeys();
        QWidget other;
        // Runs once with the main window shown and once hidden. The caption and raising must
        // follow that state, and the visibility must not change.
        for (bool visible : {true, false}) {
            app->mainWindow()->setVisible(visible);
            // Another window in front: a right click brings the main window over it first.
            other.show();
            other.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &other);
            QString caption;
            bool bold = false;
            QList<QWindow*> fronts; // every window that came to the front, in order
            const QMetaObject::Connection watch =
                connect(qApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow* w) { fronts << w; });
            // The context menu blocks inside trayActivated. This timer reads the caption and
            // default action while the menu is open, then closes the menu so trayActivated can
            // return.
            QTimer::singleShot(50, this, [&] {
                caption = proc.menu().mn2[TrayMenu::ToggleMain]->text();
                bold = proc.menu().mn1->defaultAction() == proc.menu().mn2[TrayMenu::ToggleMain];
                proc.menu().mn1->close();
            });
            proc.trayActivated(QSystemTrayIcon::Context);
            QCOMPARE(caption, LoadResText(visible ? Text::HideMainWindow : Text::ShowMainWindow));
            QVERIFY(bold);
            disconnect(watch);
            const QWindow* mainHandle = app->mainWindow()->windowHandle();
            const qsizetype menuAt = fronts.indexOf(proc.menu().mn1->windowHandle());
            // When visible, the main window must take the focus before the menu does. When hidden,
            // it must not come up ahead of it.
            QCOMPARE(fronts.indexOf(mainHandle) >= 0 && fronts.indexOf(mainHandle) < menuAt, visible);
            QCOMPARE(app->mainWindow()->isVisible(), visible);
        }
    }

    void hotkeysAreRegisteredAndDispatched()
    {
        writeHotkeys(ConfiguredHotkeys);
        auto app = start();
        const auto& registered = m_fake->hotkeys.registered;
        // Only the three configured ids are registered; the other entries of the setting register
        // nothing.
        QCOMPARE(registered.keys(), (QList<int>{0, 5, 10}));
        QCOMPARE(registered[0].text(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(registered[10].text(), QStringLiteral("Ctrl+Shift+M"));

        m_fake->hotkeys.press(5);
        // QTRY because the press is handled through the event loop.
        QTRY_COMPARE(lockCalls(), 1);

        // Id 10 waits until every key of its combination is up; a second press starts nothing new.
        TrayAndHotkeys& proc = app->trayAndHotkeys();
        // Keys reported as still down, including Shift, which belongs to this combination.
        m_fake->hotkeys.down = {77, VkShift};
        m_fake->hotkeys.press(10);
        // The second press while the first is waiting must not queue a second monitor-off.
        m_fake->hotkeys.press(10);
        QTRY_VERIFY(proc.isMonitorOffWaiting());
        // tickGbxsq polls the held keys. While any key of the combination is down, nothing fires.
        proc.tickGbxsq();
        m_fake->hotkeys.down = {VkShift};
        proc.tickGbxsq();
        QVERIFY(!m_fake->machine.calls.contains(QStringLiteral("MonitorOff")));
        // A held key outside the combination counts as released, so this tick fires monitor-off
        // exactly once and ends the wait.
        m_fake->hotkeys.down = {VkMenu}; // not part of this combination
        proc.tickGbxsq();
        QCOMPARE(m_fake->machine.calls.count(QStringLiteral("MonitorOff")), 1);
        QVERIFY(!proc.isMonitorOffWaiting());

        // Unloading the main window unregisters every hotkey.
        app->unloadMainWindow();
        QVERIFY(registered.isEmpty());
    }

    void modalWindowRefusesHotkeysAndTrayClicks()
    {
        writeHotkeys(ConfiguredHotkeys);
        auto app = start();
        // Kept in an optional so that reset() can end the modal scope partway through the test.
        std::optional<WindowFactory::ModalScope> modal(std::in_place, app->windows());
        // A hotkey during a modal window shows the "close the window first" message instead of
        // locking.
        m_fake->hotkeys.press(5);
        QTRY_COMPARE(m_ui.shown, QStringList{LoadResText(Text::CloseWindowFirst)});
        // Tray clicks do nothing at all: no word about hotkeys, no toggle, no menu.
        const bool visible = app->mainWindow()->isVisible();
        bool menuOpened = false;
        // Would catch the menu if a tray click opened it, and closes it so trayActivated could
        // return.
        QTimer::singleShot(50, this, [&] {
            menuOpened = app->trayAndHotkeys().menu().mn1->isVisible();
            app->trayAndHotkeys().menu().mn1->close();
        });
        app->trayAndHotkeys().trayActivated(QSystemTrayIcon::DoubleClick);
        app->trayAndHotkeys().trayActivated(QSystemTrayIcon::Context);
        // Waits past the 50 ms timer so menuOpened has been read.
        QTest::qWait(100);
        QVERIFY(!menuOpened);
        // Still one message: the tray clicks added none of their own.
        QCOMPARE(m_ui.shown.count(LoadResText(Text::CloseWindowFirst)), 1);
        QCOMPARE(app->mainWindow()->isVisible(), visible);
        QCOMPARE(lockCalls(), 0);
        // Ending the modal scope lets the same hotkey lock again.
        modal.reset();
        m_fake->hotkeys.press(5);
        QTRY_COMPARE(lockCalls(), 1);
    }

    void takenOrUnavailableHotkeysAreNamedOnce_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("said");
        // With hotkeys available, the taken combination is named after the message text. Without
        // them, a single "unsupported" message is shown.
        QTest::newRow("held by another program")
            << true << LoadResText(Text::HotkeysTaken) + QStringLiteral("Ctrl+Alt+L");
        QTest::newRow("no hotkeys in this session") << false << LoadResText(Text::HotkeysUnsupported);
    }
    void takenOrUnavailableHotkeysAreNamedOnce()
    {
        QFETCH(bool, available);
        QFETCH(QString, said);
        writeHotkeys(ConfiguredHotkeys);
        m_fake->hotkeys.available = available;
        // The fake refuses Ctrl+Alt+L, which the ini gives to id 5.
        m_fake->hotkeys.taken = {QStringLiteral("Ctrl+Alt+L")};
        auto app = start();
        QCOMPARE(m_ui.shown, QStringList{said});
        if (available)
            QCOMPARE(m_fake->hotkeys.registered.keys(), (QList<int>{0, 10}));
        // Applying the hotkeys again must not repeat the message.
        app->trayAndHotkeys().applyHotkeys();
        QCOMPARE(m_ui.shown.size(), 1);
    }

    // The first paint comes first; a task on the command line finds everything up.
    void trayAndHotkeysFollowTheFirstPaint_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("upAtOnce");
        QTest::newRow("no command") << QString() << false;
        QTest::newRow("a task to run") << QStringLiteral("锁定 倒计时 0,5,0") << true;
    }
    void trayAndHotkeysFollowTheFirstPaint()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, upAtOnce);
        writeHotkeys(ConfiguredHotkeys);
        // Built directly rather than through start(), so nothing waits for start-up to finish.
        auto app = std::make_unique<Application>(*m_platform, m_ui, folder(), QStringLiteral("tavrin.ini"));
        app->startup(commandLine);
        QVERIFY(app->mainWindow()->isVisible());
        // Without a command line, start-up is still pending when startup() returns. With a task,
        // it finishes at once.
        QCOMPARE(app->isStartupFinished(), upAtOnce);
        QCOMPARE(app->trayAndHotkeys().tray().exists(), upAtOnce);
        QCOMPARE(m_fake->hotkeys.registered.size(), upAtOnce ? 3 : 0);
        // QTRY spins the event loop, which delivers the first paint and lets start-up complete.
        QTRY_VERIFY(app->isStartupFinished());
        QVERIFY(app->trayAndHotkeys().tray().exists());
        QCOMPARE(m_fake->hotkeys.registered.keys(), (QList<int>{0, 5, 10}));
        app->unloadMainWindow();
    }

    // With no hotkey setting written, nothing is registered and nothing is said.
    void defaultsRegisterNothing()
    {
        auto app = start();
        QVERIFY(m_fake->hotkeys.registered.isEmpty());
        QVERIFY(m_ui.shown.isEmpty());
    }

    // Under the offscreen platform there is no tray host, so hiding cannot send the window to a
    // tray icon.
    void withoutATrayHostHidingMinimisesAndSaysSoOnce()
    {
        QVERIFY(!Tray::isHostAvailable()); // offscreen has none
        auto app = start();
        frmZhu* w = app->mainWindow();
        QCOMPARE(m_fake->desktopSession.inTaskList.value(w->winId()), true);
        // Hide minimises instead, keeping the window visible and in the task list.
        w->cb[frmZhu::CbHide]->click();
        QVERIFY(w->isVisible());
        QVERIFY(w->isMinimized());
        // Toggling restores the minimised window; the next toggle minimises it again.
        app->trayAndHotkeys().toggleMainWindow();
        QVERIFY(!w->isMinimized());
        app->trayAndHotkeys().toggleMainWindow();
        // The no-tray message is said once, although the window went down twice.
        QCOMPARE(m_ui.shown, QStringList{LoadResText(Text::NoSystemTray)});
    }

    void trayFollowsTheRun()
    {
        // A fixed fake time, so the remaining time in the tip is exact.
        m_fake->clock.setNow(QDateTime(QDate(2026, 12, 12), QTime(21, 0, 0)));
        auto app = start(QStringLiteral("锁定 倒计时 0,5,0"));
        Tray& tray = app->trayAndHotkeys().tray();
        QVERIFY(tray.exists());
        // The first tick shows the full five minutes with the main icon.
        app->run().tickTask();
        QCOMPARE(tray.tip(), QStringLiteral("Tavrin · 还剩时间：0天,0小时,5分,0秒"));
        QCOMPARE(tray.iconKey(), QStringLiteral("main"));
        // One second later, the icon switches to the alternate key and the tip counts down to
        // 4:59.
        m_fake->clock.advanceSeconds(1);
        app->run().tickTask();
        QCOMPARE(tray.iconKey(), QStringLiteral("alternate"));
        QCOMPARE(tray.tip(), QStringLiteral("Tavrin · 还剩时间：0天,0小时,4分,59秒"));
        // Cancelling puts back the plain tip and the main icon.
        app->pressCancel();
        QCOMPARE(tray.tip(), QStringLiteral("Tavrin"));
        QCOMPARE(tray.iconKey(), QStringLiteral("main"));
    }

    void sessionEndDuringARunSavesWithoutTheQuestion()
    {
        auto app = start(QStringLiteral("锁定 倒计时 0,5,0"));
        QVERIFY(app->model().isRunActive());
        // A false answer would decline an exit question and keep the program running. The session
        // end must unload without asking.
        m_ui.answers = {false}; // an exit question would keep the program running
        m_fake->desktopSession.endSession();
        QVERIFY(app->isUnloaded());
        QVERIFY(!m_ui.shown.contains(LoadResText(Text::ConfirmExitWhileTiming)));
        // The session is told once that the program is done.
        QCOMPARE(m_fake->desktopSession.doneCalls, 1);
        // The main window's combo and checkbox state is written to the ini before unloading.
        QCOMPARE(ini().ReadSettingText(QStringLiteral("主窗口"), QStringLiteral("组合框"), {}),
                 QStringLiteral("0000050000005900000000"));
        QCOMPARE(ini().ReadSettingText(QStringLiteral("主窗口"), QStringLiteral("复选框"), {}),
                 QStringLiteral("000010000000"));
        // Ending the session never runs the pending lock.
        QCOMPARE(lockCalls(), 0);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(TestTray)
#include "tst_trayandhotkeys.moc"
