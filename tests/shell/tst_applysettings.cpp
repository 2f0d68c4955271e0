// Applying the settings in the whole program: at start-up and again from the settings window,
// which opens from the main window and the tray as a modal window; hotkey entries that only a
// hand-edited file can hold; the restore reaching the main and the floating window.
#include "core/PasswordStore.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "floating/frmSx.h"
#include "lists/ListWindow.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/SettingsControl.h"
#include "shell/TrayAndHotkeys.h"
#include "shell/WindowFactory.h"
#include "shell/frmSz.h"
#include "sound/Sounds.h"
#include "support/ScriptedUi.h"
#include "timing/MainWindowModel.h"
#include "timing/frmZhu.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tavrin;

namespace {

/// Runs \a act on the settings window once it is open, from inside its own loop.
void whenSettingsOpen(std::function<void(frmSz&)> act)
{
    // The check is queued with a zero delay so it runs inside the modal loop of the call that
    // opens the settings window; callers therefore arrange it before that call, which blocks until
    // the window closes.
    QTimer::singleShot(0, [act = std::move(act)] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<frmSz*>(QApplication::activeModalWidget()), 10000);
        // If no frmSz becomes the active modal widget within ten seconds, QTRY_VERIFY_WITH_TIMEOUT
        // fails the test and returns from this lambda, so act is never handed a null pointer.
        act(*qobject_cast<frmSz*>(QApplication::activeModalWidget()));
    });
}

// Returns the first top-level widget that is a frmSx, or null when there is none; the restore test
// dereferences the result without checking.
frmSx* floatingWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* floating = qobject_cast<frmSx*>(widget))
            return floating;
    }
    return nullptr;
}

} // namespace

class TestApplySettings : public QObject {
    Q_OBJECT
private:
    // All four members are rebuilt or cleared in init(), so each test starts from an empty
    // settings folder, a fresh fake platform and a ScriptedUi with no recorded messages or queued
    // answers.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePlatform> m_fake;
    std::unique_ptr<Platform> m_platform;
    test::ScriptedUi m_ui;

    // A new SettingsFile on the same tavrin.ini is made on every call, so values written before
    // start() are the ones the application reads, and what it writes can be read back afterwards.
    SettingsFile ini() const { return SettingsFile(m_dir->filePath(QStringLiteral("tavrin.ini"))); }
    void store(const char* key, const QString& value)
    {
        ini().WriteSetting(QStringLiteral("设置"), QString::fromUtf8(key), value);
    }
    std::unique_ptr<Application> start()
    {
        auto app = std::make_unique<Application>(*m_platform, m_ui, m_dir->path() + u'/',
                                                 QStringLiteral("tavrin.ini"));
        app->startup(QString());
        // qWaitFor keeps the event loop running until start-up reports it has finished; on timeout
        // only a warning is printed and the test carries on, leaving its own checks to fail.
        if (!QTest::qWaitFor([&app] { return app->isStartupFinished(); }))
            qWarning("the start-up did not finish");
        return app;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fake = std::make_unique<FakePlatform>();
        m_platform = std::make_unique<Platform>(m_fake->platform());
        // m_ui is a plain member that outlives each test, so its message log and queued answers
        // are emptied here by hand.
        m_ui.shown.clear();
        m_ui.answers.clear();
    }

    void startUpAppliesEverySettingAndAgainChangesNothing()
    {
        // Hourly chime, tray icon, start with the session, the login marker; Ctrl+Alt+L locks.
        store("复选框", QStringLiteral("00100000011100000000001"));
        store("文本框1", QStringLiteral("/s/hour.wav"));
        store("水平滚动条", QStringLiteral("200150"));
        store("热键", QStringLiteral(
                          "000065000066000067000068000069110076000071000072000073000074000075000076000077"));
        auto app = start();
        QVERIFY(app->sounds().chimes.isHourlyOn());
        QVERIFY(!app->sounds().chimes.isHalfHourlyOn());
        QVERIFY(app->trayAndHotkeys().tray().exists());
        QVERIFY(m_fake->desktopSession.startsWithSession);
        QCOMPARE(m_fake->hotkeys.registered.keys(), QList<int>{Lock + 1});
        QCOMPARE(app->mainWindow()->windowOpacity(), 200 / 255.0);
        QVERIFY(app->passwords().hasLoginMarker());
        QVERIFY(m_ui.shown.isEmpty());

        // Applying the same settings again calls the start-with-session hook exactly once more,
        // keeps the single registered hotkey, shows nothing and never touches automatic logon.
        const int sessionCalls = m_fake->desktopSession.startWithSessionCalls;
        app->settingsControl().ApplySettings();
        QCOMPARE(m_fake->hotkeys.registered.keys(), QList<int>{Lock + 1});
        QCOMPARE(m_fake->desktopSession.startWithSessionCalls, sessionCalls + 1);
        QVERIFY(m_fake->desktopSession.startsWithSession);
        QVERIFY(m_ui.shown.isEmpty());
        QVERIFY(m_fake->autoLogon.calls.isEmpty());
    }

