#pragma once

#include <QtGlobal>

#include <optional>

namespace tavrin {

/// How long the user has left the keyboard and the mouse alone.
class IdleSource {
public:
    virtual ~IdleSource() = default;

    /// Milliseconds since the last keyboard or mouse input of the session, or nothing when the
    /// display server cannot tell (no display, extension missing), so that a failed reading
    /// is never mistaken for fresh input.
    virtual std::optional<qint64> idleMs() const = 0;

    /// Readings are wanted every second from now on (true), or no longer (false). A source
    /// that the display server tells of the user's coming and going keeps the last input
    /// itself while watched, so that a reading asks the server nothing.
    virtual void setWatching(bool watching) { Q_UNUSED(watching); }
};

} // namespace tavrin
