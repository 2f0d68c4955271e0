#include "core/Types.h"
#include "support/Rig.h"
#include "timing/frmZhu.h"

#include <QTest>

using namespace tavrin;

// The main window keeps one size whatever method is chosen and whatever was chosen before
// (the system test main_window.sh checks the same on X at 96 and 120 dpi).
class TestMainWindowSize : public QObject {
    Q_OBJECT
private slots:
    void oneSizeForEveryMethod()
    {
        test::Rig rig;
        frmZhu window(rig.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize first = window.size();
        const QSize outer = window.outerSizeTwips();
        QVERIFY(outer.width() >= frmZhu::WidthTwips && outer.height() >= frmZhu::HeightTwips);
        // Forwards, then backwards, so each method follows each of its neighbours.
        QList<int> order;
        for (int m = 0; m < TimingMethodCount; ++m)
            order << m;
        for (int m = TimingMethodCount - 1; m >= 0; --m)
            order << m;
        for (int method : order) {
            rig.model.setCombo(MainWindowModel::CboMethod, method);
            QTest::qWait(20); // the window fits itself to its layout on a queued call
            QCOMPARE(window.size(), first);
            QCOMPARE(window.outerSizeTwips(), outer);
        }
        // Every control of the chosen method shows whole in that size.
        for (int method : {int(Countdown), int(Once), int(RegularSchedule)}) {
            rig.model.setCombo(MainWindowModel::CboMethod, method);
            QTest::qWait(20);
            for (QWidget* w : window.findChildren<QWidget*>()) {
                if (w->isVisible() && !w->inherits("QStackedWidget"))
                    QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
            }
        }
    }
};

QTEST_MAIN(TestMainWindowSize)
#include "tst_mainwindowsize.moc"
