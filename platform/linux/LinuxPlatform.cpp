#include "platform/linux/LinuxPlatform.h"

#include <QFileInfo>
#include <QProcess>

#include <time.h>

namespace tavrin {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::uptimeMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool XdgLauncher::openFile(const QString& path, const QString& folder)
{
    // An absolute path never begins with "-", so the opener cannot take it for an option.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()}, folder);
}

} // namespace tavrin
