/*
 * Exercises the main window's auto-hide docking and its start and exit effects on a real, shown
 * widget. A Rig builds the window at the main window's minimum size together with a MainWindowDock
 * and a MainWindowEffects. The dock reads Options on each apply() and moves the window between a
 * thin sliver at the chosen edge and a place wholly on screen, while the effects animate the
 * window's size. Tests move the real cursor, send enter and leave events by hand, and wait with
 * QTRY for the asynchronous moves. The usual order is: place the cursor, show the window, wait
 * until it is exposed, then switch docking on.
 */
#include "core/Options.h"
#include "core/StringTable.h"
#include "floating/FloatingGeometry.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindowDock.h"
#include "shell/MainWindowEffects.h"
#include "shell/MainWindowMotion.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace tavrin;

namespace {

/// A window of the main window's size with a button and a drop-down, its auto-hide and effects.
struct Rig {
    // Members are declared in this order so that effects and dock, which are built from window,
    // options and session, are destroyed before them.
    Options options = Options::defaults();
    FakeDesktopSession session;
    QWidget window;
    // button and list are owned by window through Qt parenting; the Rig keeps plain pointers to
    // them.
    QPushButton* button = nullptr;
    QComboBox* list = nullptr;
    std::unique_ptr<MainWindowDock> dock;
    std::unique_ptr<MainWindowEffects> effects;

    Rig()
    {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("开始(&P)"), &window);
        list = new QComboBox(&window);
        list->addItems({QStringLiteral("倒计时"), QStringLiteral("键鼠空闲")});
        layout->addWidget(button);
        layout->addWidget(list);
        WindowRules rules;
        // 4590 × 5685 twips is the main window size that tst_mainwindowmotion also uses.
        rules.minimumTwips = QSize(4590, 5685);
        applyWindowRules(&window, rules);
        dock = std::make_unique<MainWindowDock>(window, options, session);
        // effects is built on the dock, so the dock must exist first.
        effects = std::make_unique<MainWindowEffects>(window, *dock);
    }

