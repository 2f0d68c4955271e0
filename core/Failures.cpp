#include "core/Failures.h"

#include "core/StringTable.h"

namespace tavrin {

QString typeMismatchText(const QString& value)
{
    return LoadResText(1882).arg(value);
}

QString invalidValueText(const QString& value)
{
    return LoadResText(1883).arg(value);
}

} // namespace tavrin
