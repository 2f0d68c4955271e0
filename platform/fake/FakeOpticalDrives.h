#pragma once

#include "platform/OpticalDrives.h"

#include <QStringList>

namespace tavrin {

/// Records door commands as "Eject sr0" / "Close sr0"; only the devices in \c present answer.
class FakeOpticalDrives final : public OpticalDrives {
public:
    bool moveDoor(const QString& device, bool open) override
    {
        calls << (open ? QStringLiteral("Eject ") : QStringLiteral("Close ")) + device;
        return present.contains(device);
    }

    QStringList present{QStringLiteral("sr0")};
    QStringList calls;
};

} // namespace tavrin
