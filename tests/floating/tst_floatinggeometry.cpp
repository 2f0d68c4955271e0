/*
 * Tests the floating window's pure geometry and its options storage. Sizes and positions are
 * stored in twips and converted to pixels at the screen's dpi. The helpers hide a window against a
 * screen edge, leaving a fixed strip visible, bring it back out, pull a stray window onto the
 * screen, resize through the grip while keeping a least side, and fit the time's font to the area.
 * FloatingOptions load and save through a SettingsFile, and the raw file is checked as GB18030
 * text with CR LF line ends.
 */
#include "core/SettingsFile.h"
#include "floating/FloatingGeometry.h"
#include "floating/FloatingOptions.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;

namespace {
// A 1024 × 768 screen at 96 dpi, where 50 twips are 3 pixels and 600 twips 40; and a second
// one to its right, so that every position is taken relative to the screen's own corner.
const QRect Screen(0, 0, 1024, 768);
const QRect Right(1024, 0, 800, 600);
// Every hiding case expects exactly this many pixels of the window to stay on the screen.
constexpr int Strip = 3;
} // namespace

class TestFloatingGeometry : public QObject {
    Q_OBJECT
private slots:
    // Each row turns twips into pixels at the given dpi, with 1440 twips to an inch: 600 × 120 /
    // 1440 = 50, and -555 × 96 / 1440 = -37.
    void twipsFollowTheScreensDpi_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("an inch at 96") << 1440.0 << 96.0 << 96;
        QTest::newRow("window at 96") << 600.0 << 96.0 << 40;
        QTest::newRow("window at 120") << 600.0 << 120.0 << 50;
        QTest::newRow("strip at 96") << 50.0 << 96.0 << 3;
        QTest::newRow("strip at 144") << 50.0 << 144.0 << 5;
        QTest::newRow("off the left") << -555.0 << 96.0 << -37;
    }
    void twipsFollowTheScreensDpi()
    {
        QFETCH(double, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips, dpi), pixels);
        // Converting to twips and back must return the same pixel count, so stored positions do
        // not drift a pixel each time they are saved.
        QCOMPARE(twipsToPixels(pixelsToTwips(pixels, dpi), dpi), pixels);
    }

    void hidingLeavesTheStripOnTheScreen_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("hidden");
        // Hidden at the top, y = 0 - 40 + 3 = -37, and x is kept.
        QTest::newRow("top") << int(EdgeTop) << Screen << QRect(100, 300, 40, 40) << QPoint(100, -37);
        // Along the hidden edge, the position is clamped into the screen: -10 becomes 0, and 1000
        // becomes 1024 - 40 = 984.
        QTest::newRow("top, off the left")
            << int(EdgeTop) << Screen << QRect(-10, 300, 40, 40) << QPoint(0, -37);
        QTest::newRow("top, at the left")
            << int(EdgeTop) << Screen << QRect(0, 300, 40, 40) << QPoint(0, -37);
        QTest::newRow("top, off the right")
            << int(EdgeTop) << Screen << QRect(1000, 3, 40, 40) << QPoint(984, -37);
        // When the window is wider than the screen, the right-hand clamp wins: 1024 - 2000 = -976.
        QTest::newRow("top, wider than the screen")
            << int(EdgeTop) << Screen << QRect(5, 300, 2000, 40) << QPoint(-976, -37);
        // At the bottom only the strip stays on the screen: y = 768 - 3 = 765. At the left, y 750
        // is clamped to 768 - 40 = 728.
        QTest::newRow("bottom") << int(EdgeBottom) << Screen << QRect(100, 10, 40, 40) << QPoint(100, 765);
        QTest::newRow("left") << int(EdgeLeft) << Screen << QRect(500, 100, 40, 40) << QPoint(-37, 100);
        QTest::newRow("left, below") << int(EdgeLeft) << Screen << QRect(500, 750, 40, 40)
                                     << QPoint(-37, 728);
        QTest::newRow("right") << int(EdgeRight) << Screen << QRect(500, 100, 40, 40) << QPoint(1021, 100);
        QTest::newRow("right, above")
            << int(EdgeRight) << Screen << QRect(500, -5, 40, 40) << QPoint(1021, 0);
        QTest::newRow("none") << int(EdgeNone) << Screen << QRect(500, 100, 40, 40) << QPoint(500, 100);
        // On the second screen, the right edge is 1024 + 800, so x = 1824 - 3 = 1821. At its top,
        // x 1000 is clamped to that screen's left edge, 1024.
        QTest::newRow("second screen, right")
            << int(EdgeRight) << Right << QRect(1100, 100, 40, 40) << QPoint(1821, 100);
        QTest::newRow("second screen, top, off its left")
            << int(EdgeTop) << Right << QRect(1000, 100, 40, 40) << QPoint(1024, -37);
    }
    void hidingLeavesTheStripOnTheScreen()
    {
        QFETCH(int, edge);
        QFETCH(QRect, screen);
        QFETCH(QRect, window);
        QFETCH(QPoint, hidden);
        QCOMPARE(hiddenPosition(window, screen, edge, Strip), hidden);
        // With no edge the window is not moved, so there is no strip to measure.
        if (edge == EdgeNone)
            return;
        // Exactly the strip is on the screen.
        const QRect visible = QRect(hidden, window.size()).intersected(screen);
        // The strip is measured across the hidden edge: height for the top and bottom, width for
        // the left and right.
        const int across = (edge == EdgeTop || edge == EdgeBottom) ? visible.height() : visible.width();
        QCOMPARE(across, Strip);
    }

    void pointingBringsTheWindowOut_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("shown");
        // Coming out, the window is placed flush with the edge: y 0 at the top, 768 - 40 = 728 at
        // the bottom, and 1024 - 40 = 984 at the right.
        QTest::newRow("top") << int(EdgeTop) << Screen << QRect(100, -37, 40, 40) << QPoint(100, 0);
        // Out at the top or bottom, a window is off the side only once all of it is.
        QTest::newRow("top, partly off the left")
            << int(EdgeTop) << Screen << QRect(-39, -37, 40, 40) << QPoint(-39, 0);
        // At x -40, the window's right edge is at the screen's left edge, so all of it is off and
        // x becomes 0. At x -39, one column is still on the screen, so x is kept.
        QTest::newRow("top, wholly off the left")
            << int(EdgeTop) << Screen << QRect(-40, -37, 40, 40) << QPoint(0, 0);
        QTest::newRow("top, off the right")
            << int(EdgeTop) << Screen << QRect(1024, -37, 40, 40) << QPoint(984, 0);
        QTest::newRow("bottom") << int(EdgeBottom) << Screen << QRect(100, 765, 40, 40) << QPoint(100, 728);
        QTest::newRow("left") << int(EdgeLeft) << Screen << QRect(-37, 100, 40, 40) << QPoint(0, 100);
        QTest::newRow("left, below") << int(EdgeLeft) << Screen << QRect(-37, 740, 40, 40) << QPoint(0, 728);
        QTest::newRow("right") << int(EdgeRight) << Screen << QRect(1021, 100, 40, 40) << QPoint(984, 100);
        QTest::newRow("right, above")
            << int(EdgeRight) << Screen << QRect(1021, -3, 40, 40) << QPoint(984, 0);
        // With no edge, even a window that is partly off the screen keeps its position.
        QTest::newRow("none") << int(EdgeNone) << Screen << QRect(1021, 100, 40, 40) << QPoint(1021, 100);
        // On the second screen, x = 1024 + 800 - 40 = 1784.
        QTest::newRow("second screen, right")
            << int(EdgeRight) << Right << QRect(1821, 100, 40, 40) << QPoint(1784, 100);
    }
    void pointingBringsTheWindowOut()
    {
        QFETCH(int, edge);
        QFETCH(QRect, screen);
        QFETCH(QRect, window);
        QFETCH(QPoint, shown);
        QCOMPARE(shownPosition(window, screen, edge), shown);
    }

    void aWindowOffTheScreenIsPulledBack_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("pulled");
        // Both axes are clamped into the screen: 5000 becomes 1024 - 40 = 984, and -5000 becomes
        // 0. On the second screen, 1000 becomes 1024 and 590 becomes 600 - 40 = 560.
        QTest::newRow("on the screen") << Screen << QRect(10, 20, 40, 40) << QPoint(10, 20);
        QTest::newRow("partly off the left and top") << Screen << QRect(-30, -5, 40, 40) << QPoint(0, 0);
        QTest::newRow("partly off the right and bottom")
            << Screen << QRect(1000, 740, 40, 40) << QPoint(984, 728);
        QTest::newRow("wholly off") << Screen << QRect(5000, -5000, 40, 40) << QPoint(984, 0);
        QTest::newRow("second screen") << Right << QRect(1000, 590, 40, 40) << QPoint(1024, 560);
    }
    void aWindowOffTheScreenIsPulledBack()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, window);
        QFETCH(QPoint, pulled);
        QCOMPARE(pulledOnScreen(window, screen), pulled);
    }

    void theGripKeepsEachSideAboveTheLeast_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("result");
        // Each side becomes the old side plus the grip's offset, but only while the new value
        // stays above the least. A new side of 501 is kept, while one of 500 or less leaves that
        // side at its old value instead of clamping it.
        QTest::newRow("both grow") << QSize(600, 600) << QPoint(30, 45) << QSize(630, 645);
        QTest::newRow("both shrink") << QSize(600, 600) << QPoint(-60, -99) << QSize(540, 501);
        QTest::newRow("width to the least: only the height follows")
            << QSize(600, 600) << QPoint(-100, 20) << QSize(600, 620);
        QTest::newRow("width below: only the height follows")
            << QSize(600, 600) << QPoint(-300, -50) << QSize(600, 550);
        QTest::newRow("height to the least: only the width follows")
            << QSize(600, 600) << QPoint(15, -100) << QSize(615, 600);
        QTest::newRow("both too small") << QSize(520, 520) << QPoint(-20, -40) << QSize(520, 520);
    }
    void theGripKeepsEachSideAboveTheLeast()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, offset);
        QFETCH(QSize, result);
        QCOMPARE(gripSize(size, offset, FloatingTwips::MinimumSide), result);
    }

    // The smaller fit decides the size. For 8400 by 420 the height limits it, and for 126 by 4200
    // the width does; the result is never below 1 point.
    void theTimeFitsThePicture_data()
    {
        QTest::addColumn<QSize>("twips");
        QTest::addColumn<int>("points");
        QTest::newRow("first start, framed") << QSize(540, 540) << 6;
        QTest::newRow("first start, frameless") << QSize(600, 600) << 7;
        QTest::newRow("wide: the height decides") << QSize(8400, 420) << 10;
        QTest::newRow("half a point rounds up") << QSize(126, 4200) << 2;
        QTest::newRow("never below one") << QSize(10, 10) << 1;
    }
    void theTimeFitsThePicture()
    {
        QFETCH(QSize, twips);
        QFETCH(int, points);
        QCOMPARE(timeFontSize(twips), points);
    }

    void theFrameIsAMarginAllRound()
    {
        // With a frame, a margin of 2 comes off each side: 40 - 4 = 36 and 50 - 4 = 46. Without a
        // frame, the whole area is used.
        QCOMPARE(innerRect(QSize(40, 50), false, 2), QRect(2, 2, 36, 46));
        QCOMPARE(innerRect(QSize(40, 50), true, 2), QRect(0, 0, 40, 50));
    }

    void settingsRoundTripThroughTheFile()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath(QStringLiteral("tavrin.ini")));
        // Grey stands for the main window's colour, which becomes the default background on first
        // start.
        constexpr quint32 Grey = 0xF0F0F0;
        // First start: the defaults, the colours from the main window.
        FloatingOptions first = FloatingOptions::load(file, Grey);
        QCOMPARE(first, FloatingOptions::defaults(Grey));
        QCOMPARE(first.twips, QRect(0, 0, 600, 600));
        QCOMPARE(first.backgroundColour, Grey);
        QVERIFY(first.shown && first.onTop && !first.autoHide);
        QCOMPARE(first.style, int(StyleTrafficLight));

        // Every field is moved off its default, so a field that save or load skipped would make
        // the comparison fail.
        FloatingOptions changed = first;
        changed.twips = QRect(-555, 1200, 900, 720);
        changed.shown = false;
        changed.autoHide = changed.flash = changed.hideOnPointer = changed.noFrame = true;
        changed.onTop = false;
        changed.edge = EdgeRight;
        changed.frameColour = 0xFF; // red
        // The value does not fit a signed 32-bit int and is written as -2147483648, so load must
        // read it back into the same quint32.
        changed.textColour = 0x80000000;
        changed.FloatingPicturePath = QStringLiteral("/home/用户/图片.png");
        changed.style = StyleTimeTransparent;
        changed.save(file);
        QCOMPARE(FloatingOptions::load(file, Grey), changed);

        // The file is read as raw bytes and decoded as GB18030. Each expected line must end in CR
        // LF, which checks the on-disk format and not just the round trip.
        QFile raw(file.path());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QString text = QStringDecoder("GB18030").decode(raw.readAll());
        for (const char* line :
             {"[悬浮窗]", "左边距=-555", "显示悬浮窗=0", "自动隐藏的位置=3", "边框颜色=255",
              "字体颜色=-2147483648", "背景图片=/home/用户/图片.png", "样式=2"})
            QVERIFY2(text.contains(QString::fromUtf8(line) + QStringLiteral("\r\n")), line);
    }

    // A stored edge of 9 or style of -1 is out of range and loads as the "none" choice rather than
    // as an invalid index.
    void anEdgeOrStyleOutOfRangeChecksNoItem()
    {
        QTemporaryDir dir;
        SettingsFile file(dir.filePath(QStringLiteral("tavrin.ini")));
        file.write(Setting::FloatHidePosition, QStringLiteral("9"));
        file.write(Setting::FloatStyle, QStringLiteral("-1"));
        const FloatingOptions o = FloatingOptions::load(file, 0);
        QCOMPARE(o.edge, int(EdgeNone));
        QCOMPARE(o.style, int(StyleNone));
    }
};

// Only pure functions and files are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFloatingGeometry)
#include "tst_floatinggeometry.moc"
