#pragma once

#include "platform/IdleSource.h"
#include "platform/linux/CompositorIdleWatch.h"
#include "platform/linux/X11IdleSource.h"

#include <memory>

namespace tavrin {

/// Idle time from the source that sees all of the session's input. In an X11 session that is
/// the X server. In a Wayland session XWayland only sees input to X11 windows, so the time
/// comes from the compositor instead, or from nowhere.
class SessionIdleSource final : public IdleSource {
public:
    /// Decides from the session's type, once.
    SessionIdleSource();

    std::optional<qint64> idleMs() const override;
    void setWatching(bool watching) override;

private:
    std::optional<qint64> compositorIdleMs() const;

    bool m_wayland;
    X11IdleSource m_x11;
    std::unique_ptr<CompositorIdleWatch> m_compositor; // while watched, where the compositor can
};

} // namespace tavrin
