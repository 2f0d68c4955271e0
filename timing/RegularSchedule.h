#pragma once

#include "timing/ScheduleTick.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace tavrin {

class SettingsFile;

/// The weekly grid of the regular schedule: 94 boxes, "每天" and the seven weekdays, the
/// hours 00 to 23 and "每小时", the minutes 00 to 59 and "每分".
struct RegularGrid {
    static constexpr int Count = 94;
    static constexpr int EveryDay = 0;
    static constexpr int FirstHour = 8;
    static constexpr int EveryHour = 32;
    static constexpr int FirstMinute = 33;
    static constexpr int EveryMinute = 93;

    std::array<std::uint8_t, Count> boxes{};

    /// The stored key: one "1" or "0" per box; anything not exactly 94 long is an empty grid.
    static RegularGrid fromKey(const QString& key);
    QString toKey() const;
    static RegularGrid load(const SettingsFile& settings);
    void save(SettingsFile& settings) const;

    /// The command line's three fields: day digits, two-digit hour groups ("24" every hour)
    /// and two-digit minute groups ("60" every minute). Each named group is cleared first.
    /// Returns the texts of the fields or groups that named no box.
    QStringList applyCommandFields(const QStringList& fields);

    /// The string-table number of the question Start asks (106, 107, 108), or 0 when the
    /// grid names at least one day, hour and minute.
    int missingChoice() const;
    /// Whether the tasks fire at second 0 of \a now's minute.
    bool matchesMinute(const QDateTime& now) const;
    /// Whether a tick answering for \a tick fires: second 0 of a matching minute lies in it.
    bool fires(const ScheduleTick& tick) const { return tick.covers(0) && matchesMinute(tick.now); }
};

} // namespace tavrin