    void unknownHotkeyEntriesAreToldOnceAndKeptAsStored()
    {
        // The string holds thirteen six-character entries; the first and the sixth are not
        // recognised, and the message names each by its action with the raw entry in full-width
        // parentheses.
        const QString stored =
            QStringLiteral("x10075000066000067000068000069100999000071000072000073000074000075000076000077");
        store("热键", stored);
        auto app = start();
        QCOMPARE(m_ui.shown, QStringList{LoadResText(Text::HotkeyEntriesUnknown) +
                                         QStringLiteral("显示/隐藏主窗口（x10075）、锁定（100999）")});
        QVERIFY(m_fake->hotkeys.registered.isEmpty());
        app->settingsControl().ApplySettings();
        QCOMPARE(m_ui.shown.size(), 1);
        // 确定 without touching the hotkeys stores them as they were.
        whenSettingsOpen([](frmSz& w) { w.Btn[frmSz::BtnOk]->click(); });
        // open() blocks in the window's modal loop until the queued click on 确定 closes it.
        app->settingsControl().open();
        // The saved hotkey string equals the stored one character for character, unknown entries
        // included, and no second message appears.
        QCOMPARE(ini().ReadSettingText(QStringLiteral("设置"), QStringLiteral("热键"), {}), stored);
        QCOMPARE(m_ui.shown.size(), 1);
    }

    void settingsOpenModallyFromTheMainWindowAndTheTray()
    {
        auto app = start();
        QVERIFY(app->trayAndHotkeys().menu().mn2[TrayMenu::Settings]->isEnabled());
        frmSx* floating = floatingWindow();
        QVERIFY(floating && floating->isVisible());
        bool modal = false;
        bool stillModal = false;
        whenSettingsOpen([&](frmSz& w) {
            modal = app->windows().ModalOpen();
            // A window opened from it (the music list of 添加) leaves it counted when it closes.
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(qobject_cast<FrmBjyy*>(QApplication::activeModalWidget()));
                QApplication::activeModalWidget()->close();
            });
            app->windows().openWindow(Ui::Window::BackgroundMusic);
            stillModal = app->windows().ModalOpen();
            // The floating window is hidden before 确定, so finding it visible afterwards shows that
            // applying the settings brought it back.
            floating->hide();
            w.model().clickBox(OptStartWithSession, true);
            w.Btn[frmSz::BtnOk]->click();
        });
        // Clicking the main window's settings box opens the window modally; the call returns only
        // after the queued 确定.
        app->mainWindow()->cb[frmZhu::CbSettings]->click();
        QVERIFY(modal);
        QVERIFY(stillModal);
        QVERIFY(!app->windows().ModalOpen());
        QVERIFY(floating->isVisible()); // back, as its item is checked
        QVERIFY(m_fake->desktopSession.startsWithSession);

        bool opened = false;
        whenSettingsOpen([&](frmSz& w) {
            opened = true;
            w.model().clickBox(OptStartWithSession, false);
            w.Btn[frmSz::BtnCancel]->click();
        });
        app->trayAndHotkeys().menu().mn2[TrayMenu::Settings]->trigger();
        QVERIFY(opened);
        QVERIFY(m_fake->desktopSession.startsWithSession); // 取消 stores nothing
        QVERIFY(!app->windows().ModalOpen());
    }

    void restoreReachesTheMainAndTheFloatingWindow()
    {
        // Non-default main-window lists and tasks and a floating-window style of 2 are stored
        // before start-up, so the restore has something to undo.
        ini().WriteSetting(QStringLiteral("主窗口"), QStringLiteral("组合框"),
                           QStringLiteral("0500005900005900000000"));
        ini().WriteSetting(QStringLiteral("主窗口"), QStringLiteral("复选框"),
                           QStringLiteral("000010000000"));
        ini().WriteSetting(QStringLiteral("悬浮窗"), QStringLiteral("样式"), QStringLiteral("2"));
        auto app = start();
        // Placing the main window at the origin lets the x() > 0 check below show that the restore
        // moved it.
        app->mainWindow()->move(0, 0);
        QCOMPARE(app->model().method(), int(MemoryMonitor));
        whenSettingsOpen([](frmSz& w) {
            w.Btn[frmSz::BtnRestore]->click();
            w.Btn[frmSz::BtnCancel]->click();
        });
        app->settingsControl().open();
        QCOMPARE(m_ui.shown, QStringList{LoadResText(Text::ConfirmRestoreDefaults)});
        // After the restore the main window's lists are back to their defaults, no task is
        // selected, and the floating window's style is 0.
        QCOMPARE(app->model().packedCombos(), MainWindowModel::defaultPackedCombos());
        QCOMPARE(app->model().packedTasks(), QStringLiteral("000000000000"));
        QCOMPARE(floatingWindow()->options().style, 0);
        QVERIFY(app->mainWindow()->x() > 0);
        // 取消 after the restore leaves it saved: the command pressed 应用.
        QCOMPARE(ini().ReadSettingText(QStringLiteral("设置"), QStringLiteral("复选框"), {}),
                 QStringLiteral("00000000011000000000000"));
    }
};

QTEST_MAIN(TestApplySettings)
#include "tst_applysettings.moc"
