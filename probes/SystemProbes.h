#pragma once

#include "probes/ClassGetIdleTime.h"
#include "probes/ClassLargeMem.h"
#include "probes/ClassNetSpeed2.h"
#include "probes/CpuCounters.h"
#include "probes/MethodProbes.h"

#include <memory>

namespace tavrin {

class ProcessTable;
class WindowSystem;

/// The timing methods' readings from the real probes. The processor counters are shared with
/// start-up and shut-down, which open and close them.
class SystemProbes final : public MethodProbes {
public:
    /// Reads below \a root ("/" on a real machine).
    SystemProbes(IdleSource& idle, const Clock& clock, CpuCounters& cpu, const WindowSystem* windows,
                 QString root = QStringLiteral("/"));
    ~SystemProbes() override;

    void startIdleTracking() override;
    void stopIdleTracking() override;
    bool idleAvailable() const override;
    std::optional<int> idleSeconds() override;
    MemoryReading memory() override;
    int cpuUsage() override;
    NetReading netSpeed() override;
    bool programPresent(const QString& name) override;

private:
    IdleSource& m_idle;
    const Clock& m_clock;
    CpuCounters& m_cpu;
    const WindowSystem* m_windows;
    QString m_root;
    std::unique_ptr<ClassGetIdleTime> m_clsGetIdleTime;
    std::unique_ptr<ClassLargeMem> m_clsLargeMem;
    std::unique_ptr<ClassNetSpeed2> m_clsNetSpeed2;
    std::unique_ptr<ProcessTable> m_processes;
};

} // namespace tavrin
