#pragma once

#include "platform/IdleSource.h"

struct _XDisplay;

namespace tavrin {

/// Idle time from the X server's screen-saver extension, which counts from the last input
/// event of any client, not only ours.
///
/// The question goes over a connection of its own: on Qt's connection, whose events a thread
/// of Qt's reads, every answer woke that thread as well as ours.
class X11IdleSource final : public IdleSource {
public:
    X11IdleSource() = default;
    ~X11IdleSource() override;
    X11IdleSource(const X11IdleSource&) = delete;
    X11IdleSource& operator=(const X11IdleSource&) = delete;

    std::optional<qint64> idleMs() const override;

private:
    _XDisplay* connection() const;

    mutable _XDisplay* m_own = nullptr;
    mutable bool m_ownFailed = false;
};

} // namespace tavrin
