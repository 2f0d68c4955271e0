#include "probes/clsOpenCD.h"

#include "core/ProcFile.h"

#include <algorithm>

namespace tavrin {

clsOpenCD::clsOpenCD(OpticalDrives& doors, QString root) : m_doors(doors), m_root(std::move(root)) {}

int clsOpenCD::GetCDROM(QStringList& drives) const
{
    const auto info = readWholeFile(underRoot(m_root, QStringLiteral("proc/sys/dev/cdrom/info")));
    if (!info)
        return 0;
    QStringList found;
    for (const QByteArray& line : info->split('\n')) {
        if (line.startsWith("drive name:")) {
            for (const QByteArray& name : line.mid(11).simplified().split(' ')) {
                if (!name.isEmpty())
                    found.append(QString::fromLatin1(name));
            }
            break;
        }
    }
    if (found.isEmpty())
        return 0;
    // The kernel lists the newest drive first; the menus want sr0 before sr1 and sr2 before sr10.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    drives = found;
    return int(found.size());
}

bool clsOpenCD::OpenCDROM(const QString& drive, bool open)
{
    QString device = drive.trimmed();
    if (device.startsWith(QLatin1String("/dev/")))
        device.remove(0, 5);
    // Only a bare device name: the door command must not reach an arbitrary path.
    if (device.isEmpty() || device.contains(QLatin1Char('/')) || device.startsWith(QLatin1Char('.')))
        return false;
    return m_doors.moveDoor(device, open);
}

} // namespace tavrin
