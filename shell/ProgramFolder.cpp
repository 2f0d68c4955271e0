/*
 * Picks the settings folder from the executable's path; resolveProgramFolder builds its check from
 * settingsFileName, so both agree on the file looked for beside the executable.
 */
#include "shell/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

QString settingsFileName(const QString& executablePath)
{
    return QFileInfo(executablePath).completeBaseName() + QStringLiteral(".ini");
}

QString resolveProgramFolder(const QString& executablePath)
{
    const QFileInfo exe(executablePath);
    const QString beside = exe.absolutePath();
    if (QFileInfo::exists(beside + u'/' + settingsFileName(executablePath)))
        return beside + u'/';
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require,
    // and the home folder's .config is used instead.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tavrin/");
}

} // namespace tavrin
