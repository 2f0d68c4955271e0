/*
 * Drives the time-synchronisation dialog frmDs and the quiet TimeSyncTask with a throwaway
 * settings file, a fake clock and clock setter, a scripted UI and small TCP servers on the
 * loopback interface. init() gives every slot a fresh SettingsFile path with no file on disk.
 * open() builds a new dialog over the shared fakes, so one window affects the next only through
 * what it saved. useServer points the dialog's client at a local server port, and waitForOutcome
 * polls the server-time box until the waiting message is replaced. The tests check what reaches
 * the file, what the fake clock setter was asked to do, and which messages the scripted UI
 * recorded.
 */
#include "TimeServers.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/SocketTimeServerLink.h"
#include "support/Rig.h"
#include "support/ScriptedUi.h"
#include "tasks/TaskExecutor.h"
#include "timesync/TimeSyncSettings.h"
#include "timesync/TimeSyncTask.h"
#include "timesync/frmDs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrin;
using tavrin::test::LoopbackTimeServer;
using tavrin::test::ScriptedUi;

class TestFrmDs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in every init() from the temporary directory, so each slot sees only what it
    // writes itself.
    std::unique_ptr<SettingsFile> m_file;
    // init() resets the clock setter's requests and refusal but not the clock's time, so tests
    // that depend on the time set it themselves.
    FakePlatform m_fake;
    // A real socket link shared by every dialog and task built here, so exchanges go over loopback
    // TCP.
    SocketTimeServerLink m_link;
    // Records the messages the code under test shows; init() clears only that record.
    ScriptedUi m_ui;

    // Each call builds an independent dialog over the same file and fakes.
    std::unique_ptr<frmDs> open()
    {
        return std::make_unique<frmDs>(*m_file, m_ui, m_fake.clock, m_fake.clockSetter, m_link);
    }
    // Returns "-" when the key is absent, so a write that never happened can be told apart from an
    // empty value.
    QString saved(int key) const
    {
        return m_file->ReadSettingText(LoadResText(Text::TaskTimeSync), LoadResText(key),
                                       QStringLiteral("-"));
    }

    /// Points the window's list at a server on this machine.
    static void useServer(frmDs& w, const QTcpServer& server)
    {
        // Appends the loopback address and selects it, which makes it the host the next request
        // goes to.
        w.co->addItem(QStringLiteral("127.0.0.1"));
        w.co->setCurrentIndex(w.co->count() - 1);
        const quint16 port = server.serverPort();
        // The port is captured by value, so this setup keeps using this server's port. The time
        // zone is fixed so the expected display strings hold on any machine.
        w.setClientSetup([port](ClassDuiShi& client) {
            client.setPort(port);
            client.setTimeZone(QTimeZone("Asia/Shanghai"));
        });
    }
    // The exact text the server-time box shows while a request to that server is outstanding.
    static QString waitingFor(const QString& server)
    {
        return LoadResText(Text::WaitingForServer).arg(server);
    }
    /// Waits until te(1) shows something other than the waiting text.
    static bool waitForOutcome(frmDs& w)
    {
        // Compares only the part of the waiting text before its first % placeholder, so the check
        // matches the waiting message for any server. An empty box also counts as pending, which
        // is why tests clear the box before pressing a button. The wait gives up after 5000 ms.
        return QTest::qWaitFor(
            [&] {
                const QString text = w.te[frmDs::TeServerTime]->text();
                return !text.isEmpty() &&
                       !text.startsWith(LoadResText(Text::WaitingForServer).section(u'%', 0, 0));
            },
            5000);
    }

