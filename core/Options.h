#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace tavrin {

class SettingsFile;
class Ui;

/// Indexes of OptionFlags that the program acts on.
enum OptionFlag : int {
    OptPromptBeforeTasks = 0,
    OptPromptSound = 1,
    OptHourlyChime = 2,
    OptHalfHourChime = 3,
    OptPcSpeaker = 4,
    OptBackgroundMusic = 5,
    OptLoopMusic = 6,
    OptExitAfterTasks = 7,
    OptForceClose = 8,
    OptTrayIcon = 9,
    OptAnimatedTray = 10,
    OptStartWithSession = 11,
    OptAutoStartRun = 12,
    OptHideAtStart = 13,
    OptStartExitEffect = 14,
    OptAutoHideMain = 15,
    OptNoExitQuestion = 16,
    OptNoPromptForDirectTasks = 17,
    OptPromptOnTop = 18,
    OptHideWhenMinimised = 19,
    OptAutoLogon = 20,
    OptResolveShortcuts = 21,
    OptOpenPassword = 22,
};
constexpr int OptionFlagCount = 23;
/// Entries of Hotkeys: 0 shows or hides the main window, k runs task k - 1.
constexpr int HotkeyCount = 13;

/// Indexes of OptionChoices.
enum OptionChoice : int {
    ChoicePromptWait = 0,
    ChoiceAutoHideEdge = 1,
    ChoiceHotkeySelector = 2,
    ChoiceRepeatCount = 3,
};

/// The program-wide option stores of section "设置", filled at start-up.
struct Options {
    std::array<std::uint8_t, OptionFlagCount> OptionFlags{};
    std::array<QString, 3> SoundPaths;
    std::array<int, 4> OptionChoices{};
    std::array<int, 2> Opacity{};
    std::array<QString, HotkeyCount> Hotkeys;
    QString AutoLogonUser;
    /// Never filled from the settings file and never saved: the automatic log-on needs no password.
    QString AutoLogonPassword;
    std::uint8_t AutoLogonApplied = 0;

    static Options defaults();

    bool flag(OptionFlag index) const { return OptionFlags[index] != 0; }

    /// Reads section "设置". Values of the wrong length take their whole default; a field that
    /// does not convert or fit is reported through \a ui and keeps its default.
    void load(const SettingsFile& file, Ui& ui);
    /// Writes the flags, sound paths, choices, opacities and hotkeys into section "设置"
    /// (the automatic log-on's account is saved on its own).
    void save(SettingsFile& file) const;
};

} // namespace tavrin
