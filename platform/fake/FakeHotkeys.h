#pragma once

#include "core/StringTable.h"
#include "platform/DesktopSession.h"
#include "platform/Hotkeys.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace tavrin {

/// Records what was registered; a test presses a hotkey and holds keys down.
class FakeHotkeys final : public GlobalHotkeys {
public:
    bool canRegister() const override { return available; }
    QString unavailableReason() const override
    {
        return available ? QString() : LoadResText(Text::HotkeysUnsupported);
    }
    Result registerHotkey(int id, const HotkeyCombo& combo) override
    {
        registered.remove(id);
        if (!available)
            return Result::Unsupported;
        if (taken.contains(combo.text()))
            return Result::Taken;
        registered.insert(id, combo);
        return Result::Registered;
    }
    void unregisterHotkey(int id) override { registered.remove(id); }
    bool isKeyDown(int vk) const override { return down.contains(vk); }

    /// The user presses the combination registered as \a id.
    void press(int id)
    {
        if (registered.contains(id))
            pressed(id);
    }

    bool available = true;
    QMap<int, HotkeyCombo> registered;
    /// Combinations ("Ctrl+Alt+K") that another program holds.
    QSet<QString> taken;
    /// Virtual-key codes held down now.
    QSet<int> down;
};

/// Records the task-list state of windows; a test sets the session's type and ends it.
class FakeDesktopSession final : public DesktopSession {
public:
    void setInTaskList(WId window, bool shown) override { inTaskList[window] = shown; }
    void watchEnd(std::function<void()> ending) override { m_ending = std::move(ending); }
    void done() override { ++doneCalls; }
    bool isWayland() const override { return wayland; }
    bool setStartWithSession(bool on) override
    {
        startsWithSession = on;
        ++startWithSessionCalls;
        return true;
    }

    /// The session ends (logind's PrepareForShutdown, the session manager's request).
    void endSession()
    {
        if (m_ending)
            m_ending();
    }

    QMap<WId, bool> inTaskList;
    int doneCalls = 0;
    /// The session is a Wayland one.
    bool wayland = false;
    /// Whether the program starts with the session, and how often that was set.
    bool startsWithSession = false;
    int startWithSessionCalls = 0;

private:
    std::function<void()> m_ending;
};

} // namespace tavrin
