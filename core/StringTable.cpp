#include "core/StringTable.h"

#include <algorithm>
#include <iterator>

namespace tavrin {

namespace {

struct Entry {
    int id;
    int length; // UTF-16 units
    const char16_t* text;
};

// Compiled in from the table, so that no text is parsed or copied at start-up.
constexpr Entry Table[] = {
#include "core/TextTable.inc"
};

} // namespace

QString LoadResText(int id)
{
    const auto* end = std::end(Table);
    const auto* entry = std::lower_bound(std::begin(Table), end, id,
                                         [](const Entry& e, int wanted) { return e.id < wanted; });
    if (entry == end || entry->id != id)
        return QString();
    return QString::fromRawData(reinterpret_cast<const QChar*>(entry->text), entry->length);
}

QString ZeroDigits(int n)
{
    return n > 0 ? QString(n, u'0') : QString();
}

QString PadNumber(qint64 value, int width)
{
    // The magnitude as unsigned: negating the smallest 64-bit value would overflow.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(magnitude);
    const QString padded = ZeroDigits(width - int(digits.size())) + digits;
    return value < 0 ? u'-' + padded : padded;
}

} // namespace tavrin
