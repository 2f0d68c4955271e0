/*
 * Checks, in twips, the pure functions behind the main window's motion. dockedPosition returns
 * where a window should go for a given edge, pointer state and screen, or nothing when it should
 * stay. startEffectSize and exitEffectSize give the window's size a number of milliseconds into
 * the start or exit effect and report when it is done.
 */
#include "floating/FloatingGeometry.h"
#include "shell/MainWindowMotion.h"

#include <QTest>

using namespace tavrin;

namespace {
// Everything in twips: a 1024 × 768 screen at 96 dpi is 15360 × 11520 twips, and the main
// window is 4590 × 5685.
const QRect Screen(0, 0, 15360, 11520);
const QSize Window(4590, 5685);
// Every docked row expects 50 twips left on screen; for example, a 5685-high window docked at the
// top sits at y −5635.
constexpr int Sliver = MainWindowTwips::Sliver;
} // namespace

class TestMainWindowMotion : public QObject {
    Q_OBJECT
private slots:
    void aLookAtThePointer_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("leftAlone");
        QTest::addColumn<QPoint>("to"); // (-1, -1): stays
        const QPoint stays(-1, -1);
        // With the pointer outside at the top, y becomes 50 − 5685 = −5635 and x is kept.
        QTest::newRow("top, pointer away: the sliver stays")
            << int(EdgeTop) << QPoint(3000, 2000) << false << false << QPoint(3000, -5635);
        // With the pointer inside at the sliver, the window comes down flush with the top, at y 0.
        QTest::newRow("top, pointer on the sliver: back at the edge")
            << int(EdgeTop) << QPoint(3000, -5635) << true << false << QPoint(3000, 0);
        // At the right edge, x becomes 15360 − 50, keeping 50 twips of the window on screen; y is
        // kept.
        QTest::newRow("right, first look from left 100")
            << int(EdgeRight) << QPoint(100, 2000) << false << false << QPoint(15360 - 50, 2000);
        // Out again at the right, x is 15360 − 4590 = 10770 and the window is wholly on screen.
        QTest::newRow("right, out again")
            << int(EdgeRight) << QPoint(15310, 2000) << true << false << QPoint(15360 - 4590, 2000);
        // At x −700 the window is pulled sideways to x 0 while it hides below at 11520 − 50.
        QTest::newRow("bottom, hidden below and kept on the screen sideways")
            << int(EdgeBottom) << QPoint(-700, 100) << false << false << QPoint(0, 11520 - 50);
        // y 9000 would put the bottom at 14685, past 11520, so y is pulled up to 11520 − 5685 =
        // 5835; x is 50 − 4590 = −4540.
        QTest::newRow("left, below the screen: pulled up")
            << int(EdgeLeft) << QPoint(9000, 9000) << false << false << QPoint(-4540, 11520 - 5685);
        // No position comes back when there is nothing to do: the window is already out at the
        // top, it is minimised, or the edge value is outside the four, here 4 and −1.
        QTest::newRow("top, already out: stays") << int(EdgeTop) << QPoint(3000, 0) << true << false << stays;
        QTest::newRow("minimised: stays") << int(EdgeTop) << QPoint(3000, 2000) << false << true << stays;
        QTest::newRow("no such edge: stays") << 4 << QPoint(3000, 2000) << false << false << stays;
        QTest::newRow("negative edge: stays") << -1 << QPoint(3000, 2000) << true << false << stays;
    }
    void aLookAtThePointer()
    {
        QFETCH(int, edge);
        QFETCH(QPoint, at);
        QFETCH(bool, inside);
        QFETCH(bool, leftAlone);
        QFETCH(QPoint, to);
        const auto moved = dockedPosition(QRect(at, Window), Screen, edge, Sliver, inside, leftAlone);
        // A missing result is read as (−1, −1), the marker the rows use for staying put.
        QCOMPARE(moved.value_or(QPoint(-1, -1)), to);
    }

    void theStartEffectGrowsTheWidthThenTheHeight()
    {
        // 4595 is not a multiple of 10, which shows the end of the effect: the width stops at 4590
        // and only the final call returns full.
        const QSize full(4595, 5685);
        bool done = true;
        // The width grows by 10 each millisecond and is 4590 at 459 ms, its last whole step. 460
        // ms is the height's first step, at 0. From then on the height is 10 × (ms − 460), 5680 at
        // 1028 ms, and at 1029 ms the exact full size comes back with done set.
        QCOMPARE(startEffectSize(0, full, &done), QSize(0, 0));
        QVERIFY(!done);
        QCOMPARE(startEffectSize(1, full), QSize(10, 0));
        QCOMPARE(startEffectSize(459, full), QSize(4590, 0)); // the last whole step of the width
        QCOMPARE(startEffectSize(460, full), QSize(4590, 0)); // the height's first: nothing yet
        QCOMPARE(startEffectSize(461, full), QSize(4590, 10));
        QCOMPARE(startEffectSize(1028, full, &done), QSize(4590, 5680));
        QVERIFY(!done);
        QCOMPARE(startEffectSize(1029, full, &done), full);
        QVERIFY(done);
        // Every size on the way is a whole number of steps, and none shrinks.
        QSize last;
        // Sampling every 7 ms before the end checks that the steps are multiples of 10 and never
        // shrink.
        for (qint64 ms = 0; ms < 1029; ms += 7) {
            const QSize size = startEffectSize(ms, full);
            QVERIFY(size.width() % 10 == 0 && size.height() % 10 == 0);
            QVERIFY(size.width() >= last.width() && size.height() >= last.height());
            last = size;
        }
    }

    void theExitEffectShrinksTheHeightThenTheWidth()
    {
        const QSize full(4595, 5685);
        bool done = true;
        // The height loses 10 each millisecond, so 5685 − 10 × 568 = 5 at 568 ms. 569 ms is the
        // width's first step and changes nothing. The width is then 4595 − 10 × (ms − 569),
        // reaching 5 at 1028 ms, and done is set at 1029 ms; neither side reaches 0.
        QCOMPARE(exitEffectSize(0, full, &done), full);
        QVERIFY(!done);
        QCOMPARE(exitEffectSize(1, full), QSize(4595, 5675));
        QCOMPARE(exitEffectSize(568, full), QSize(4595, 5)); // the height's last step
        QCOMPARE(exitEffectSize(569, full), QSize(4595, 5));
        QCOMPARE(exitEffectSize(570, full), QSize(4585, 5));
        QCOMPARE(exitEffectSize(1028, full, &done), QSize(5, 5));
        QVERIFY(!done);
        exitEffectSize(1029, full, &done);
        QVERIFY(done);
    }

    void effectsTakeAboutASecondForTheMainWindow()
    {
        // The pace, not the screen's refresh, sets the length: half a second a side.
        bool done = false;
        // At 10 a millisecond the 4590 width needs 459 ms and the 5685 height about 569, so the
        // effect ends between 900 and 1100 ms.
        startEffectSize(900, Window, &done);
        QVERIFY(!done);
        startEffectSize(1100, Window, &done);
        QVERIFY(done);
    }
};

// No application object is created, since the functions touch no window.
QTEST_APPLESS_MAIN(TestMainWindowMotion)
#include "tst_mainwindowmotion.moc"
