/*
 * Tests RemoteControl, which takes command lines from a second start or from the session link and
 * answers with text rather than message boxes. Requests return an empty string when done and a
 * resource text when refused. activate answers through a callback, which can come later, as during
 * start-up or a login. init builds a fresh Application over a fake platform in a new temporary
 * folder, starts it and marks the control ready. RecordingLink keeps every RunReport sent to the
 * session, and the capture hook collects what the program showed during a request.
 */
#include "core/StringTable.h"
#include "platform/InstanceLink.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Application.h"
#include "shell/RemoteControl.h"
#include "support/ScriptedUi.h"
#include "timing/MainWindowModel.h"
#include "timing/TimingRun.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace tavrin;

namespace {

/// Records what the program reports to the session.
class RecordingLink final : public InstanceLink {
public:
    // Always claims to be the first instance. The handover always succeeds and serving does
    // nothing, so the link only records reports.
    Claim claim() override { return Claim::First; }
    ActionResult handOver(const QString&) override { return ActionResult::success(); }
    void serve(ControlRequests&) override {}
    void reportChanged(const RunReport& report) override { reports.push_back(report); }
    std::vector<RunReport> reports;
};

} // namespace

class TestRemoteControl : public QObject {
    Q_OBJECT
private:
    // Held through unique_ptr so that init can replace it with a new folder for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakePlatform m_fake;
    Platform m_platform = m_fake.platform();
    test::ScriptedUi m_ui;
    RecordingLink m_link;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<RemoteControl> m_remote;
    // What the program said while a request ran, as the real notices would be captured.
    QStringList* m_sink = nullptr;
    // The size of `m_ui.shown` when capture began. Only messages after it are passed to the sink.
    qsizetype m_shownBefore = 0;

    /// A second start's answer, which a ready program gives at once.
    QString activateNow(const QString& line)
    {
        // If activate answers before returning, `answer` is set. Otherwise the request is being
        // held, and "(no answer)" is returned in its place.
        std::optional<QString> answer;
        m_remote->activate(line, [&answer](const QString& refusal) { answer = refusal; });
        return answer.value_or(QStringLiteral("(no answer)"));
    }

    // A non-null sink starts a capture. A null sink ends it and appends only what was shown since
    // the start. A null sink with no capture open does nothing.
    void capture(QStringList* sink)
    {
        if (sink) {
            m_sink = sink;
            m_shownBefore = m_ui.shown.size();
        } else if (m_sink) {
            *m_sink << m_ui.shown.mid(m_shownBefore);
            m_sink = nullptr;
        }
    }

private slots:
    // Cleared once before any test, so the Application does not see a Wayland session in the
    // environment.
    void initTestCase()
    {
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ui.shown.clear();
        m_ui.answers.clear();
        m_link.reports.clear();
        m_app = std::make_unique<Application>(m_platform, m_ui, m_dir->path() + u'/',
                                              QStringLiteral("tavrin.ini"));
        m_remote =
            std::make_unique<RemoteControl>(*m_app, m_link, [this](QStringList* sink) { capture(sink); });
        // Requests made before setReady are held, as aSecondStartDuringTheStartUpWaitsForIt shows.
        // Calling it here lets each test get answers at once.
        m_app->startup(QString());
        m_remote->setReady();
    }

    void cleanup()
    {
        // The control holds a reference to the Application, so it must be destroyed first.
        m_remote.reset();
        m_app.reset();
    }

    void startReportsAndCancels()
    {
        // "0,10,0" gives 600 seconds remaining, and postponing by 60 below raises that to 660.
        QCOMPARE(m_remote->start(QStringLiteral("锁定 倒计时 0,10,0")), QString());
        const RunReport report = m_remote->status();
        QVERIFY(report.active);
        QCOMPARE(report.method, QStringLiteral("倒计时"));
        QCOMPARE(report.remaining, 600);
        QCOMPARE(report.tasks, QStringList{QStringLiteral("锁定")});
        QVERIFY(!m_link.reports.empty() && m_link.reports.back().active);

        // A second start while a run is active is refused with ControlRunActive, and the first run
        // keeps going.
        QCOMPARE(m_remote->start(QStringLiteral("锁定 倒计时 0,5,0")), LoadResText(Text::ControlRunActive));
        QCOMPARE(m_remote->postpone(60), QString());
        QCOMPARE(m_remote->status().remaining, 660);
        QCOMPARE(m_remote->cancel(), QString());
        QVERIFY(!m_remote->status().active);
        QCOMPARE(m_link.reports.back().active, false);
        // A second cancel finds no run and is refused with ControlNoRun.
        QCOMPARE(m_remote->cancel(), LoadResText(Text::ControlNoRun));
        // Every refusal came back as text, so nothing was shown as a box.
        QVERIFY2(m_ui.shown.isEmpty(), qPrintable(m_ui.shown.join(u'\n')));
    }

