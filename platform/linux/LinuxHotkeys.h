/*
 * Declares a hotkey facade that forwards every call to one backend, either the X11 grabber or the
 * desktop portal. backend() picks that backend on first use and keeps it.
 */
#pragma once

#include "platform/Hotkeys.h"
#include "platform/linux/PortalHotkeys.h"
#include "platform/linux/X11Hotkeys.h"

#include <memory>

namespace tavrin {

/// Key grabs on X11; the desktop portal where there is no X server (Wayland).
class LinuxHotkeys final : public GlobalHotkeys {
public:
    LinuxHotkeys();
    ~LinuxHotkeys() override;

    bool canRegister() const override { return backend().canRegister(); }
    QString unavailableReason() const override { return backend().unavailableReason(); }
    Result registerHotkey(int id, const HotkeyCombo& combo) override
    {
        return backend().registerHotkey(id, combo);
    }
    void unregisterHotkey(int id) override { backend().unregisterHotkey(id); }
    bool isKeyDown(int vk) const override { return backend().isKeyDown(vk); }

private:
    GlobalHotkeys& backend() const;

    // It is mutable so that the const forwarding calls can create the backend on first use.
    mutable std::unique_ptr<GlobalHotkeys> m_backend;
};

} // namespace tavrin
