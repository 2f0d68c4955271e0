#include "platform/linux/IoctlOpticalDrives.h"

#include <QFile>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrin {

bool IoctlOpticalDrives::moveDoor(const QString& device, bool open)
{
    if (device.isEmpty() || device.contains(QLatin1Char('/')))
        return false;
    const QByteArray path = QFile::encodeName(QStringLiteral("/dev/") + device);
    // Non-blocking so that an empty drive or an open tray does not make open() fail or wait.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int result = ::ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    ::close(fd);
    return result == 0;
}

} // namespace tavrin