    // Changes to options reach the dock only through apply(); setting the flag and edge alone
    // moves nothing.
    void autoHide(int edge)
    {
        options.OptionFlags[OptAutoHideMain] = 1;
        options.OptionChoices[ChoiceAutoHideEdge] = edge;
        dock->apply();
    }
    QRect frame() const { return window.frameGeometry(); }
    bool onTop() const { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
};

QRect screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

int sliver()
{
    // Gives the sliver's on-screen thickness in pixels, from MainWindowTwips::Sliver at the
    // primary screen's vertical logical DPI; the same figure is used for all four edges.
    return twipsToPixels(MainWindowTwips::Sliver, QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

/// The pointer moved to \a at, and the window told it came in or went.
void pointer(QWidget& window, QPoint at, bool in)
{
    // The cursor is moved as well, so its position agrees with the event sent below; the event is
    // sent straight to the window rather than waited for from the windowing system.
    QCursor::setPos(at);
    if (in) {
        // QEnterEvent takes the local, scene and global positions; for a top-level window the last
        // two are both the screen point.
        QEnterEvent enter(window.mapFromGlobal(at), at, at);
        QCoreApplication::sendEvent(&window, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&window, &leave);
    }
}

/// The part of \a frame on the screen, across \a edge.
int onScreen(const QRect& frame, int edge)
{
    // Only the part inside the primary screen counts, measured across the edge: the height for top
    // and bottom, the width for left and right.
    const QRect visible = frame.intersected(screen());
    return edge == EdgeTop || edge == EdgeBottom ? visible.height() : visible.width();
}

/// A point well away from \a edge, outside a window in the middle of the screen.
QPoint awayFrom(int edge)
{
    const QRect s = screen();
    switch (edge) {
    case EdgeTop:
        // Two pixels inside the opposite side, far from the sliver and from a window centred on
        // the screen.
        return {s.center().x(), s.bottom() - 2};
    case EdgeBottom:
        return {s.center().x(), s.top() + 2};
    case EdgeLeft:
        return {s.right() - 2, s.center().y()};
    default:
        return {s.left() + 2, s.center().y()};
    }
}

/// The middle of what is on the screen of \a frame: the sliver of a docked window.
QPoint onTheSliver(const QRect& frame)
{
    return frame.intersected(screen()).center();
}

/// The side of \a rect at \a edge.
int side(const QRect& rect, int edge)
{
    // QRect::bottom() and right() lie one pixel inside the rectangle; because both rects are
    // measured through this function, comparing them stays consistent.
    switch (edge) {
    case EdgeTop:
        return rect.top();
    case EdgeBottom:
        return rect.bottom();
    case EdgeLeft:
        return rect.left();
    default:
        return rect.right();
    }
}

/// Whether \a frame lies wholly on the screen along \a edge.
bool keptAlong(const QRect& frame, int edge)
{
    const QRect s = screen();
    // For top or bottom, staying on screen means the horizontal extent fits; for left or right,
    // the vertical one.
    if (edge == EdgeTop || edge == EdgeBottom)
        return frame.left() >= s.left() && frame.right() <= s.right();
    return frame.top() >= s.top() && frame.bottom() <= s.bottom();
}

} // namespace

class TestMainWindowDock : public QObject {
    Q_OBJECT
private slots:
    void docksAtTheEdgeAndComesBackWhenPointed_data()
    {
        QTest::addColumn<int>("edge");
        QTest::newRow("top") << int(EdgeTop);
        QTest::newRow("bottom") << int(EdgeBottom);
        QTest::newRow("left") << int(EdgeLeft);
        QTest::newRow("right") << int(EdgeRight);
    }
    void docksAtTheEdgeAndComesBackWhenPointed()
    {
        QFETCH(int, edge);
        Rig rig;
        // The cursor is placed away from the edge before docking, so the dock's first look finds
        // it outside and hides the window.
        QCursor::setPos(awayFrom(edge));
        // Placing the window roughly in the middle keeps it clear of the awayFrom point.
        rig.window.move(screen().center() - QPoint(150, 190));
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        rig.autoHide(edge);
        // An empty reason means docking is available in this session, and an active dock keeps the
        // window on top.
        QVERIFY(rig.dock->unavailableReason().isEmpty());
        QVERIFY(rig.onTop());
        QTRY_COMPARE(onScreen(rig.frame(), edge), sliver());
        QVERIFY(rig.dock->isAtEdge());
        QVERIFY(keptAlong(rig.frame(), edge));

        // Pointing at the sliver brings the window wholly back on screen, its docked side flush
        // with the screen edge.
        pointer(rig.window, onTheSliver(rig.frame()), true);
        QTRY_VERIFY(screen().contains(rig.frame()));
        QCOMPARE(side(rig.frame(), edge), side(screen(), edge)); // flush with the edge
        QVERIFY(!rig.dock->isAtEdge());

        // Leaving hides it again down to the sliver.
        pointer(rig.window, awayFrom(edge), false);
        QTRY_COMPARE(onScreen(rig.frame(), edge), sliver());
    }

    void aMinimisedWindowIsLeftAlone()
    {
        Rig rig;
        QCursor::setPos(awayFrom(EdgeRight));
        rig.window.move(200, 100);
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        // The window is minimised before docking is switched on, and the dock must not move it.
        rig.window.setWindowState(Qt::WindowMinimized);
        const QPoint at = rig.window.pos();
        rig.autoHide(EdgeRight);
        pointer(rig.window, awayFrom(EdgeRight), false);
        // A short fixed wait is used because the check is that nothing happens.
        QTest::qWait(50);
        QCOMPARE(rig.window.pos(), at);
        // Restored, it goes to its edge.
        rig.window.setWindowState(Qt::WindowNoState);
        // Restoring the normal state lets the dock take the window to its edge.
        QTRY_COMPARE(onScreen(rig.frame(), EdgeRight), sliver());
    }

    void anOpenDropDownKeepsTheWindowOut()
    {
        Rig rig;
        QCursor::setPos(awayFrom(EdgeLeft));
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        rig.autoHide(EdgeLeft);
        QTRY_VERIFY(rig.dock->isAtEdge());
        pointer(rig.window, onTheSliver(rig.frame()), true);
        QTRY_COMPARE(rig.frame().left(), screen().left());
        // An open popup keeps the window out: leaving while the list is shown must not dock it,
        // and closing the list lets docking resume.
        rig.list->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        pointer(rig.window, awayFrom(EdgeLeft), false);
        QTest::qWait(250); // the window keeps looking while the list is open
        QCOMPARE(rig.frame().left(), screen().left());
        rig.list->hidePopup();
        QTRY_VERIFY(rig.dock->isAtEdge());
    }

    void switchedOffTheWindowComesBackAndLeavesTheTop()
    {
        Rig rig;
        QCursor::setPos(awayFrom(EdgeTop));
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        rig.autoHide(EdgeTop);
        QTRY_VERIFY(rig.frame().top() < screen().top());
        // Switching the option off and applying turns the dock off, drops the stay-on-top hint and
        // brings the window wholly back.
        rig.options.OptionFlags[OptAutoHideMain] = 0;
        rig.dock->apply();
        QVERIFY(!rig.dock->isActive());
        QVERIFY(!rig.onTop());
        QTRY_VERIFY(screen().contains(rig.frame()));
        // Docking is off: the pointer moves nothing.
        const QPoint at = rig.window.pos();
        pointer(rig.window, awayFrom(EdgeTop), false);
        QCOMPARE(rig.window.pos(), at);
    }

    void aWaylandSessionDocksNothing()
    {
        Rig rig;
        // The fake session reports Wayland, where the dock refuses: canDock is false, the reason
        // is the MainDockingUnavailable text, and the window keeps its place and its flags.
        rig.session.wayland = true;
        QCursor::setPos(awayFrom(EdgeRight));
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        const QPoint at = rig.window.pos();
        rig.autoHide(EdgeRight);
        QVERIFY(!rig.dock->canDock());
        QCOMPARE(rig.dock->unavailableReason(), LoadResText(Text::MainDockingUnavailable));
        QVERIFY(!rig.dock->isActive());
        QVERIFY(!rig.onTop());
        QTest::qWait(50);
        QCOMPARE(rig.window.pos(), at);
    }

    void theStartEffectGrowsTheWindowWidthFirst()
    {
        Rig rig;
        rig.window.move(-100, 50); // partly off the left: the effect starts at the edge
        // The start effect runs before the window is shown, and a filter records every resize it
        // makes.
        QList<QSize> sizes;
        struct Recorder : QObject {
            QList<QSize>* sizes;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Resize)
                    *sizes << static_cast<QResizeEvent*>(event)->size();
                // Returning false lets each resize reach the window as usual.
                return false;
            }
        } recorder;
        recorder.sizes = &sizes;
        rig.window.installEventFilter(&recorder);
        // fittedSize is the size the effect must end at.
        const QSize whole = fittedSize(&rig.window);
        // playStart has finished when it returns: the window is visible and isPlaying is false
        // right after.
        rig.effects->playStart();
        rig.window.removeEventFilter(&recorder);
        QVERIFY(rig.window.isVisible());
        QVERIFY(!rig.effects->isPlaying());
        QTRY_COMPARE(rig.window.size(), whole);
        // Starting partly off the left, the window ends at x 0.
        QCOMPARE(rig.window.pos().x(), 0);
        QVERIFY(sizes.size() > 3);
        // The effect opens one pixel high and grows wider before it grows taller; the check allows
        // the width to be one pixel short of whole.
        QCOMPARE(sizes.first().height(), 1);
        // The height grows only once the width is whole.
        for (const QSize& size : sizes)
            QVERIFY(size.height() == 1 || size.width() >= whole.width() - 1);
    }

