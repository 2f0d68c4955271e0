/*
 * Qt Test cases for ToolTip and SetTopmost. They check that a second Create drops the hints from
 * before it, and that a hint belongs to the instance that added it and is cleared when that
 * instance goes. They also check that switching a shown window's stay-on-top flag leaves it
 * visible at the same place and size.
 */
#include "widgets/ToolTip.h"
#include "widgets/Topmost.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace tavrin;

class TestToolTip : public QObject {
    Q_OBJECT
private slots:
    // The hint on first was set before the second Create, so it must be gone afterwards, and
    // SetText on first must not bring one back. Second, added after the second Create, takes
    // SetText normally.
    void createAgainStartsAfresh()
    {
        QWidget window;
        auto* first = new QPushButton(&window);
        auto* second = new QPushButton(&window);
        ToolTip tip;
        tip.Create(&window, true);
        tip.Add(first, "保存此次更改");
        tip.Create(&window, true);
        QCOMPARE(first->toolTip(), QString());
        QCOMPARE(tip.parent(), &window);

        tip.Add(second, "旧");
        tip.SetText(second, "新");
        tip.SetText(first, "不是它的"); // never added since the last Create
        QCOMPARE(second->toolTip(), QStringLiteral("新"));
        QCOMPARE(first->toolTip(), QString());
    }

    // The first button is deleted while still registered, so the ToolTip must not touch it later.
    // The hint on its replacement must be removed when tip leaves the inner scope.
    void hintsGoWithTheirInstance()
    {
        QWidget window;
        auto* button = new QPushButton(&window);
        {
            ToolTip tip;
            tip.Create(&window, true);
            tip.Add(button, "x");
            QCOMPARE(button->toolTip(), QStringLiteral("x"));
            delete button; // a control may go first
            button = new QPushButton(&window);
            tip.Add(button, "y");
        }
        QCOMPARE(button->toolTip(), QString());
    }

    // Both the widget's flags and the native window's flags are checked. Changing window flags on
    // a shown widget can hide it, so visibility and geometry are checked again. The comparison
    // uses the geometry after exposure, which the window manager may have adjusted from the
    // requested rectangle.
    void topmostKeepsPlaceAndSize()
    {
        QWidget window;
        window.setGeometry(120, 90, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect before = window.geometry();

        SetTopmost(true, &window);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);

        SetTopmost(false, &window);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);
    }
};

QTEST_MAIN(TestToolTip)
#include "tst_tooltip.moc"
