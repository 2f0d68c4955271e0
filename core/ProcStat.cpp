#include "core/ProcStat.h"

#include "core/ProcFile.h"

namespace tavrin {

namespace {

// Field 22 of stat, counted from the state.
constexpr int StartTimeField = 19;

/// Field \a index (0 is the state, field 3) of a stat text, counted after the command name.
QByteArrayView statField(QByteArrayView stat, int index)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    qsizetype at = close + 1;
    for (int field = 0; at < stat.size(); ++field) {
        while (at < stat.size() && (stat[at] == ' ' || stat[at] == '\n'))
            ++at;
        qsizetype end = at;
        while (end < stat.size() && stat[end] != ' ' && stat[end] != '\n')
            ++end;
        if (field == index)
            return stat.sliced(at, end - at);
        at = end;
    }
    return {};
}

} // namespace

std::optional<quint64> unsignedNumber(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + quint64(c - '0');
    }
    return value;
}

std::optional<quint64> statStartTime(QByteArrayView stat)
{
    // Field 3 (the state) is the first after the name: the start time is field 22.
    return unsignedNumber(statField(stat, StartTimeField));
}

std::optional<uint> statusRealUid(QByteArrayView status)
{
    for (QByteArrayView line : splitLines(status)) {
        if (!line.startsWith("Uid:"))
            continue;
        line = line.sliced(4).trimmed();
        qsizetype end = 0;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        const std::optional<quint64> uid = unsignedNumber(line.first(end));
        if (!uid || *uid > 0xFFFFFFFFu)
            return std::nullopt;
        return uint(*uid);
    }
    return std::nullopt;
}

} // namespace tavrin
