#pragma once

#include "core/TextIds.h"

#include <QString>

#include <span>

namespace tavrin {

/// How a settings value is written.
enum class ValueForm {
    Flags,  ///< one "0" or "1" per box in index order; a fixed length
    Packed, ///< list positions, each zero-padded to a fixed width; a fixed length
    Number, ///< a decimal number
    Text,   ///< free text
};

/// One key of the settings file. Its section and key are texts of the string table; a key may
/// add a suffix to its text ("文本框" + "0") or keep only the text's first characters (the
/// menu item "边框颜色..." gives "边框颜色").
struct SettingKey {
    int section = 0;
    int key = 0;
    const char* suffix = "";
    /// Characters of the key's text kept; -1 keeps them all.
    int keyLength = -1;
    ValueForm form = ValueForm::Text;
    /// The width of each field of a packed value (1 for flags).
    int width = 0;
    /// The default as stored; nullptr when its owner works it out (a centred place, today's
    /// date, a colour of the window).
    const char* fallback = nullptr;
    /// A default that is a text of the string table instead (the default time server).
    int fallbackText = 0;

    QString sectionName() const;
    QString keyName() const;
    /// The default, or an empty text when its owner works it out.
    QString defaultValue() const;
    /// A fixed-length value's length: a stored value of any other length is not used.
    qsizetype fixedLength() const;
};

/// Every key the program keeps, by the window or store that owns it.
namespace Setting {

using T = ValueForm;

// "主窗口": written when the program ends, read at its start.
inline constexpr SettingKey MainLeft{Text::SectionMainWindow, Text::KeyLeft, "", -1, T::Number};
inline constexpr SettingKey MainTop{Text::SectionMainWindow, Text::KeyTop, "", -1, T::Number};
inline constexpr SettingKey MainCombos{Text::SectionMainWindow, Text::KeyComboBoxes, "", -1, T::Packed, 2,
                                       "0000005900005900000000"};
inline constexpr SettingKey MainTasks{Text::SectionMainWindow, Text::KeyCheckBoxes, "", -1, T::Flags, 1,
                                      "000000000000"};

// "设置": the settings window's 确定 and 应用.
inline constexpr SettingKey OptionFlags{Text::SectionSettings,    Text::KeyCheckBoxes, "", -1, T::Flags, 1,
                                        "00000000011000000000000"};
inline constexpr SettingKey PromptSound{Text::SectionSettings, Text::KeyTextBox, "0", -1, T::Text, 0, ""};
inline constexpr SettingKey HourlyChime{Text::SectionSettings, Text::KeyTextBox, "1", -1, T::Text, 0, ""};
inline constexpr SettingKey HalfHourChime{Text::SectionSettings, Text::KeyTextBox, "2", -1, T::Text, 0, ""};
inline constexpr SettingKey OptionChoices{Text::SectionSettings, Text::KeyComboBoxes, "", -1, T::Packed, 3,
                                          "058000000000"};
inline constexpr SettingKey Opacity{
    Text::SectionSettings, Text::KeyScrollBars, "", -1, T::Packed, 3, "255255"};
inline constexpr SettingKey Hotkeys{Text::SectionSettings,
                                    Text::KeyHotkeys,
                                    "",
                                    -1,
                                    T::Packed,
                                    6,
                                    "000065000066000067000068000069000070000071000072000073000074000075000076"
                                    "000077"};
inline constexpr SettingKey AutoLogonUser{
    Text::SectionSettings, Text::KeyAutoLogonUser, "", -1, T::Text, 0, ""};
inline constexpr SettingKey AutoLogonPassword{
    Text::SectionSettings, Text::KeyAutoLogonPassword, "", -1, T::Text, 0, ""};

// "悬浮窗": the floating window, read when it loads and written when it unloads; the menu
// items' checked states under their captions.
inline constexpr SettingKey FloatLeft{Text::SectionFloatingWindow, Text::KeyLeft, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatTop{Text::SectionFloatingWindow, Text::KeyTop, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatWidth{
    Text::SectionFloatingWindow, Text::KeyWidth, "", -1, T::Number, 0, "600"};
inline constexpr SettingKey FloatHeight{
    Text::SectionFloatingWindow, Text::KeyHeight, "", -1, T::Number, 0, "600"};
inline constexpr SettingKey FloatShown{
    Text::SectionFloatingWindow, Text::MenuShowFloatingWindow, "", -1, T::Number, 0, "1"};
inline constexpr SettingKey FloatOnTop{
    Text::SectionFloatingWindow, Text::MenuOnTop, "", -1, T::Number, 0, "1"};
inline constexpr SettingKey FloatAutoHide{
    Text::SectionFloatingWindow, Text::MenuAutoHide, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatFlash{
    Text::SectionFloatingWindow, Text::MenuFlashWhenHidden, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatHidePosition{
    Text::SectionFloatingWindow, Text::MenuHidePosition, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatHideOnPointer{
    Text::SectionFloatingWindow, Text::MenuHideOnPointer, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatNoFrame{
    Text::SectionFloatingWindow, Text::MenuNoFrame, "", -1, T::Number, 0, "0"};
inline constexpr SettingKey FloatFrameColour{Text::SectionFloatingWindow, Text::MenuFrameColour, "", 4,
                                             T::Number};
inline constexpr SettingKey FloatBackgroundColour{Text::SectionFloatingWindow, Text::MenuBackgroundColour, "",
                                                  4, T::Number};
inline constexpr SettingKey FloatTextColour{
    Text::SectionFloatingWindow, Text::MenuTextColour, "", 4, T::Number, 0, "0"};
inline constexpr SettingKey FloatPicture{
    Text::SectionFloatingWindow, Text::KeyBackgroundPicture, "", -1, T::Text, 0, ""};
inline constexpr SettingKey FloatStyle{
    Text::SectionFloatingWindow, Text::KeyStyle, "", -1, T::Number, 0, "0"};

// "时间同步": the time sync window's 确定 and 应用.
inline constexpr SettingKey TimeServer{
    Text::TaskTimeSync, Text::KeyServerAddress, "", -1, T::Text, 0, nullptr, Text::DefaultTimeServer};
inline constexpr SettingKey TimeServerIndex{
    Text::TaskTimeSync, Text::KeyServerIndex, "", -1, T::Number, 0, "0"};

// The condition windows, each under its method's name.
inline constexpr SettingKey GridBoxes{Text::MethodRegularSchedule,
                                      Text::KeyCheckBoxes,
                                      "",
                                      -1,
                                      T::Flags,
                                      1,
                                      "0000000000000000000000000000000000000000000000"
                                      "000000000000000000000000000000000000000000000000"};
inline constexpr SettingKey ScheduleCode{Text::MethodAdvancedSchedule, Text::KeyComboBoxes, "", -1, T::Text};
inline constexpr SettingKey MemoryCondition{Text::MethodMemory, Text::KeyComboBoxes, "", -1, T::Packed, 2,
                                            "00005900"};
inline constexpr SettingKey CpuCondition{Text::MethodCpu,  Text::KeyComboBoxes, "", -1, T::Packed, 3,
                                         "000000059000000"};
inline constexpr SettingKey NetworkCondition{Text::MethodNetwork, Text::KeyComboBoxes, "", -1, T::Packed, 2,
                                             "0000590000"};
inline constexpr SettingKey ProgramCondition{Text::MethodProgram, Text::KeyComboBoxes, "", -1, T::Packed, 2,
                                             "00005900"};
inline constexpr SettingKey ProgramToMonitor{Text::MethodProgram, Text::KeyTextBox, "", -1, T::Text, 0, ""};

// "文字提示": the reminder's own settings window.
inline constexpr SettingKey ReminderBoxes{
    Text::TaskTextReminder, Text::KeyCheckBoxes, "", -1, T::Flags, 1, "100"};
inline constexpr SettingKey ReminderText{Text::TaskTextReminder, Text::KeyTextBox, "1", -1, T::Text, 0, ""};
inline constexpr SettingKey ReminderSound{Text::TaskTextReminder, Text::KeyTextBox, "2", -1, T::Text, 0, ""};
inline constexpr SettingKey ReminderAutoClose{
    Text::TaskTextReminder, Text::KeyComboBoxes, "", -1, T::Number, 0, "0"};

// "关于": the about window's checkbox, written at each click.
inline constexpr SettingKey AboutCheckBox{Text::AboutCaption, Text::KeyCheckBoxes, "", -1, T::Number, 0, "0"};

// "注意": written at start and end, read by nobody.
inline constexpr SettingKey Notice{Text::SectionNotice, Text::SectionNotice, "", -1, T::Text};

} // namespace Setting

/// Every key of the table.
std::span<const SettingKey* const> allSettingKeys();

} // namespace tavrin
