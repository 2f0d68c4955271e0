#pragma once

#include <QString>

namespace tavrin {

/// The doors of the machine's optical drives.
class OpticalDrives {
public:
    virtual ~OpticalDrives() = default;

    /// Opens (\a open true) or closes the door of the drive whose device node is /dev/\a device
    /// (for example "sr0"). False when the drive cannot be reached or refuses, e.g. a mounted
    /// disc or a drive without a motorised tray.
    virtual bool moveDoor(const QString& device, bool open) = 0;
};

} // namespace tavrin
