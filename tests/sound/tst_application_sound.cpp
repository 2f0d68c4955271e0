/*
 * Starts a whole Application on the fake platform with a scripted UI, and checks the sound and
 * machine calls that the fakes record. Each test writes its settings with options() into the
 * temporary folder, builds the application with make(), calls startup(), and lets the event loop
 * run until isStartupFinished() is true. It then calls unloadMainWindow(), which closes the sound
 * aliases. init() clears the settings file and every recorded list, so no test sees the state left
 * by the one before it.
 */
#include "core/SettingsFile.h"
#include "lists/ListFile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/WindowFactory.h"
#include "sound/Sounds.h"
#include "support/ScriptedUi.h"
#include "timing/frmTx.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavrin;

// The program's start-up and shut-down around its sound, and a task run at once from the
// command line through the prompt.
class TestApplicationSound : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test in the run, so init() has to remove the settings file
    // from it.
    QTemporaryDir m_dir;
    FakePlatform m_fake;
    // Members are built in the order they are declared, so m_fake already exists when its
    // platform() is taken here.
    Platform m_platform = m_fake.platform();
    test::ScriptedUi m_ui;

    QString folder() const { return m_dir.path() + u'/'; }
    // Each call builds a fresh Application that reads tavrin.ini from the test folder, the same
    // file that options() writes.
    std::unique_ptr<Application> make()
    {
        return std::make_unique<Application>(m_platform, m_ui, folder(), QStringLiteral("tavrin.ini"));
    }
    // Writes both settings strings under one section; the default choices string applies unless a
    // test passes its own, as the prompt test does.
    void options(const QString& flags, const QString& choices = QStringLiteral("058000000000"))
    {
        SettingsFile ini(folder() + QStringLiteral("tavrin.ini"));
        ini.WriteSetting(QStringLiteral("设置"), QStringLiteral("复选框"), flags);
        ini.WriteSetting(QStringLiteral("设置"), QStringLiteral("组合框"), choices);
    }

private slots:
    void init()
    {
        // Without this, a test that writes no options, such as defaultsPlayNothing, would inherit
        // the flags of an earlier test.
        QFile::remove(folder() + QStringLiteral("tavrin.ini"));
        m_fake.sound.calls.clear();
        m_fake.machine.calls.clear();
        m_ui.shown.clear();
    }

    void startUpAppliesChimesAndMusicAndShutDownClosesTheSixAliases()
    {
        // These flags are the ones whose effect the checks below show: both chimes on and
        // background music on.
        options(QStringLiteral("00111100011000000000000"));
        QVERIFY(
            writeListFile(folder() + QStringLiteral("背景音乐.txt"), {{QStringLiteral("/m/1.wav"), true}}));
        auto app = make();
        app->startup(QString());
        // Sound comes up once the main window has painted, not before.
        QVERIFY(m_fake.sound.calls.isEmpty());
        // QTRY_VERIFY spins the event loop, so the main window can paint and the deferred sound
        // start-up can run.
        QTRY_VERIFY(app->isStartupFinished());
        QVERIFY(app->sounds().chimes.isHourlyOn());
        QVERIFY(app->sounds().chimes.isHalfHourlyOn());
        QVERIFY(app->sounds().music.isRunning());
        QCOMPARE(m_fake.sound.calls, QStringList{"play BackWave /m/1.wav"});

        m_fake.sound.calls.clear();
        QVERIFY(app->unloadMainWindow());
        QCOMPARE(m_fake.sound.calls, (QStringList{"close BackWave", "close TaskTip", "close BaoShi",
                                                  "close BaoShi1", "close WenZiTiShi", "close WenZiTiShi1"}));
        QVERIFY(!app->sounds().music.isRunning());
        QVERIFY(!app->sounds().chimes.isHourlyOn());
    }

    void defaultsPlayNothing()
    {
        auto app = make();
        app->startup(QString());
        QTRY_VERIFY(app->isStartupFinished());
        QVERIFY(!app->sounds().chimes.isHourlyOn());
        QVERIFY(!app->sounds().music.isRunning());
        QVERIFY(m_fake.sound.calls.isEmpty());
        app->unloadMainWindow();
    }

    void aTaskFromTheCommandLineWaitsForThePrompt_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<bool>("locked");
        // Pressing Esc leaves the task unrun, so there is no Lock call; when the prompt runs out
        // by itself, or there is no prompt, Lock is called.
        QTest::newRow("prompt, Esc") << QStringLiteral("11001000011000000000000") << true << true << false;
        QTest::newRow("prompt runs by itself")
            << QStringLiteral("11001000011000000000000") << false << true << true;
        QTest::newRow("option 17: no prompt")
            << QStringLiteral("10000000011000000100000") << false << false << true;
    }
    void aTaskFromTheCommandLineWaitsForThePrompt()
    {
        QFETCH(QString, flags);
        QFETCH(bool, escape);
        QFETCH(bool, prompted);
        QFETCH(bool, locked);
        options(flags, QStringLiteral("000000000000")); // a wait of one second
        auto app = make();
        bool modalMeanwhile = false;
        bool seen = false;
        // startup() with a task argument returns only after the prompt is done, so a timer firing
        // inside its event loop is the only way to see the prompt and press Esc.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* w = qobject_cast<frmTx*>(QApplication::activeModalWidget());
            // The seen flag limits the check and the Esc press to the first visible prompt.
            if (!w || !w->isVisible() || seen)
                return;
            seen = true;
            modalMeanwhile = app->windows().ModalOpen();
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
        });
        poll.start();
        // All of the checks below rely on startup() having shown and closed any prompt before it
        // returns.
        app->startup(QStringLiteral("锁定"));
        QCOMPARE(seen, prompted);
        QCOMPARE(modalMeanwhile, prompted);
        QVERIFY(!app->windows().ModalOpen());
        QCOMPARE(m_fake.machine.calls.contains(QStringLiteral("Lock")), locked);
        // With the speaker option the prompt sounded its tone.
        QCOMPARE(m_fake.sound.calls.contains(QStringLiteral("tone 200 1000")), prompted);
        app->unloadMainWindow();
    }
};

// A full QApplication is used because the test looks for the modal frmTx widget.
QTEST_MAIN(TestApplicationSound)
#include "tst_application_sound.moc"