    void theExitEffectShrinksThenCallsBack()
    {
        Rig rig;
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        const QSize whole = rig.window.size();
        QSignalSpy clicked(rig.button, &QPushButton::clicked);
        int done = 0;
        // playExit runs asynchronously; the callback counts how often it is called.
        rig.effects->playExit([&done] { ++done; });
        QVERIFY(rig.effects->isPlaying());
        QTest::qWait(100);
        QVERIFY(rig.window.height() < whole.height()); // the height goes first
        QCOMPARE(rig.window.width(), whole.width());
        // Meanwhile the window takes no clicks, and the close box waits.
        rig.button->setGeometry(0, 0, 10, 10);
        QTest::mouseClick(rig.button, Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(!rig.window.close());
        QCOMPARE(clicked.count(), 0);
        // The exit ends within five seconds, calling back once and leaving the window under a
        // tenth of its width.
        QTRY_COMPARE_WITH_TIMEOUT(done, 1, 5000);
        QVERIFY(!rig.effects->isPlaying());
        QVERIFY(rig.window.width() < whole.width() / 10);
        // Brought back (a shut-down that did not happen), the window is whole again.
        rig.effects->restore();
        QTRY_COMPARE(rig.window.size(), whole);
        // Once the window is restored, closing is allowed again.
        QVERIFY(rig.window.close());
    }

    void anExitEffectCutShortCallsNothing()
    {
        Rig rig;
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        const QSize whole = rig.window.size();
        int done = 0;
        rig.effects->playExit([&done] { ++done; });
        QTest::qWait(50);
        // Restoring cuts the exit short, and waiting 1.5 s, longer than a whole effect, shows the
        // callback is never called.
        rig.effects->restore();
        QTRY_COMPARE(rig.window.size(), whole);
        QTest::qWait(1500);
        QCOMPARE(done, 0);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestMainWindowDock)
#include "tst_mainwindowdock.moc"
