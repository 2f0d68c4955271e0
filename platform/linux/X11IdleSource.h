#pragma once

#include "platform/IdleSource.h"

namespace tavrin {

/// Idle time from the X server's screen-saver extension, which counts from the last input
/// event of any client, not only ours.
class X11IdleSource final : public IdleSource {
public:
    std::optional<qint64> idleMs() const override;
};

} // namespace tavrin
