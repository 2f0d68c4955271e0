#pragma once

#include "probes/MethodProbes.h"

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

// The main window's status lines, as pure texts over readings and counters.

/// Thousands grouped by commas; 0 shows as nothing.
QString groupedThousands(qint64 value);

QString elapsedTimeLabel();
QString elapsedSecondsLabel();
QString remainingTimeLabel();
QString remainingSecondsLabel();

/// "已过时间：D天,H小时,M分,S秒" followed by \a suffix.
QString elapsedTimeLine(qint64 days, qint64 hours, qint64 minutes, qint64 seconds,
                        const QString& suffix = {});
/// "已过秒数：N秒" followed by \a suffix.
QString elapsedSecondsLine(qint64 total, const QString& suffix = {});
QString remainingTimeLine(qint64 days, qint64 hours, qint64 minutes, qint64 seconds);
QString remainingSecondsLine(qint64 total);
/// The remaining lines of a schedule, which has no end it could count down to.
std::array<QString, 2> remainingUnknownLines();

/// The idle method's live lines; nothing read shows the reading failure.
std::array<QString, 2> idleLines(std::optional<int> seconds);
/// The memory monitor's live lines: total and free physical and virtual memory.
std::array<QString, 4> memoryLines(const MemoryReading& m);
QString cpuLine(int load);
std::array<QString, 2> netLines(const NetReading& r);

/// What a running monitor adds to the first two lines.
std::array<QString, 2> memorySuffixes(const MemoryReading& m);
QString cpuSuffix(int load);
std::array<QString, 2> netSuffixes(const NetReading& r);

/// "系统已经运行时间：H:M:S" for an uptime of \a uptimeMs.
QString uptimeLine(qint64 uptimeMs);

} // namespace tavrin
