#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

class SettingsFile;
struct SettingKey;

/// Reads a fixed-length value: the stored text when its length is the default's length, else
/// the whole default. A value is never repaired in part.
QString readFixedLength(const SettingsFile& file, const SettingKey& key);

/// Cuts \a packed into fields of \a width characters from the left.
QStringList splitFixedWidth(const QString& packed, int width);

/// A field as a list position in 0..count-1, or nothing when it is not a number or out of range;
/// \a failure then holds the description to show.
std::optional<int> fieldPosition(const QString& field, int count, QString* failure);

} // namespace tavrin
