#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin {

/// Replaces \a names and \a ids by the running processes, in ascending identifier order, read
/// from the process table below \a root ("/" on a real machine). A name is the executable's
/// file name, falling back to argv[0]'s file name and then to the kernel's short name, so
/// that a long name is not cut at 15 characters where the whole one can be had. When the
/// process table cannot be read the result is one entry with an empty name and identifier 0.
void GetProcessList(QStringList& names, QList<qint32>& ids, const QString& root = QStringLiteral("/"));

} // namespace tavrin
