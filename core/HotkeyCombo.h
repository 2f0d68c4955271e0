#pragma once

#include <QString>

namespace tavrin {

/// One key combination as the settings keep it: modifiers and a Windows virtual-key code.
struct HotkeyCombo {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    int vk = 0;

    /// Parses a "Hotkeys" entry ("CAS" digits then a three-digit code); nullopt-like
    /// \a ok false when it is switched off ("000") or malformed.
    static HotkeyCombo fromEntry(const QString& entry, bool* ok);
    /// "Ctrl+Alt+K", for telling the user which combination is meant.
    QString text() const;
    bool operator==(const HotkeyCombo&) const = default;
};

} // namespace tavrin
