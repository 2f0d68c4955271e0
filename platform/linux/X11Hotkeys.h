#pragma once

#include "platform/Hotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

namespace tavrin {

/// Hotkeys as passive key grabs on the root window of the X display, one grab for each state
/// of the lock keys, so NumLock, CapsLock or ScrollLock being on does not hide a hotkey.
/// On a session without X (Wayland) it registers nothing and says why.
class X11Hotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
public:
    X11Hotkeys();
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    bool canRegister() const override;
    QString unavailableReason() const override;
    Result registerHotkey(int id, const HotkeyCombo& combo) override;
    void unregisterHotkey(int id) override;
    bool isKeyDown(int vk) const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    /// The X keysym for a Windows virtual-key code, 0 when there is none.
    static unsigned long keysymFor(int vk);

private:
    struct Grab {
        unsigned keycode = 0;
        unsigned modifiers = 0;
    };
    void ungrab(const Grab& grab);
    QList<unsigned> lockVariants() const;
    unsigned modifierMaskOf(unsigned long keysym) const;

    QHash<int, Grab> m_grabs;
    bool m_filterInstalled = false;
};

} // namespace tavrin
