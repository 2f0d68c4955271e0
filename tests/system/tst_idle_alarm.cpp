// The idle source watched through the X server's idle alarms, on a real X server. Run by
// on_desktop.sh, which brings up the private desktop and gives this program its DISPLAY.
#include "platform/linux/SystemClock.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11IdleSource.h"
#include "probes/ClassGetIdleTime.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <X11/Xlib.h>

using namespace tavrin;

namespace {

void input(const QStringList& xdotoolArgs)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), xdotoolArgs);
    QVERIFY(xdotool.waitForFinished(10000));
    QCOMPARE(xdotool.exitCode(), 0);
}

} // namespace

class IdleAlarmTest final : public QObject {
    Q_OBJECT
    X11IdleSource source;
    SystemClock clock;

private slots:
    void initTestCase()
    {
        QVERIFY2(x11::display(), "no X display");
        source.setWatching(true);
    }

    // While another client holds the server, any question to it waits: readings that keep
    // coming and keep growing were worked out here, with no round trip.
    void readingsAskTheServerNothing()
    {
        QTRY_VERIFY_WITH_TIMEOUT(source.idleMs().value_or(0) >= 1500, 10000);
        ::Display* holder = XOpenDisplay(DisplayString(x11::display()));
        QVERIFY(holder);
        XGrabServer(holder);
        XSync(holder, False);
        std::optional<qint64> first;
        std::optional<qint64> second;
        QThread* reader = QThread::create([&] {
            first = source.idleMs();
            QThread::msleep(2200);
            second = source.idleMs();
        });
        reader->start();
        const bool answeredWhileHeld = reader->wait(QDeadlineTimer(20000));
        XUngrabServer(holder);
        XCloseDisplay(holder); // lets a reading stuck on the server through
        reader->wait();
        delete reader;
        QVERIFY2(answeredWhileHeld, "a reading waited for the X server");
        QVERIFY(first && second);
        QVERIFY2(*second - *first >= 2000, qPrintable(QStringLiteral("%1 -> %2").arg(*first).arg(*second)));
    }

    void inputResetsAndIdlenessGrowsAgain_data()
    {
        QTest::addColumn<QStringList>("xdotool");
        QTest::newRow("key") << QStringList{QStringLiteral("key"), QStringLiteral("shift")};
        QTest::newRow("mouse") << QStringList{QStringLiteral("mousemove"), QStringLiteral("37"),
                                              QStringLiteral("41")};
    }
    void inputResetsAndIdlenessGrowsAgain()
    {
        QFETCH(QStringList, xdotool);
        QTRY_VERIFY_WITH_TIMEOUT(source.idleMs().value_or(0) >= 2500, 10000);
        const ClassGetIdleTime idle(source, clock);
        QTest::qWait(1100);
        QVERIFY(idle.GetIdleTime() >= 1);

        input(xdotool);
        QTRY_VERIFY_WITH_TIMEOUT(source.idleMs().value_or(-1) < 1000, 10000);
        QCOMPARE(idle.GetIdleTime(), 0);
        // Past the threshold the count is the server's again, and goes on growing.
        QTRY_VERIFY_WITH_TIMEOUT(idle.GetIdleTime() >= 2, 10000);
    }

    // Unwatched, every reading is the server's answer again.
    void unwatchedReadingsStillWork()
    {
        source.setWatching(false);
        input({QStringLiteral("mousemove"), QStringLiteral("11"), QStringLiteral("13")});
        const std::optional<qint64> ms = source.idleMs();
        QVERIFY(ms.has_value());
        QVERIFY2(*ms < 1000, qPrintable(QString::number(*ms)));
    }
};

QTEST_MAIN(IdleAlarmTest)
#include "tst_idle_alarm.moc"
