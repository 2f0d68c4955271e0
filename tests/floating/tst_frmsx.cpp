// SPDX-License-Identifier: GPL-3.0-or-later
#include "floating/FloatingGeometry.h"
#include "floating/frmSx.h"
#include "platform/fake/FakePlatform.h"
#include "support/ScriptedUi.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

using namespace tavrin;

namespace {

// Gives the floating window a host with fixed answers: the main window is always visible, toggling
// and the menu do nothing, and the remaining time is empty. This lets the window be built without
// a main window.
class Host final : public FloatingHost {
public:
    bool isMainWindowVisible() const override { return true; }
    void toggleMainWindow() override {}
    void popupMenu(QPoint) override {}
    QString remainingTime() const override { return {}; }
};

} // namespace

class TestFloatingWindow : public QObject {
    Q_OBJECT
private slots:
    // Makes one row for each font family, size and frame setting: 4 × 7 × 2 = 56 rows. Each tag is
    // built from the family, the size and "frameless".
    void theDateAndTimeFitTheWindow_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("noFrame");
        // The font the desktop gives for the window's own, and fonts with wide and with narrow
        // digits; windows larger than the first start's, wide and tall ones.
        const QList<QSize> sizes = {QSize(40, 40),  QSize(100, 100), QSize(200, 100), QSize(240, 120),
                                    QSize(600, 90), QSize(90, 600),  QSize(700, 500)};
        for (const char* family : {"宋体", "DejaVu Sans", "Noto Sans Mono CJK SC", "DejaVu Sans Condensed"}) {
            for (const QSize size : sizes) {
                for (const bool noFrame : {false, true}) {
                    QTest::addRow("%s %dx%d%s", family, size.width(), size.height(),
                                  noFrame ? " frameless" : "")
                        << QString::fromUtf8(family) << size << noFrame;
                }
            }
        }
    }
    // Checks that the time label fits within the inner area at the largest font size that fits,
    // across fonts with wide and narrow digits.
    void theDateAndTimeFitTheWindow()
    {
        QFETCH(QString, family);
        QFETCH(QSize, size);
        QFETCH(bool, noFrame);
        FakePlatform fake;
        // A fixed date and time gives every row the same text, so the results depend only on font,
        // size and frame.
        fake.clock.setNow(QDateTime(QDate(2026, 12, 28), QTime(20, 48, 58)));
        test::ScriptedUi ui;
        Host host;
        frmSx w(fake.clock, ui, fake.desktopSession, host);
        QFont face = w.font();
        face.setFamily(family);
        w.setFont(face);
        w.options().style = StyleTime;
        w.options().noFrame = noFrame;
        w.frmSxShengXiao();
        w.clockStep();
        w.resize(size);
        w.show();
        // The geometry is read only after the window is exposed, once layout has settled.
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The label keeps its text's size; the window would cut what lies outside its inside.
        const QRect inner = w.im->geometry();
        const QRect time = w.lblTime->geometry();
        QVERIFY2(inner.contains(time), qPrintable(QStringLiteral("time %1,%2 %3x%4 in %5x%6 at %7 pt")
                                                      .arg(time.x())
                                                      .arg(time.y())
                                                      .arg(time.width())
                                                      .arg(time.height())
                                                      .arg(inner.width())
                                                      .arg(inner.height())
                                                      .arg(w.lblTime->font().pointSize())));
        // The label must be as large as its size hint, so none of its text is cut inside the label
        // itself.
        QCOMPARE(time.size(), w.lblTime->sizeHint()); // all of its text

        // As large as fits, up to the size the window's area gives.
        const int points = w.lblTime->font().pointSize();
        // The inner size is turned back into twips at the window's own screen dpi, so timeFontSize
        // gives the upper bound the window's area allows.
        const double dpi = w.screen()->logicalDotsPerInchY();
        const int largest =
            timeFontSize(QSize(pixelsToTwips(inner.width(), dpi), pixelsToTwips(inner.height(), dpi)));
        QVERIFY(points <= largest);
        // Below the bound, a font one point larger must overflow the inner area in width or
        // height. This proves the chosen size is the largest that fits, not merely one that fits.
        if (points < largest) {
            QFont larger = w.lblTime->font();
            larger.setPointSize(points + 1);
            const QSize bigger = timeTextSize(larger, &w);
            QVERIFY(bigger.width() > inner.width() || bigger.height() > inner.height());
        }
    }
};

// The test shows widgets, so it needs a full GUI application main.
QTEST_MAIN(TestFloatingWindow)
#include "tst_frmsx.moc"
