/*
 * Opens /dev/<device> and sends the kernel's eject or close-tray ioctl to move an optical drive's
 * tray; it logs any failure and returns true only when the ioctl returned 0.
 */
#include "platform/linux/IoctlOpticalDrives.h"

#include "core/Log.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrin {

bool IoctlOpticalDrives::moveDoor(const QString& device, bool open)
{
    // Only a bare device name such as "sr0" is accepted. An empty name, or one with a slash that
    // could reach outside /dev, fails before any file is opened.
    if (device.isEmpty() || device.contains(QLatin1Char('/')))
        return false;
    const QByteArray path = QFile::encodeName(QStringLiteral("/dev/") + device);
    // Non-blocking so that an empty drive or an open tray does not make open() fail or wait.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        qCWarning(lcProbes) << "Cannot open" << path << ":" << qt_error_string(error);
        return false;
    }
    const int result = ::ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    // errno is saved here because close() below may overwrite it, and the log must give the
    // ioctl's reason.
    const int error = errno;
    ::close(fd);
    if (result != 0)
        qCWarning(lcProbes) << (open ? "CDROMEJECT" : "CDROMCLOSETRAY") << "on" << path
                            << "failed:" << qt_error_string(error);
    return result == 0;
}

} // namespace tavrin
