#pragma once

#include <QString>

#include <optional>

namespace tavrin {

/// One memory snapshot, in KB and percent.
struct MemoryReading {
    int load = 0;
    qint64 totalPhys = 0;
    qint64 availPhys = 0;
    qint64 totalVirtual = 0;
    qint64 availVirtual = 0;
};

/// One network reading, in KB/s.
struct NetReading {
    qint64 download = 0;
    qint64 upload = 0;
};

/// The readings the timing methods test, behind one seam so that the engine runs on fakes.
class MethodProbes {
public:
    virtual ~MethodProbes() = default;

    /// A new idle tracker: idleness counts from now at the latest (the idle method was chosen).
    virtual void startIdleTracking() = 0;
    /// Releases the idle tracker (another method was chosen).
    virtual void stopIdleTracking() = 0;
    /// Whether the session has a source of idle time that can be trusted.
    virtual bool idleAvailable() const = 0;
    /// Whole seconds since the last keyboard or mouse input; nothing when the reading failed.
    virtual std::optional<int> idleSeconds() = 0;

    /// A fresh memory snapshot; zeros when it cannot be read.
    virtual MemoryReading memory() = 0;
    /// Average processor load since the previous reading by anyone, whole percent.
    virtual int cpuUsage() = 0;
    /// Throughput since the previous reading by anyone.
    virtual NetReading netSpeed() = 0;
    /// Whether a top-level window is titled \a name, or a running process's executable is
    /// named exactly \a name (case included).
    virtual bool programPresent(const QString& name) = 0;
};

} // namespace tavrin
