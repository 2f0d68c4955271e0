#pragma once

#include "platform/Clock.h"
#include "platform/IdleSource.h"

#include <optional>

namespace tavrin {

/// Keyboard and mouse idleness as the idle timing method sees it: counted from the last input,
/// but never from before this tracker was created, so that choosing the method after an hour
/// away starts the count at 0.
class ClassGetIdleTime final {
public:
    /// Starts tracking now, by \a clock's uptime. \a source and \a clock must outlive the tracker.
    ClassGetIdleTime(const IdleSource& source, const Clock& clock);

    ClassGetIdleTime(const ClassGetIdleTime&) = delete;
    ClassGetIdleTime& operator=(const ClassGetIdleTime&) = delete;

    /// Whole seconds without keyboard or mouse input (the remainder dropped); 0 when the
    /// idle time cannot be read.
    int GetIdleTime() const;
    /// The same, or nothing when the idle time cannot be read.
    std::optional<int> readIdleTime() const;

private:
    const IdleSource& m_source;
    const Clock& m_clock;
    qint64 m_createdMs;
};

} // namespace tavrin
