/*
 * Reads, checks and names hotkey entries: fromEntry fills a combination only when entryForm judges
 * it one, and keyText and text turn key codes into display text.
 */
#include "core/HotkeyCombo.h"

#include "core/StringTable.h"

#include <QStringList>

namespace tavrin {

HotkeyEntryForm HotkeyCombo::entryForm(const QString& entry)
{
    if (entry.size() != 6)
        return HotkeyEntryForm::Unknown;
    for (int i = 0; i < 3; ++i) {
        if (entry[i] != u'0' && entry[i] != u'1')
            return HotkeyEntryForm::Unknown;
    }
    for (int i = 3; i < 6; ++i) {
        if (entry[i] < u'0' || entry[i] > u'9')
            return HotkeyEntryForm::Unknown;
    }
    // Modifiers 000 mean off whatever the code, so "000999" is Off though 999 is no box key.
    if (entry.startsWith(QStringLiteral("000")))
        return HotkeyEntryForm::Off;
    // Only the key box writes a key: any other code was typed into the file.
    return isBoxKey(entry.mid(3).toInt()) ? HotkeyEntryForm::Combination : HotkeyEntryForm::Unknown;
}

HotkeyCombo HotkeyCombo::fromEntry(const QString& entry, bool* ok)
{
    // Any other form leaves every field at its default, code 0.
    HotkeyCombo combo;
    const bool good = entryForm(entry) == HotkeyEntryForm::Combination;
    if (good) {
        combo.ctrl = entry[0] == u'1';
        combo.alt = entry[1] == u'1';
        combo.shift = entry[2] == u'1';
        // For example "110075" gives Ctrl and Alt without Shift, and code 75, the letter K.
        combo.vk = entry.mid(3).toInt();
    }
    if (ok)
        *ok = good;
    return combo;
}

bool HotkeyCombo::isBoxKey(int vk)
{
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= 112 && vk <= 127);
}

QString HotkeyCombo::keyText(int vk)
{
    if (!isBoxKey(vk))
        return {};
    // Codes 112 to 127 become F1 to F16 by subtracting 111.
    if (vk >= 112)
        return QStringLiteral("F%1").arg(vk - 111);
    return QString(QChar(vk));
}

QString HotkeyCombo::text() const
{
    QStringList parts;
    if (ctrl)
        parts << QStringLiteral("Ctrl");
    if (alt)
        parts << QStringLiteral("Alt");
    if (shift)
        parts << QStringLiteral("Shift");
    QString key;
    // Wider than the key box: 128 to 135 show as F17 to F24, 96 to 105 as Num 0 to Num 9.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = QChar(vk);
    else if (vk >= 112 && vk <= 135)
        key = QStringLiteral("F%1").arg(vk - 111);
    else if (vk >= 96 && vk <= 105)
        key = QStringLiteral("Num %1").arg(vk - 96);
    else
        key = LoadResText(Text::KeyCode).arg(vk);
    parts << key;
    return parts.join(u'+');
}

} // namespace tavrin
