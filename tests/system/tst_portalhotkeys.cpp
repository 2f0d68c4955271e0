// Hotkeys through the desktop portal, against the mock portal on a private session bus.
// Run without an X server: the backend must choose the portal by itself.
#include "platform/linux/LinuxHotkeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTest>

using namespace tavrin;

class TestPortalHotkeys : public QObject {
    Q_OBJECT
private slots:
    void hotkeysGoThroughThePortal()
    {
        const bool portal = qEnvironmentVariable("PORTAL_EXPECTED") == QStringLiteral("1");
        LinuxHotkeys hotkeys;
        QList<int> pressed;
        hotkeys.setHandler([&](int id) { pressed << id; });
        bool ok = false;
        const HotkeyCombo lock = HotkeyCombo::fromEntry(QStringLiteral("110076"), &ok);
        QVERIFY(ok);
        if (!portal) {
            // Nothing answers: said plainly, and nothing pretends to be registered.
            QVERIFY(!hotkeys.canRegister());
            QVERIFY(!hotkeys.unavailableReason().isEmpty());
            QCOMPARE(hotkeys.registerHotkey(5, lock), GlobalHotkeys::Result::Unsupported);
            return;
        }
        QVERIFY(hotkeys.canRegister());
        QCOMPARE(hotkeys.registerHotkey(0, HotkeyCombo::fromEntry(QStringLiteral("110075"), &ok)),
                 GlobalHotkeys::Result::Registered);
        QCOMPARE(hotkeys.registerHotkey(5, lock), GlobalHotkeys::Result::Registered);
        // The shell script checks what the portal was asked; here, a press comes back as its id.
        QTest::qWait(1000);
        QDBusMessage activate = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.MockControl"), QStringLiteral("Activate"));
        activate << QStringLiteral("hotkey-5");
        QDBusConnection::sessionBus().call(activate);
        QTRY_COMPARE(pressed, QList<int>{5});
        hotkeys.unregisterHotkey(5);
        QTest::qWait(300);
        QDBusConnection::sessionBus().call(activate);
        QTest::qWait(500);
        QCOMPARE(pressed, QList<int>{5});
    }
};

QTEST_MAIN(TestPortalHotkeys)
#include "tst_portalhotkeys.moc"
