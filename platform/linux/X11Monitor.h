#pragma once

#include "platform/Monitor.h"

namespace tavrin {

/// Monitor power through the X server's DPMS extension.
class X11Monitor final : public Monitor {
public:
    bool canMonitorOff() const override;
    ActionResult monitorOff() override;
};

} // namespace tavrin
