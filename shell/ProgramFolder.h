#pragma once

#include <QString>

namespace tavrin {

/// Where the settings file, the lists and the help page live: the executable's folder when
/// a settings file named after the executable already lies beside it (portable use), else
/// $XDG_CONFIG_HOME/tavrin/ (~/.config/tavrin/). Always ends in "/".
QString resolveProgramFolder(const QString& executablePath);

/// The settings file's name: the executable's base name + ".ini".
QString settingsFileName(const QString& executablePath);

} // namespace tavrin
