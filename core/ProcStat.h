#pragma once

#include <QByteArrayView>

#include <optional>

namespace tavrin {

/// A decimal number of at most 19 digits and nothing else; nothing otherwise.
std::optional<quint64> unsignedNumber(QByteArrayView text);

/// Field 22 of a /proc/PID/stat text: the process's start time in clock ticks after boot.
/// The command name in field 2 may hold spaces and parentheses, so fields are counted from
/// the last ')'.
std::optional<quint64> statStartTime(QByteArrayView stat);

/// The real user id on the "Uid:" line of a /proc/PID/status text.
std::optional<uint> statusRealUid(QByteArrayView status);

} // namespace tavrin
