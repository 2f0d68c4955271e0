/*
 * Builds the main window's status-line texts, each made by joining a label loaded from the string
 * table with figures taken from counters or probe readings. The functions keep no state. The
 * elapsed and remaining lines share one days-hours-minutes-seconds formatter and one seconds
 * formatter. The monitor suffixes reuse the same grouping and the same CPU and network lines as
 * the live readings.
 */
#include "timing/StatusTexts.h"

#include "core/StringTable.h"

#include <QStringList>

namespace tavrin {

namespace {

QString dhms(qint64 days, qint64 hours, qint64 minutes, qint64 seconds)
{
    return LoadResText(Text::DaysHoursMinutesSeconds).arg(days).arg(hours).arg(minutes).arg(seconds);
}

QString secondsText(qint64 total)
{
    return LoadResText(Text::SecondsOnly).arg(total);
}

} // namespace

QString groupedThousands(qint64 value)
{
    // Zero gives an empty string, not "0". A reading of 0 KB therefore shows only the label and "
    // KB(0 MB)".
    if (value == 0)
        return {};
    // Grouping works on the digits of the absolute value so the minus sign is never counted as a
    // digit. The sign is added back at the end.
    QString digits = QString::number(value < 0 ? -value : value);
    // Commas are inserted from the right. For 1234567 the size is 7: i=4 gives "1234,567", then
    // i=1 gives "1,234,567". The loop stops before position 0, so there is never a leading comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

QString elapsedTimeLabel()
{
    return LoadResText(Text::ElapsedTimeLabel);
}

QString elapsedSecondsLabel()
{
    return LoadResText(Text::ElapsedSecondsLabel);
}

QString remainingTimeLabel()
{
    return LoadResText(Text::RemainingTimeLabel);
}

QString remainingSecondsLabel()
{
    return LoadResText(Text::RemainingSecondsLabel);
}

QString elapsedTimeLine(qint64 days, qint64 hours, qint64 minutes, qint64 seconds, const QString& suffix)
{
    return elapsedTimeLabel() + dhms(days, hours, minutes, seconds) + suffix;
}

QString elapsedSecondsLine(qint64 total, const QString& suffix)
{
    return elapsedSecondsLabel() + secondsText(total) + suffix;
}

QString remainingTimeLine(qint64 days, qint64 hours, qint64 minutes, qint64 seconds)
{
    return remainingTimeLabel() + dhms(days, hours, minutes, seconds);
}

QString remainingSecondsLine(qint64 total)
{
    return remainingSecondsLabel() + secondsText(total);
}

std::array<QString, 2> remainingUnknownLines()
{
    return {remainingTimeLabel() + LoadResText(Text::Unknown),
            remainingSecondsLabel() + LoadResText(Text::Unknown)};
}

std::array<QString, 2> idleLines(std::optional<int> seconds)
{
    if (!seconds)
        return {LoadResText(Text::IdleTimeLabel) + LoadResText(Text::CannotRead),
                LoadResText(Text::IdleSecondsLabel) + LoadResText(Text::CannotRead)};
    const int n = *seconds;
    // r is the seconds within the current day. For n=90061: days = 1, r = 3661, giving 1 hour, 1
    // minute and 1 second.
    const int r = n % 86400;
    return {LoadResText(Text::IdleTimeLabel) + dhms(n / 86400, r / 3600, r % 3600 / 60, r % 60),
            LoadResText(Text::IdleSecondsLabel) + secondsText(n)};
}

std::array<QString, 4> memoryLines(const MemoryReading& m)
{
    const std::array<qint64, 4> values = {m.totalPhys, m.availPhys, m.totalVirtual, m.availVirtual};
    // All four labels come from one table entry split on '|'. value(i) gives an empty label when
    // there are fewer pieces, instead of indexing out of range.
    const QStringList labels = LoadResText(Text::MemoryLines).split(u'|');
    std::array<QString, 4> lines;
    for (int i = 0; i < 4; ++i) {
        lines[i] = labels.value(i) + groupedThousands(values[i]) +
                   QStringLiteral(" KB(%1 MB)").arg(values[i] / 1024);
        // Only the second line, available physical memory, gets the free percentage, which is 100
        // minus the load.
        if (i == 1)
            lines[i] += QStringLiteral("(%1%)").arg(100 - m.load);
    }
    return lines;
}

QString cpuLine(int load)
{
    return LoadResText(Text::CpuUsageLine).arg(load);
}

std::array<QString, 2> netLines(const NetReading& r)
{
    return {LoadResText(Text::DownloadLine).arg(r.download), LoadResText(Text::UploadLine).arg(r.upload)};
}

std::array<QString, 2> memorySuffixes(const MemoryReading& m)
{
    return {QStringLiteral("(%1 KB)").arg(groupedThousands(m.availPhys)),
            QStringLiteral("(%1 MB)(%2%)").arg(groupedThousands(m.availPhys / 1024)).arg(100 - m.load)};
}

QString cpuSuffix(int load)
{
    return u'(' + cpuLine(load) + u')';
}

std::array<QString, 2> netSuffixes(const NetReading& r)
{
    const std::array<QString, 2> lines = netLines(r);
    return {u'(' + lines[0] + u')', u'(' + lines[1] + u')'};
}

QString uptimeLine(qint64 uptimeMs)
{
    const qint64 total = uptimeMs / 1000;
    // Hours are not wrapped into days. For 90061000 ms, total is 90061, which gives 25 hours, 1
    // minute and 1 second.
    return LoadResText(Text::UptimeLine).arg(total / 3600).arg(total / 60 % 60).arg(total % 60);
}

} // namespace tavrin
