/*
 * Both descriptions come from the string table, with the given value filled into its placeholder.
 */
#include "core/Failures.h"

#include "core/StringTable.h"

namespace tavrin {

QString typeMismatchText(const QString& value)
{
    return LoadResText(Text::TypeMismatch).arg(value);
}

QString invalidValueText(const QString& value)
{
    return LoadResText(Text::InvalidPropertyValue).arg(value);
}

} // namespace tavrin
