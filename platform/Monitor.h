#pragma once

#include "platform/ActionResult.h"

namespace tavrin {

/// The monitor's power state.
class Monitor {
public:
    virtual ~Monitor() = default;

    /// Whether the display server lets the program switch the monitor off.
    virtual bool canMonitorOff() const = 0;
    /// Switches the monitor off at once; input wakes it again.
    virtual ActionResult monitorOff() = 0;
};

} // namespace tavrin
