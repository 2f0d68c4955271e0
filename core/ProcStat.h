#pragma once

#include <QByteArrayView>

#include <optional>

namespace tavrin {

/// The start time in a /proc/PID/stat text (field 22), in clock ticks after boot; nothing
/// when the text is cut short or the field is not a number. The command name in field 2 may
/// hold spaces and parentheses, so fields are counted from the last ')'.
std::optional<quint64> procStatStartTime(QByteArrayView stat);

} // namespace tavrin
