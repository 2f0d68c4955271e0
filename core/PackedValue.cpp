/*
 * Helpers for settings stored as fixed-width packed strings. They choose between the stored text
 * and the default by length, cut a value into equal fields and check one field as a list position.
 */
#include "core/PackedValue.h"

#include "core/Failures.h"
#include "core/SettingsFile.h"

namespace tavrin {

QString readFixedLength(const SettingsFile& file, const SettingKey& key)
{
    const QString defaultValue = key.defaultValue();
    const QString stored = file.read(key, defaultValue);
    return stored.size() == defaultValue.size() ? stored : defaultValue;
}

QStringList splitFixedWidth(const QString& packed, int width)
{
    QStringList fields;
    // A trailing part shorter than width is dropped; with width 2, "0102030" gives "01", "02" and
    // "03".
    for (qsizetype i = 0; i + width <= packed.size(); i += width)
        fields << packed.mid(i, width);
    return fields;
}

std::optional<int> fieldPosition(const QString& field, int count, QString* failure)
{
    bool ok = false;
    // Trimming lets a padded field such as " 7" convert; "-1" converts but then fails the range
    // check.
    const int value = field.trimmed().toInt(&ok);
    if (!ok) {
        if (failure)
            *failure = typeMismatchText(field);
        return std::nullopt;
    }
    if (value < 0 || value >= count) {
        if (failure)
            *failure = invalidValueText(field);
        return std::nullopt;
    }
    return value;
}

} // namespace tavrin
