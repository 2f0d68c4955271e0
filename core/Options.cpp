#include "core/Options.h"

#include "core/Log.h"
#include "core/PackedValue.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"

namespace tavrin {

namespace {

const QString& settingsSection()
{
    static const QString name = LoadResText(297);
    return name;
}

} // namespace

const QString& Options::defaultFlags()
{
    static const QString value = QStringLiteral("00000000011000000000000");
    return value;
}

const QString& Options::defaultChoices()
{
    static const QString value = QStringLiteral("058000000000");
    return value;
}

const QString& Options::defaultOpacity()
{
    static const QString value = QStringLiteral("255255");
    return value;
}

const QString& Options::defaultHotkeys()
{
    static const QString value = [] {
        QString all;
        for (int k = 0; k < 13; ++k)
            all += QStringLiteral("000") + QString::number(65 + k).rightJustified(3, u'0');
        return all;
    }();
    return value;
}

Options Options::defaults()
{
    Options o;
    for (int i = 0; i < OptionFlagCount; ++i)
        o.OptionFlags[i] = defaultFlags()[i] == u'1' ? 1 : 0;
    o.OptionChoices = {58, 0, 0, 0};
    o.Opacity = {255, 255};
    const QStringList keys = splitFixedWidth(defaultHotkeys(), 6);
    for (int k = 0; k < 13; ++k)
        o.Hotkeys[k] = keys[k];
    return o;
}

void Options::load(const SettingsFile& file, Ui& ui)
{
    const QString& section = settingsSection();
    const QString combo = LoadResText(125);
    const QString text = LoadResText(126);

    *this = defaults();
    AutoLogonUser = file.ReadSettingText(section, LoadResText(744), QString());
    AutoLogonPassword = file.ReadSettingText(section, LoadResText(745), QString());

    const QStringList flags =
        splitFixedWidth(readFixedLength(file, section, LoadResText(124), defaultFlags()), 1);
    for (int i = 0; i < OptionFlagCount; ++i) {
        QString failure;
        if (const auto v = fieldPosition(flags[i], 256, &failure))
            OptionFlags[i] = static_cast<std::uint8_t>(*v);
        else {
            qCWarning(lcSettings) << "Option flag" << i
                                  << "is out of range or not a number; the default stays";
            ui.information(failure);
        }
    }
    AutoLogonApplied = OptionFlags[OptAutoLogon];

    for (int i = 0; i < 3; ++i)
        SoundPaths[i] = file.ReadSettingText(section, text + QString::number(i), QString());

    static constexpr std::array<int, 4> choiceCounts = {158, 4, 13, 100};
    const QStringList choices = splitFixedWidth(readFixedLength(file, section, combo, defaultChoices()), 3);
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
        splitFixedWidth(readFixedLength(file, section, LoadResText(127), defaultOpacity()), 3);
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
        splitFixedWidth(readFixedLength(file, section, LoadResText(988), defaultHotkeys()), 6);
    for (int k = 0; k < 13; ++k)
        Hotkeys[k] = hotkeys[k];
}

} // namespace tavrin