private slots:
    void init()
    {
        m_file = std::make_unique<SettingsFile>(m_dir.filePath(QStringLiteral("tavrin.ini")));
        // Removing the file lets the cancel test check that a rejected dialog creates no file at
        // all.
        QFile::remove(m_file->path());
        m_ui.shown.clear();
        m_fake.clockSetter.requests.clear();
        // Clearing refusal makes the fake setter accept again after a slot that made it refuse.
        m_fake.clockSetter.refusal.clear();
    }

    void firstOpeningSelectsTheFirstServerAndCancelWritesNothing()
    {
        auto w = open();
        // A fixed list of eight servers, with the first, the default server, selected when nothing
        // has been saved.
        QCOMPARE(w->co->count(), 8);
        QCOMPARE(w->co->currentIndex(), 0);
        QCOMPARE(w->co->currentText(), LoadResText(Text::DefaultTimeServer));
        QCOMPARE(w->windowTitle(), QStringLiteral("时间同步"));
        w->show();
        // Escape rejects the dialog. The dialog must then be hidden, and the settings file must
        // still not exist.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(m_file->path()));
    }

    void applyThenCancelKeepsTheAppliedServer()
    {
        {
            auto w = open();
            // Apply saves index 3 at once. The later change to 5 is discarded by Cancel, so both
            // the saved address and the saved index stay at 3.
            w->co->setCurrentIndex(3);
            w->cb[frmDs::CbApply]->click();
            w->co->setCurrentIndex(5);
            w->cb[frmDs::CbCancel]->click();
        }
        QCOMPARE(saved(Text::KeyServerAddress), TimeSyncSettings::serverHosts().at(3));
        QCOMPARE(saved(Text::KeyServerIndex), QStringLiteral("3"));
        // A fresh dialog restores its selection from the saved index.
        auto again = open();
        QCOMPARE(again->co->currentIndex(), 3);
    }

    void enterConfirms()
    {
        auto w = open();
        w->show();
        w->co->setCurrentIndex(7);
        // OK is the default button, so Return pressed while another button has focus still accepts
        // the dialog and saves index 7.
        QVERIFY(w->cb[frmDs::CbOk]->isDefault());
        QTest::keyClick(w->cb[frmDs::CbGetServerTime], Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(saved(Text::KeyServerAddress), TimeSyncSettings::serverHosts().at(7));
        // The task asks the server chosen here.
        QCOMPARE(TimeSyncSettings::address(*m_file), TimeSyncSettings::serverHosts().at(7));
    }

    void savedPositionOutsideTheListIsReported()
    {
        // Index 8 is one past the last of the eight entries.
        m_file->WriteSetting(LoadResText(Text::TaskTimeSync), LoadResText(Text::KeyServerIndex),
                             QStringLiteral("8"));
        auto w = open();
        // The dialog selects nothing and shows exactly one message, which mentions the bad index.
        QCOMPARE(w->co->currentIndex(), -1);
        QCOMPARE(m_ui.shown.size(), 1);
        QVERIFY(m_ui.shown.first().contains(u'8'));
    }

    void tabFollowsTheReadingOrder()
    {
        auto w = open();
        w->show();
        // The focus chain is only meaningful once the window has been shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QList<QWidget*> expected{w->co,
                                 w->te[frmDs::TeLocalTime],
                                 w->te[frmDs::TeServerTime],
                                 w->cb[frmDs::CbGetServerTime],
                                 w->cb[frmDs::CbSyncClock],
                                 w->cb[frmDs::CbOk],
                                 w->cb[frmDs::CbCancel],
                                 w->cb[frmDs::CbApply]};
        QList<QWidget*> seen;
        // Walks the chain from the combo box and skips widgets that are hidden or cannot take Tab
        // focus, recording one stop per expected widget. After the eighth step it must be back at
        // the combo box, which proves the order wraps around.
        QWidget* at = w->co;
        for (int i = 0; i < expected.size(); ++i) {
            seen << at;
            do
                at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible());
        }
        QCOMPARE(seen, expected);
        QCOMPARE(at, w->co);
    }

    void localTimeFollowsTheClock()
    {
        // Local time is shown without zero padding. After the fake clock advances by 3600 s,
        // showLocalTime reads it again and the hour goes from 4 to 5.
        m_fake.clock.setNow(QDateTime(QDate(2026, 2, 1), QTime(4, 30, 0)));
        auto w = open();
        QCOMPARE(w->te[frmDs::TeLocalTime]->text(), QStringLiteral("2026/2/1 4:30:00"));
        m_fake.clock.advanceSeconds(3600);
        w->showLocalTime();
        QCOMPARE(w->te[frmDs::TeLocalTime]->text(), QStringLiteral("2026/2/1 5:30:00"));
    }

    void serverTimeAndFailuresShowInTe1()
    {
        auto w = open();
        // Answers each connection with four fixed bytes. The expected display below is what the
        // dialog makes of them in the fixed time zone.
        LoopbackTimeServer server(QByteArray::fromHex("ED28E4C8"));
        useServer(*w, server);
        w->cb[frmDs::CbGetServerTime]->click();
        // The click sets the waiting text synchronously, before any reply arrives.
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), waitingFor(QStringLiteral("127.0.0.1")));
        QVERIFY(waitForOutcome(*w));
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), QStringLiteral("2026/2/1 4:30:00"));
        // Fetching the server time only displays it and never asks the setter to change the clock.
        QVERIFY(m_fake.clockSetter.requests.isEmpty());

        // Setting the clock to a time before the program was built is refused.
        w->te[frmDs::TeServerTime]->clear();
        w->cb[frmDs::CbSyncClock]->click();
        QVERIFY(waitForOutcome(*w));
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), LoadResText(Text::ServerTimeBeforeBuild));
        QVERIFY(m_fake.clockSetter.requests.isEmpty());

        // Synchronising from the window may ask the user for authorisation.
        LoopbackTimeServer plausible(test::answerAt(test::plausibleTime()));
        useServer(*w, plausible);
        w->te[frmDs::TeServerTime]->clear();
        w->cb[frmDs::CbSyncClock]->click();
        QVERIFY(waitForOutcome(*w));
        QCOMPARE(m_fake.clockSetter.requests.size(), 1);
        QVERIFY(m_fake.clockSetter.requests.first().interactive);

        // With a refusal text set, the setter fails and the box shows the error prefix followed by
        // that text.
        m_fake.clockSetter.refusal = QStringLiteral("拒绝");
        w->cb[frmDs::CbSyncClock]->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return w->te[frmDs::TeServerTime]->text().startsWith(QStringLiteral("设置系统时间错误")); },
            5000));
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), QStringLiteral("设置系统时间错误：拒绝"));
    }

    void aSecondPressWhileUnansweredSaysSoAndAnotherServerIsAskedAtOnce()
    {
        auto w = open();
        // A server that takes the connection but keeps the request pending.
        LoopbackTimeServer silent({}, true);
        LoopbackTimeServer answering(QByteArray::fromHex("ED28E4C8"));
        answering.close();
        QVERIFY(answering.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        quint16 port = silent.serverPort();
        w->co->addItems({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")});
        w->co->setCurrentIndex(w->co->count() - 2);
        // Captures port by reference, unlike useServer, so reassigning port below redirects the
        // next request to the answering server.
        w->setClientSetup([&port](ClassDuiShi& client) {
            client.setPort(port);
            client.setTimeZone(QTimeZone("Asia/Shanghai"));
        });
        // Old text is replaced by the waiting message as soon as a request starts.
        w->te[frmDs::TeServerTime]->setText(QStringLiteral("旧的结果"));
        w->cb[frmDs::CbGetServerTime]->click();
        QVERIFY(QTest::qWaitFor([&] { return silent.connections == 1; }, 5000));
        m_fake.clock.advanceSeconds(3);
        w->te[frmDs::TeServerTime]->clear();
        w->cb[frmDs::CbGetServerTime]->click();
        // A real 200 ms pause gives a second connection time to show up on the silent server.
        QTest::qWait(200);
        QCOMPARE(silent.connections, 1);
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), waitingFor(QStringLiteral("127.0.0.1")));

        // Choosing another server drops the waiting request and asks that server.
        port = answering.serverPort();
        w->co->setCurrentIndex(w->co->count() - 1);
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), waitingFor(QStringLiteral("127.0.0.2")));
        QVERIFY(waitForOutcome(*w));
        QCOMPARE(w->te[frmDs::TeServerTime]->text(), QStringLiteral("2026/2/1 4:30:00"));
        QCOMPARE(answering.connections, 1);
        // Once the answer has arrived, the client has nothing outstanding.
        QVERIFY(!w->client().isWaiting());
        // With nothing waiting, a change of server asks nobody.
        w->co->setCurrentIndex(w->co->count() - 2);
        QTest::qWait(200);
        // The silent server still counts one connection, so no new request went out.
        QCOMPARE(silent.connections, 1);
    }

    void timeSyncTaskSetsTheClockQuietly()
    {
        // The task reads the saved address; nothing is shown, nothing asks the user.
        TimeSyncSettings::save(*m_file, QStringLiteral("127.0.0.1"), 0);
        LoopbackTimeServer server(test::answerAt(test::plausibleTime()));
        // The task owns a client separate from any dialog's, so the port is set on task.client()
        // directly.
        TimeSyncTask task(m_fake.clock, m_fake.clockSetter, m_link, *m_file);
        task.client().setPort(server.serverPort());
        // SocketRead is emitted when the reply is read. Waiting on it bounds the test to 5 s.
        QSignalSpy read(&task.client(), &ClassDuiShi::SocketRead);
        task.FrmZhu_DuiShi();
        QVERIFY(read.wait(5000));
        QCOMPARE(m_fake.clockSetter.requests.size(), 1);
        // The setter receives exactly plausibleTime as UTC.
        QCOMPARE(m_fake.clockSetter.requests.first().utc, test::plausibleTime());
        QVERIFY(!m_fake.clockSetter.requests.first().interactive);
        QVERIFY(m_ui.shown.isEmpty());
    }

    void executorStartsTheTimeSyncTask()
    {
        test::Rig rig;
        int started = 0;
        // Replaces what the executor runs for TimeSync. RunTask calls it once synchronously,
        // reports the task as returned, and records no calls on the rig.
        rig.executor.setTimeSync([&] { ++started; });
        rig.executor.RunTask(TimeSync);
        QCOMPARE(started, 1);
        QVERIFY(rig.executor.TaskReturned());
        QVERIFY(rig.calls().isEmpty());
    }

    void defaultServerWhenNoneWasSaved()
    {
        // With nothing saved, address() falls back to this host, and the default entry must also
        // be one of the listed servers.
        QCOMPARE(TimeSyncSettings::address(*m_file), QStringLiteral("time.nist.gov"));
        QVERIFY(TimeSyncSettings::serverHosts().contains(LoadResText(Text::DefaultTimeServer)));
    }
};

// QTEST_MAIN because the dialog needs a GUI application.
QTEST_MAIN(TestFrmDs)
#include "tst_frmds.moc"
