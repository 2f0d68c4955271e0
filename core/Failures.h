#pragma once

#include <QString>

namespace tavrin {

/// Descriptions shown when a stored or typed value cannot be applied to a control.
QString typeMismatchText(const QString& value);
QString invalidValueText(const QString& value);

} // namespace tavrin
