/*
 * Fills the program-wide options from their defaults and the settings file, and writes them back.
 * defaults() cuts each key's default value into fields of the key's width. load() starts from
 * those defaults. It reads each packed value through readFixedLength, splits it the same way and
 * checks each field with fieldPosition, so a bad field keeps its default and is reported through
 * the Ui. save() packs the same fields again: flags as '1' or '0', choices and opacities with
 * PadNumber at the key's width, hotkeys joined as they are. The sound paths and the log-on user
 * are plain single values.
 */
#include "core/Options.h"

#include "core/Log.h"
#include "core/PackedValue.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"

namespace tavrin {

namespace {

// Sound path i is read from and written to SoundKeys[i], so the order here fixes which stored key
// fills which SoundPaths entry.
constexpr std::array<const SettingKey*, 3> SoundKeys = {&Setting::PromptSound, &Setting::HourlyChime,
                                                        &Setting::HalfHourChime};

} // namespace

Options Options::defaults()
{
    const auto fields = [](const SettingKey& key) { return splitFixedWidth(key.defaultValue(), key.width); };
    Options o;
    const QStringList flags = fields(Setting::OptionFlags);
    for (int i = 0; i < OptionFlagCount; ++i)
        o.OptionFlags[i] = flags[i] == u'1' ? 1 : 0;
    const QStringList choices = fields(Setting::OptionChoices);
    for (size_t i = 0; i < o.OptionChoices.size(); ++i)
        o.OptionChoices[i] = choices[qsizetype(i)].toInt();
    const QStringList opacity = fields(Setting::Opacity);
    for (size_t i = 0; i < o.Opacity.size(); ++i)
        o.Opacity[i] = opacity[qsizetype(i)].toInt();
    const QStringList keys = fields(Setting::Hotkeys);
    for (size_t k = 0; k < o.Hotkeys.size(); ++k)
        o.Hotkeys[k] = keys[qsizetype(k)];
    return o;
}

void Options::load(const SettingsFile& file, Ui& ui)
{
    *this = defaults();
    AutoLogonUser = file.read(Setting::AutoLogonUser);
    // A log-on password an older version left in the file is not taken in: the automatic
    // log-on needs none, and the next save removes it.

    const QStringList flags =
        splitFixedWidth(readFixedLength(file, Setting::OptionFlags), Setting::OptionFlags.width);
    for (int i = 0; i < OptionFlagCount; ++i) {
        QString failure;
        // A limit of 256 accepts 0 to 255, so the cast to uint8_t below cannot wrap; flag() treats
        // any nonzero value as set.
        if (const auto v = fieldPosition(flags[i], 256, &failure))
            OptionFlags[i] = static_cast<std::uint8_t>(*v);
        else {
            qCWarning(lcSettings) << "Option flag" << i
                                  << "is out of range or not a number; the default stays";
            // Each bad field is reported on its own, so a value with three bad fields shows three
            // messages.
            ui.information(failure);
        }
    }
    // Copies the log-on flag as it stands after loading, whether it came from the file or was kept
    // from the defaults.
    AutoLogonApplied = OptionFlags[OptAutoLogon];

    for (int i = 0; i < 3; ++i)
        SoundPaths[i] = file.read(*SoundKeys[i]);

    // Choice i must lie in 0 to choiceCounts[i] - 1; for example choice 1 accepts 0 to 3, and a
    // stored 4 is reported while the default stays.
    static constexpr std::array<int, 4> choiceCounts = {158, 4, 13, 100};
    const QStringList choices =
        splitFixedWidth(readFixedLength(file, Setting::OptionChoices), Setting::OptionChoices.width);
    for (int i = 0; i < 4; ++i) {
        QString failure;
        if (const auto v = fieldPosition(choices[i], choiceCounts[i], &failure))
            OptionChoices[i] = *v;
        else {
            qCWarning(lcSettings) << "Option choice" << i
                                  << "is out of range or not a number; the default stays";
            ui.information(failure);
        }
    }

    const QStringList opacity =
        splitFixedWidth(readFixedLength(file, Setting::Opacity), Setting::Opacity.width);
    for (int i = 0; i < 2; ++i) {
        QString failure;
        if (const auto v = fieldPosition(opacity[i], 256, &failure))
            Opacity[i] = *v;
        else {
            qCWarning(lcSettings) << "Opacity field" << i
                                  << "is out of range or not a number; the default stays";
            ui.information(failure);
        }
    }

    const QStringList hotkeys =
        splitFixedWidth(readFixedLength(file, Setting::Hotkeys), Setting::Hotkeys.width);
    // Hotkey entries are taken as stored, without any check.
    for (int k = 0; k < HotkeyCount; ++k)
        Hotkeys[k] = hotkeys[k];
}

void Options::save(SettingsFile& file) const
{
    // Each flag becomes one character, '1' for any nonzero value, so a stored 7 that load accepted
    // is saved back as '1'.
    QString flags;
    for (std::uint8_t flag : OptionFlags)
        flags += flag ? u'1' : u'0';
    file.write(Setting::OptionFlags, flags);
    for (int i = 0; i < 3; ++i)
        file.write(*SoundKeys[i], SoundPaths[i]);
    QString choices;
    for (int choice : OptionChoices)
        choices += PadNumber(choice, Setting::OptionChoices.width);
    file.write(Setting::OptionChoices, choices);
    QString opacity;
    for (int value : Opacity)
        opacity += PadNumber(value, Setting::Opacity.width);
    file.write(Setting::Opacity, opacity);
    QString hotkeys;
    for (const QString& entry : Hotkeys)
        hotkeys += entry;
    file.write(Setting::Hotkeys, hotkeys);
}

} // namespace tavrin
