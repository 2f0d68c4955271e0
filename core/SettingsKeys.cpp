/*
 * Builds each settings key's section and key names from string-table ids and gives its stored
 * default and fixed length. It also lists every key of the table for code that must walk all of
 * them.
 */
#include "core/SettingsKeys.h"

#include "core/StringTable.h"

#include <array>

namespace tavrin {

QString SettingKey::sectionName() const
{
    return LoadResText(section);
}

QString SettingKey::keyName() const
{
    const QString text = LoadResText(key);
    // The text is cut to keyLength before the suffix is appended, so the suffix itself is never
    // cut.
    return (keyLength < 0 ? text : text.left(keyLength)) + QString::fromUtf8(suffix);
}

QString SettingKey::defaultValue() const
{
    // A string-table default takes precedence over fallback; with neither, the empty text tells
    // the owner to work the value out.
    if (fallbackText)
        return LoadResText(fallbackText);
    return fallback ? QString::fromLatin1(fallback) : QString();
}

qsizetype SettingKey::fixedLength() const
{
    // The fixed length is the length of the stored default: MainTasks' "000000000000" gives 12.
    // Number and Text keys give -1.
    return form == ValueForm::Flags || form == ValueForm::Packed ? qsizetype(qstrlen(fallback)) : -1;
}

std::span<const SettingKey* const> allSettingKeys()
{
    using namespace Setting;
    // Built once as a static constant array; callers see the keys in this order.
    static constexpr std::array keys = {
        &MainLeft,
        &MainTop,
        &MainCombos,
        &MainTasks,
        &OptionFlags,
        &PromptSound,
        &HourlyChime,
        &HalfHourChime,
        &OptionChoices,
        &Opacity,
        &Hotkeys,
        &AutoLogonUser,
        &AutoLogonPassword,
        &FloatLeft,
        &FloatTop,
        &FloatWidth,
        &FloatHeight,
        &FloatShown,
        &FloatOnTop,
        &FloatAutoHide,
        &FloatFlash,
        &FloatHidePosition,
        &FloatHideOnPointer,
        &FloatNoFrame,
        &FloatFrameColour,
        &FloatBackgroundColour,
        &FloatTextColour,
        &FloatPicture,
        &FloatStyle,
        &TimeServer,
        &TimeServerIndex,
        &GridBoxes,
        &ScheduleCode,
        &MemoryCondition,
        &CpuCondition,
        &NetworkCondition,
        &ProgramCondition,
        &ProgramToMonitor,
        &ReminderBoxes,
        &ReminderText,
        &ReminderSound,
        &ReminderAutoClose,
        &AboutCheckBox,
        &Notice,
    };
    // The span points into the static array, so it stays valid for the whole run.
    return keys;
}

} // namespace tavrin
