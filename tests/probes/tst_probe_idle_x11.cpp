// The idle tracker on a real X server. Run by probe_idle_x11.sh, which starts a private Xvfb
// and gives this program its DISPLAY.
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11IdleSource.h"
#include "probes/ClassGetIdleTime.h"

#include <QProcess>
#include <QTest>

using namespace tavrin;

class ProbeIdleX11Test final : public QObject {
    Q_OBJECT
private slots:
    void idleGrowsAndInputResetsIt()
    {
        QVERIFY2(x11::display(), "no X display");
        X11IdleSource source;
        SystemClock clock;

        // Let the fresh server accumulate some idleness before the tracker exists.
        QTRY_VERIFY_WITH_TIMEOUT(source.idleMs().value_or(0) >= 1500, 10000);
        const ClassGetIdleTime idle(source, clock);
        QCOMPARE(idle.GetIdleTime(), 0); // counted from the tracker's creation

        QTest::qWait(2200);
        QVERIFY(source.idleMs().value_or(0) >= 3500);
        QVERIFY2(idle.GetIdleTime() >= 2, qPrintable(QString::number(idle.GetIdleTime())));

        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("17"), QStringLiteral("23")});
        QVERIFY(xdotool.waitForFinished(10000));
        QCOMPARE(xdotool.exitCode(), 0);
        const auto afterInput = source.idleMs();
        QVERIFY(afterInput.has_value());
        QVERIFY2(*afterInput < 1000, qPrintable(QString::number(*afterInput)));
        QCOMPARE(idle.GetIdleTime(), 0);
    }
};

QTEST_MAIN(ProbeIdleX11Test)
#include "tst_probe_idle_x11.moc"
