#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

/// The name filters of a file dialog from a filter text of the form
/// "description|pattern;pattern|description|pattern...", in the same order, each as
/// "description (pattern pattern)". Patterns ignore case, as the texts were written for a
/// file system that does, and "*.*" means every file, with or without a dot.
QStringList parseFilterText(const QString& filter);

} // namespace tavrin
