#pragma once

#include "core/ProcFile.h"

#include <QList>
#include <QString>

namespace tavrin {

/// Processor load from the kernel's per-processor time counters. One instance serves every
/// caller, so each reading measures the time since the previous reading by anyone: read once
/// a second, it is the load of that second.
class CpuCounters final {
public:
    /// Reads below \a root ("/" on a real machine). Nothing is open until InitCpuCounters.
    explicit CpuCounters(const QString& root = QStringLiteral("/"));

    CpuCounters(const CpuCounters&) = delete;
    CpuCounters& operator=(const CpuCounters&) = delete;

    /// Finds the processors and sizes latestValues() to their number; false when none can
    /// be found, and the counters then stay closed.
    bool InitCpuCounters();
    /// Takes a sample: latestValues() gets each processor's busy percentage since the
    /// previous sample, 0 for the first one. Does nothing while the counters are closed.
    void CollectCpuCounters();
    /// Closes the counters; readings give 0 until the next InitCpuCounters.
    void CloseCpuCounters();

    /// Collects a sample and returns the processors' average busy percentage, rounded to
    /// a whole number (a half to the even neighbour); 0 while the counters are closed.
    int GetCpuUsage();

    /// The processors found by InitCpuCounters.
    int processorCount() const { return int(m_processors.size()); }
    /// One busy percentage per processor, from the latest sample.
    const QList<double>& latestValues() const { return m_latest; }

private:
    struct Times {
        qint64 busy = 0;
        qint64 total = 0;
        bool valid = false;
    };

    KeptFile m_stat;
    bool m_open = false;
    QList<int> m_processors; // kernel processor numbers, in /proc/stat order
    QList<Times> m_previous;
    QList<double> m_latest;
};

} // namespace tavrin
