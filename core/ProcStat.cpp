#include "core/ProcStat.h"

namespace tavrin {

namespace {

// Field 22 of stat, counted from the state (field 3).
constexpr int StartTimeField = 19;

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

} // namespace

std::optional<quint64> procStatStartTime(QByteArrayView stat)
{
    return unsignedNumber(statField(stat, StartTimeField));
}

} // namespace tavrin
