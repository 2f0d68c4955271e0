#pragma once

#include "platform/Clock.h"
#include "platform/IdleSource.h"

namespace tavrin {

/// Idle time that follows a test's clock: the user "touches" the machine with input().
class FakeIdleSource final : public IdleSource {
public:
    /// The last input is taken to be at the clock's time of construction.
    explicit FakeIdleSource(const Clock& clock) : m_clock(clock), m_lastInputMs(clock.uptimeMs()) {}

    std::optional<qint64> idleMs() const override
    {
        if (!m_working)
            return std::nullopt;
        return m_clock.uptimeMs() - m_lastInputMs;
    }

    /// Keyboard or mouse input now.
    void input() { m_lastInputMs = m_clock.uptimeMs(); }
    /// Makes every reading fail (false) or work again (true).
    void setWorking(bool working) { m_working = working; }

private:
    const Clock& m_clock;
    qint64 m_lastInputMs;
    bool m_working = true;
};

} // namespace tavrin