    // Each row pairs a command line with a piece of text that the refusal must contain. No row may
    // start a run.
    void refusalsComeBackInsteadOfBoxes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("contains");
        QTest::newRow("bad field") << "锁定 倒计时 0,99,0"
                                   << "命令行“锁定 倒计时 0,99,0”有误";
        QTest::newRow("unknown") << "hello"
                                 << "“hello”不是 Tavrin 认识的命令。";
        QTest::newRow("no task") << "开始" << LoadResText(Text::NoTaskSelected);
        QTest::newRow("postpone without a run") << "推迟 10" << LoadResText(Text::ControlNoRun);
        QTest::newRow("postpone nonsense") << "推迟 x"
                                           << "命令行“推迟 x”有误";
    }

    void refusalsComeBackInsteadOfBoxes()
    {
        QFETCH(QString, line);
        QFETCH(QString, contains);
        const QString refused = m_remote->start(line);
        QVERIFY2(refused.contains(contains), qPrintable(refused));
        QVERIFY(!m_app->run().isActive());
    }

    // With the login marker set, every request except status is refused with ControlPasswordOn,
    // and no call reaches the fake machine.
    void everythingButStatusWaitsForThePassword()
    {
        QVERIFY(m_app->passwords().savePassword(QStringLiteral("secret-1")));
        QVERIFY(m_app->passwords().setLoginMarker(true));
        const QString refused = LoadResText(Text::ControlPasswordOn);
        QCOMPARE(m_remote->start(QStringLiteral("锁定 倒计时 0,10,0")), refused);
        QCOMPARE(m_remote->cancel(), refused);
        QCOMPARE(m_remote->postpone(60), refused);
        QCOMPARE(m_remote->runTaskNow(QStringLiteral("锁定")), refused);
        QVERIFY(!m_remote->status().active);
        QVERIFY(m_fake.machine.calls.isEmpty());
    }

    // askPassword is replaced: the first call fails and the second succeeds. A command is applied
    // only after a password check that succeeds.
    void aSecondStartAsksThePasswordFirst()
    {
        // Applying the settings at the end of the start-up would take the marker away again.
        QTRY_VERIFY(m_app->isStartupFinished());
        QVERIFY(m_app->passwords().savePassword(QStringLiteral("secret-1")));
        QVERIFY(m_app->passwords().setLoginMarker(true));
        int asked = 0;
        QStringList applied;
        QStringList duringLogin;
        m_remote->askPassword = [&] {
            // Further starts while the login waits open no second login window.
            duringLogin << activateNow(QString()) << activateNow(QStringLiteral("锁定"));
            return ++asked > 1; // wrong first, right next
        };
        m_remote->applyCommandLine = [&applied](const QString& line) { applied << line; };
        // The activation is answered with empty text at once, even though the login then fails and
        // nothing is applied.
        QCOMPARE(activateNow(QStringLiteral("锁定 倒计时 0,10,0")), QString());
        QTRY_COMPARE(asked, 1);
        QCOMPARE(applied, QStringList());
        QCOMPARE(duringLogin, (QStringList{QString(), LoadResText(Text::ControlWindowOpen)}));
        QCOMPARE(activateNow(QStringLiteral("锁定 倒计时 0,10,0")), QString());
        QTRY_COMPARE(applied, QStringList{QStringLiteral("锁定 倒计时 0,10,0")});
        QCOMPARE(asked, 2);
    }

    // While a message box is open, start, cancel and command activations are refused with
    // ControlWindowOpen. An empty activation is answered with empty text and does not call
    // showMainWindow.
    void aMessageBoxHoldsRequestsAsAWindowDoes()
    {
        QStringList shown;
        m_remote->showMainWindow = [&shown] { shown << QStringLiteral("main"); };
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tavrin"), QStringLiteral("..."),
                        QMessageBox::Ok);
        QStringList answers;
        QTimer::singleShot(0, &box, [&] {
            answers << m_remote->start(QStringLiteral("锁定 倒计时 0,10,0")) << m_remote->cancel()
                    << activateNow(QStringLiteral("锁定 倒计时 0,10,0")) << activateNow(QString());
            box.done(QMessageBox::Ok);
        });
        box.exec();
        const QString open = LoadResText(Text::ControlWindowOpen);
        QCOMPARE(answers, (QStringList{open, open, open, QString()}));
        QTest::qWait(50);
        QCOMPARE(shown, QStringList()); // the box came forward, not the main window behind it
        QVERIFY(!m_app->run().isActive());
    }

    void aSecondStartDuringTheStartUpWaitsForIt()
    {
        // This control has not been marked ready. A start is refused with ControlStarting, while
        // activations are held unanswered until setReady and then answered and applied in their
        // order.
        RemoteControl early(*m_app, m_link, [](QStringList*) {});
        QStringList applied;
        early.applyCommandLine = [&applied](const QString& line) { applied << line; };
        early.askPassword = [] { return false; }; // the login at start covers it
        QCOMPARE(early.start(QStringLiteral("锁定")), LoadResText(Text::ControlStarting));
        QStringList answers;
        const auto record = [&answers](const QString& refusal) { answers << refusal; };
        early.activate(QStringLiteral("锁定 倒计时 0,10,0"), record);
        early.activate(QStringLiteral("推迟 10"), record);
        QTest::qWait(50);
        QCOMPARE(answers, QStringList());
        early.setReady();
        QCOMPARE(answers, (QStringList{QString(), QString()}));
        QTRY_COMPARE(applied, (QStringList{QStringLiteral("锁定 倒计时 0,10,0"), QStringLiteral("推迟 10")}));
    }

    void aStartHeldTooLongIsRefusedInWords()
    {
        // With a 20 ms limit, a held activation is refused with ControlStartTimedOut and is not
        // applied when setReady comes later.
        RemoteControl early(
            *m_app, m_link, [](QStringList*) {}, std::chrono::milliseconds(20));
        QStringList applied;
        early.applyCommandLine = [&applied](const QString& line) { applied << line; };
        QStringList answers;
        early.activate(QStringLiteral("锁定 倒计时 0,10,0"), [&answers](const QString& r) { answers << r; });
        QTRY_COMPARE(answers, QStringList{LoadResText(Text::ControlStartTimedOut)});
        early.setReady();
        QTest::qWait(50);
        QCOMPARE(applied, QStringList()); // refused is refused: it never runs later
        QCOMPARE(answers.size(), 1);
    }

    // Five ticks in the same second send no report. One arrives within 3 s, carrying 595 seconds
    // or less.
    void reportsAtMostOnceASecond()
    {
        QCOMPARE(m_remote->start(QStringLiteral("锁定 倒计时 0,10,0")), QString());
        const size_t afterStart = m_link.reports.size();
        for (int i = 0; i < 5; ++i)
            m_app->run().tickTask();
        QCOMPARE(m_link.reports.size(), afterStart); // within the same second
        QTRY_COMPARE_WITH_TIMEOUT(m_link.reports.size(), afterStart + 1, 3000);
        QVERIFY(m_link.reports.back().remaining <= 595);
    }

    // A run whose course stays the same sends no report for seconds that simply pass. A postpone
    // sends one within 3 s, and cancel sends its report at once.
    void steadyRunSendsNothingUntilItsCourseChanges()
    {
        QCOMPARE(m_remote->start(QStringLiteral("锁定 倒计时 0,10,0")), QString());
        const size_t afterStart = m_link.reports.size();
        QCOMPARE(m_link.reports.back().remaining, 600);
        for (int i = 0; i < 3; ++i) {
            m_fake.clock.advanceSeconds(1);
            m_app->run().tickTask();
        }
        // Past the second a report would wait for; the run's own ticks go on meanwhile, and the
        // clock with them.
        QElapsedTimer real;
        real.start();
        const qint64 base = m_fake.clock.uptimeMs();
        QTimer follow;
        // Every 10 ms the fake uptime is moved to the base plus the real time elapsed, so the fake
        // clock advances with the run's own timers.
        connect(&follow, &QTimer::timeout, this, [&] { m_fake.clock.setUptimeMs(base + real.elapsed()); });
        follow.start(10);
        QTest::qWait(1100);
        follow.stop();
        QCOMPARE(m_link.reports.size(), afterStart); // a listener counts these seconds itself
        QCOMPARE(m_remote->postpone(60), QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_link.reports.size(), afterStart + 1, 3000);
        QVERIFY(m_link.reports.back().remaining > 650);
        QCOMPARE(m_remote->cancel(), QString());
        QCOMPARE(m_link.reports.size(), afterStart + 2); // the end goes out at once
        QVERIFY(!m_link.reports.back().active);
    }
};

QTEST_MAIN(TestRemoteControl)
#include "tst_remotecontrol.moc"
