#include "probes/ClassGetIdleTime.h"

#include <algorithm>
#include <limits>

namespace tavrin {

ClassGetIdleTime::ClassGetIdleTime(const IdleSource& source, const Clock& clock)
    : m_source(source), m_clock(clock), m_createdMs(clock.uptimeMs())
{
}

int ClassGetIdleTime::GetIdleTime() const
{
    return readIdleTime().value_or(0);
}

std::optional<int> ClassGetIdleTime::readIdleTime() const
{
    const std::optional<qint64> idle = m_source.idleMs();
    if (!idle)
        return std::nullopt;
    // Input since creation makes the source's count the smaller one; without input the time
    // since creation is. Comparing lengths rather than last-input instants keeps the display
    // server's clock and ours from having to agree to the millisecond.
    const qint64 sinceCreation = m_clock.uptimeMs() - m_createdMs;
    const qint64 ms = std::max<qint64>(0, std::min(*idle, sinceCreation));
    return int(std::min<qint64>(ms / 1000, std::numeric_limits<int>::max()));
}

} // namespace tavrin
