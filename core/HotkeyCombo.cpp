#include "core/HotkeyCombo.h"

#include "core/StringTable.h"

#include <QStringList>

namespace tavrin {

HotkeyCombo HotkeyCombo::fromEntry(const QString& entry, bool* ok)
{
    HotkeyCombo combo;
    bool good = entry.size() == 6;
    for (int i = 0; good && i < 3; ++i)
        good = entry[i] == u'0' || entry[i] == u'1';
    int vk = 0;
    if (good)
        vk = entry.mid(3).toInt(&good);
    if (good) {
        combo.ctrl = entry[0] == u'1';
        combo.alt = entry[1] == u'1';
        combo.shift = entry[2] == u'1';
        combo.vk = vk;
        // Without a modifier the entry is switched off: a bare letter would eat typing.
        good = (combo.ctrl || combo.alt || combo.shift) && vk > 0;
    }
    if (ok)
        *ok = good;
    return combo;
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
