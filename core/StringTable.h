#pragma once

#include "core/TextIds.h"

#include <QString>

namespace tavrin {

/// The string-table text with that id (a Text:: constant); an id the table lacks gives an
/// empty text.
/// The table is constant data compiled into the program.
QString LoadResText(int id);

/// n characters "0" ("" for 0 or less).
QString ZeroDigits(int n);

/// The value in decimal, zero-padded on the left to at least \a width digits;
/// a negative value gives "-" followed by the padded digits.
QString PadNumber(qint64 value, int width);

} // namespace tavrin
