#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

/// The text to print for a command line that is exactly "--help" or "-h" (the usage, in Chinese) or
/// "--version" (the program and its version); nothing for every other command line, which
/// stays Tavrin's own command.
std::optional<QString> infoText(const QStringList& arguments, const QString& version);

} // namespace tavrin
