#pragma once

#include "core/ProcFile.h"

#include <QString>

#include <optional>

namespace tavrin {

/// A snapshot of physical memory and of this process's address space. Every value is 0
/// until the first Refresh and changes only at Refresh.
class ClassLargeMem final {
public:
    /// Reads below \a root ("/" on a real machine).
    explicit ClassLargeMem(QString root = QStringLiteral("/"));

    /// Takes a new snapshot. A value that cannot be read stays 0 and lastError() says why.
    void Refresh();

    /// Percentage of physical memory not available to new programs, 0 to 100.
    int MemoryLoad() const;
    /// Physical memory, in KB.
    qint64 TotalPhys() const;
    /// Physical memory available to new programs without swapping, in KB.
    qint64 AvailPhys() const;
    /// The user address space this process may use, in KB.
    qint64 TotalVirtual() const;
    /// The part of TotalVirtual() that this process has not mapped yet, in KB.
    qint64 AvailVirtual() const;

    /// Why the last Refresh left some value at 0; empty when it read everything.
    QString lastError() const { return m_lastError; }

private:
    void noteFailure(const QString& text);

    QString m_root;
    KeptFile m_meminfo;
    KeptFile m_status;
    KeptFile m_limits;
    QString m_lastError;
    std::optional<qint64> m_addressSpace; // bytes
    int m_memoryLoad = 0;
    // In bytes, as the snapshot is kept; the properties convert to KB.
    qint64 m_totalPhys = 0;
    qint64 m_availPhys = 0;
    qint64 m_totalVirtual = 0;
    qint64 m_availVirtual = 0;
};

} // namespace tavrin
