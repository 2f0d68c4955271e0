#pragma once

#include "core/HotkeyCombo.h"

#include <QString>

#include <functional>

namespace tavrin {

/// Virtual-key codes of the modifiers, as the settings and key-state queries use them.
constexpr int VkShift = 16;
constexpr int VkControl = 17;
constexpr int VkMenu = 18;

/// System-wide hotkeys: a combination pressed anywhere on the desktop reaches the program
/// as its id.
class GlobalHotkeys {
public:
    enum class Result { Registered, Taken, Unsupported };

    virtual ~GlobalHotkeys() = default;

    /// Whether this session lets the program take hotkeys at all.
    virtual bool canRegister() const = 0;
    /// Why hotkeys are unavailable, in words for the user; empty when they are available.
    virtual QString unavailableReason() const = 0;
    /// Takes \a combo as hotkey \a id, replacing what \a id held. Taken: another program
    /// holds the combination, and nothing was registered.
    virtual Result registerHotkey(int id, const HotkeyCombo& combo) = 0;
    /// Gives hotkey \a id back; nothing happens when it is not registered.
    virtual void unregisterHotkey(int id) = 0;
    /// Whether the key with virtual-key code \a vk is held down now (either side for the
    /// modifiers).
    virtual bool isKeyDown(int vk) const = 0;

    /// Called with the id each time a registered combination is pressed.
    void setHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

protected:
    void pressed(int id)
    {
        if (m_handler)
            m_handler(id);
    }

private:
    std::function<void(int)> m_handler;
};

} // namespace tavrin
