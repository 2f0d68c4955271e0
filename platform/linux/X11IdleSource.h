#pragma once

#include "platform/IdleSource.h"

#include <memory>

struct _XDisplay;

namespace tavrin {

/// Idle time from the X server, which counts from the last input event of any client, not
/// only ours.
///
/// Unwatched, each reading asks the value of the server's own idle counter (SYNC's IDLETIME).
/// Watched, that counter raises an alarm when the user goes idle and another when input
/// resumes, and the reading is worked out from the last input kept here: nothing wakes the
/// program while the user stays away or keeps typing.
///
/// Both go over a connection of its own: on Qt's connection, whose events a thread of Qt's
/// reads, every answer woke that thread as well as ours.
class X11IdleSource final : public IdleSource {
public:
    X11IdleSource();
    ~X11IdleSource() override;
    X11IdleSource(const X11IdleSource&) = delete;
    X11IdleSource& operator=(const X11IdleSource&) = delete;

    std::optional<qint64> idleMs() const override;
    void setWatching(bool watching) override;

private:
    class Alarm;

    _XDisplay* connection() const;
    std::optional<qint64> askServer() const;

    mutable _XDisplay* m_own = nullptr;
    mutable bool m_ownFailed = false;
    mutable unsigned long m_idleCounter = 0; // an XSyncCounter; 0 until found
    mutable bool m_noIdleCounter = false;
    std::unique_ptr<Alarm> m_alarm;
};

} // namespace tavrin
