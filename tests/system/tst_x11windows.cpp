// The window backend against a real X server with a window manager. Run by x11_windows.sh,
// which brings up the private desktop and gives this program its DISPLAY.
#include "platform/ForegroundTitle.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11Windows.h"
#include "widgets/Topmost.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace tavrin;

namespace {

/// An xmessage window, which names itself only through the old WM_NAME property.
std::unique_ptr<QProcess> xmessage(const QString& title)
{
    // Both tests keep this process until it exits; destroying the QProcess earlier would end
    // xmessage before its window is found.
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("xmessage"), {QStringLiteral("-title"), title, QStringLiteral("hello")});
    return process;
}

// Returns what xprop prints for the window's _NET_WM_STATE, or an empty string if xprop prints
// nothing within ten seconds.
QString netWmState(QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

} // namespace

class X11WindowsTest final : public QObject {
    Q_OBJECT
    X11Windows windows;

private slots:
    // A failing initTestCase skips every other slot, so nothing runs without a display.
    void initTestCase() { QVERIFY2(x11::display(), "no X display"); }

    void oldStyleTitlesAreFoundAndClosedPolitely()
    {
        auto client = xmessage(QStringLiteral("tavrin-plain-title"));
        WindowSystem::WindowId found = 0;
        // The window appears some time after the process starts, so the lookup is retried for up
        // to ten seconds; the assignment keeps the id found for the calls below.
        QTRY_VERIFY_WITH_TIMEOUT((found = windows.findWindow(QStringLiteral("tavrin-plain-title"))) != 0,
                                 10000);
        QCOMPARE(windows.windowTitle(found), QStringLiteral("tavrin-plain-title"));
        // closeWindow only asks the window to close; the test passes only if xmessage then exits
        // on its own.
        QVERIFY(windows.closeWindow(found));
        QVERIFY(client->waitForFinished(10000));
    }

    void killingEndsTheWindowsProgram()
    {
        auto client = xmessage(QStringLiteral("tavrin-to-kill"));
        WindowSystem::WindowId found = 0;
        QTRY_VERIFY_WITH_TIMEOUT((found = windows.findWindow(QStringLiteral("tavrin-to-kill"))) != 0, 10000);
        QVERIFY(windows.killWindowClient(found));
        QVERIFY(client->waitForFinished(10000));
        // The killed client's window may stay listed for a moment, so the lookup is retried until
        // it returns 0.
        QTRY_COMPARE_WITH_TIMEOUT(windows.findWindow(QStringLiteral("tavrin-to-kill")),
                                  WindowSystem::WindowId(0), 10000);
    }

    void ownWindowInFrontAndTopmost()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Tavrin 检查窗口"));
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The widget's native id is the value the backend reports, so the ids can be compared
        // directly.
        const auto id = WindowSystem::WindowId(window.winId());
        QTRY_COMPARE_WITH_TIMEOUT(windows.findWindow(QStringLiteral("Tavrin 检查窗口")), id, 10000);
        window.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(windows.foregroundWindow(), id, 10000);
        QCOMPARE(windows.windowTitle(id), QStringLiteral("Tavrin 检查窗口"));
        QString title = QStringLiteral("kept");
        // With the widget's own id as the asking window, GetForegroundTitle returns 0 and leaves
        // the out string as it was, even though that window is in front.
        QCOMPARE(GetForegroundTitle(windows, id, title), 0); // never the asking window itself
        QCOMPARE(title, QStringLiteral("kept"));

        // Geometry is taken before the stay-on-top state is toggled, to check afterwards that the
        // window was not moved, resized or hidden.
        const QRect before = window.geometry();
        SetTopmost(true, &window);
        QTRY_VERIFY_WITH_TIMEOUT(netWmState(window).contains("_NET_WM_STATE_ABOVE"), 10000);
        SetTopmost(false, &window);
        QTRY_VERIFY_WITH_TIMEOUT(!netWmState(window).contains("_NET_WM_STATE_ABOVE"), 10000);
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);
    }

    void missingWindowsAnswerSoftly()
    {
        QCOMPARE(windows.findWindow(QStringLiteral("no window has this title")), WindowSystem::WindowId(0));
        // An id no client owns: the X errors must neither end the program nor pretend success.
        const WindowSystem::WindowId bogus = 0x3fffff;
        // Each call must report failure with an empty title or false instead of passing on the X
        // error.
        QCOMPARE(windows.windowTitle(bogus), QString());
        QVERIFY(!windows.closeWindow(bogus));
        QVERIFY(!windows.killWindowClient(bogus));
    }
};

QTEST_MAIN(X11WindowsTest)
#include "tst_x11windows.moc"
