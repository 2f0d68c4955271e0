#pragma once

#include "platform/Hotkeys.h"

#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QVariantMap>

class QTimer;

namespace tavrin {

/// Hotkeys through the desktop portal's GlobalShortcuts interface, for sessions without an
/// X server to grab keys on (Wayland). The portal, not the program, decides which keys
/// finally trigger a shortcut, and the user may change them there.
class PortalHotkeys final : public QObject, public GlobalHotkeys {
    Q_OBJECT
public:
    PortalHotkeys();
    ~PortalHotkeys() override;

    bool canRegister() const override;
    QString unavailableReason() const override;
    Result registerHotkey(int id, const HotkeyCombo& combo) override;
    void unregisterHotkey(int id) override;
    /// The portal tells nothing about keys being held: always false.
    bool isKeyDown(int vk) const override;

    /// "CTRL+ALT+k", the trigger notation of the shortcuts the portal is asked for.
    static QString triggerText(const HotkeyCombo& combo);

private slots:
    void activated(const QDBusMessage& message);
    void sessionCreated(uint response, const QVariantMap& results);
    void bound(uint response, const QVariantMap& results);

private:
    void bindLater();
    void createSession();
    void closeSession();
    QString requestPath(const QString& token) const;

    mutable int m_available = -1; // unknown until first asked
    QMap<int, HotkeyCombo> m_wanted;
    QString m_session;
    bool m_creating = false;
    int m_token = 0;
    QTimer* m_bindTimer = nullptr;
};

} // namespace tavrin
