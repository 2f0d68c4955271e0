/*
 * Chooses the text printed for the help and version switches.
 */
#include "shell/Usage.h"

#include "core/StringTable.h"

namespace tavrin {

std::optional<QString> infoText(const QStringList& arguments, const QString& version)
{
    // Anything but a single argument, including none or a switch followed by more words, gives no
    // text.
    if (arguments.size() != 1)
        return std::nullopt;
    if (arguments.front() == QLatin1String("--help") || arguments.front() == QLatin1String("-h"))
        return LoadResText(Text::CommandUsage) + u'\n';
    if (arguments.front() == QLatin1String("--version"))
        return LoadResText(Text::VersionLine).arg(version) + u'\n';
    return std::nullopt;
}

} // namespace tavrin
