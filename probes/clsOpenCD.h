#pragma once

#include "platform/OpticalDrives.h"

#include <QString>
#include <QStringList>

namespace tavrin {

/// The machine's optical drives, named by their device ("sr0"), and their doors.
class clsOpenCD final {
public:
    /// Lists drives below \a root ("/" on a real machine); doors move through \a doors.
    explicit clsOpenCD(OpticalDrives& doors, QString root = QStringLiteral("/"));

    /// Puts the optical drives into \a drives, in device-name order (sr0, sr1, ..., sr10), and
    /// returns how many there are. With none found, \a drives is left as it was given.
    int GetCDROM(QStringList& drives) const;

    /// Opens (\a open true) or closes the door of \a drive, a name from GetCDROM() with or
    /// without "/dev/"; true when the drive carried the command out.
    bool OpenCDROM(const QString& drive, bool open);

private:
    OpticalDrives& m_doors;
    QString m_root;
};

} // namespace tavrin
