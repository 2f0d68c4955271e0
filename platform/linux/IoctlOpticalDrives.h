#pragma once

#include "platform/OpticalDrives.h"

namespace tavrin {

/// Drive doors through the kernel's CD-ROM ioctls on /dev/<device>.
class IoctlOpticalDrives final : public OpticalDrives {
public:
    bool moveDoor(const QString& device, bool open) override;
};

} // namespace tavrin
