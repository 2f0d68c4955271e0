#pragma once

#include <QString>

namespace tavrin {

/// What a "Hotkeys" entry stands for.
enum class HotkeyEntryForm {
    Off,         ///< modifiers "000": switched off
    Combination, ///< modifiers and a key of the key box
    Unknown,     ///< anything else: only a hand-edited settings file holds one
};

/// One key combination as the settings keep it: modifiers and a Windows virtual-key code.
struct HotkeyCombo {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    int vk = 0;

    /// Parses a "Hotkeys" entry ("CAS" digits then a three-digit code); \a ok false when it
    /// is switched off or of an unknown form.
    static HotkeyCombo fromEntry(const QString& entry, bool* ok);
    /// The form of a "Hotkeys" entry.
    static HotkeyEntryForm entryForm(const QString& entry);
    /// Whether the key box takes the key with virtual-key code \a vk: F1 to F16, A to Z, 0 to 9.
    static bool isBoxKey(int vk);
    /// The key as the key box shows it ("F5", "Q", "7"); empty for a key it never takes.
    static QString keyText(int vk);
    /// "Ctrl+Alt+K", for telling the user which combination is meant.
    QString text() const;
    bool operator==(const HotkeyCombo&) const = default;
};

} // namespace tavrin
