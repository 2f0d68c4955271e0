#pragma once

#include "platform/Clock.h"

namespace tavrin {

/// The wall clock and the time since boot (suspended time included).
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 uptimeMs() const override;
    qint64 epochMs() const override;
};

} // namespace tavrin
