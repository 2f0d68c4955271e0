/*
 * Supplies the timing methods' readings of idle time, memory, processor load, network speed and
 * running programs. Each helper object is built on first use below the given root and kept for
 * later calls. The processor counters are only read here, never opened or closed.
 */
#include "probes/SystemProbes.h"

#include "platform/Windows.h"
#include "probes/ProcessList.h"

namespace tavrin {

SystemProbes::SystemProbes(IdleSource& idle, const Clock& clock, CpuCounters& cpu,
                           const WindowSystem* windows, QString root)
    : m_idle(idle), m_clock(clock), m_cpu(cpu), m_windows(windows), m_root(std::move(root))
{
}

SystemProbes::~SystemProbes()
{
    // Only while a tracker exists: stopIdleTracking clears it, so watching is switched off just
    // once.
    if (m_clsGetIdleTime)
        m_idle.setWatching(false);
}

void SystemProbes::startIdleTracking()
{
    m_idle.setWatching(true);
    m_clsGetIdleTime = std::make_unique<ClassGetIdleTime>(m_idle, m_clock);
}

void SystemProbes::stopIdleTracking()
{
    m_clsGetIdleTime.reset();
    m_idle.setWatching(false);
}

bool SystemProbes::idleAvailable() const
{
    return m_idle.idleMs().has_value();
}

std::optional<int> SystemProbes::idleSeconds()
{
    // The first read starts tracking by itself, so callers need not call startIdleTracking first.
    if (!m_clsGetIdleTime)
        startIdleTracking();
    return m_clsGetIdleTime->readIdleTime();
}

MemoryReading SystemProbes::memory()
{
    if (!m_clsLargeMem)
        m_clsLargeMem = std::make_unique<ClassLargeMem>(m_root);
    // Refreshed on every call; the object itself is built once and kept.
    m_clsLargeMem->Refresh();
    return {m_clsLargeMem->MemoryLoad(), m_clsLargeMem->TotalPhys(), m_clsLargeMem->AvailPhys(),
            m_clsLargeMem->TotalVirtual(), m_clsLargeMem->AvailVirtual()};
}

int SystemProbes::cpuUsage()
{
    return m_cpu.GetCpuUsage();
}

NetReading SystemProbes::netSpeed()
{
    if (!m_clsNetSpeed2)
        m_clsNetSpeed2 = std::make_unique<ClassNetSpeed2>(m_clock, m_root);
    double upload = 0;
    // Download is the return value and upload comes through the argument; both are cut to whole
    // numbers, so 12.9 becomes 12.
    const double download = m_clsNetSpeed2->GetSpeed(upload);
    return {qint64(download), qint64(upload)};
}

bool SystemProbes::programPresent(const QString& name)
{
    // A matching window answers at once, without touching the process table.
    if (m_windows && m_windows->findWindow(name) != 0)
        return true;
    // Kept from tick to tick: only new processes (and a share of the others) are read again,
    // and the table is listed only when a process may have started.
    if (!m_processes)
        m_processes = std::make_unique<ProcessTable>(m_root);
    m_processes->refresh(name);
    return m_processes->contains(name);
}

} // namespace tavrin
