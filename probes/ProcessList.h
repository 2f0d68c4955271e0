#pragma once

#include "core/ProcStat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavrin {

/// Replaces \a names and \a ids by the running processes, in ascending identifier order, read
/// from the process table below \a root ("/" on a real machine). A name is the executable's
/// file name, falling back to argv[0]'s file name and then to the kernel's short name, so
/// that a long name is not cut at 15 characters where the whole one can be had. When the
/// process table cannot be read the result is one entry with an empty name and identifier 0.
void GetProcessList(QStringList& names, QList<qint32>& ids, const QString& root = QStringLiteral("/"));

/// The process table kept from one scan to the next, so that a scan costs one listing of the
/// table plus the processes that changed. A process's name is read when it is first seen;
/// again when its identifier is taken by another process (the listing shows its folder as a
/// new inode); on every
/// scan during its first YoungScans (launchers replace themselves by the program they start
/// right away); then on one scan in RecheckScans until it is MiddleScans old, and on one in
/// OldRecheckScans after that (and for what ran before the first scan), spread so that each
/// scan re-reads an even share: a process may replace its program at any time, but one that
/// has run for minutes seldom does, and each re-read costs a system call.
class ProcessTable final {
public:
    /// One running process.
    struct Process {
        qint32 pid = 0;
        QString name;
    };

    /// Scans after which a process that was first seen is no longer young.
    static constexpr int YoungScans = 3;
    /// A process's name is read again on one scan in this many...
    static constexpr int RecheckScans = 8;
    /// ...until it has been seen for this many scans...
    static constexpr int MiddleScans = 60;
    /// ...and then on one scan in this many.
    static constexpr int OldRecheckScans = 64;
    /// New identifiers looked up one by one rather than listing the whole table.
    static constexpr quint64 NewIdsLookedUp = 64;

    /// Reads below \a root ("/" on a real machine).
    explicit ProcessTable(QString root = QStringLiteral("/"));
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    /// Reads the table again. False (and an empty table) when it cannot be read.
    bool refresh();
    /// Reads the table again as far as whether \a name runs can have changed: the last
    /// identifier the kernel gave out (in loadavg) tells which identifiers are new since the
    /// previous scan; up to NewIdsLookedUp of them are looked up one by one instead of listing
    /// the table, and the processes named \a name (to see them end or run another program)
    /// and the share due for a second look are read. An ended process of another name may
    /// stay in the table until the next listing. False (and an empty table) when the table
    /// cannot be read.
    bool refresh(const QString& name);

    /// Whether a running process's executable is named exactly \a name (case included).
    bool contains(const QString& name) const;
    /// The processes in ascending identifier order.
    std::vector<Process> processes() const;
    /// Names read from the process files in the last refresh (a measure of its cost).
    int namesRead() const { return m_namesRead; }

private:
    struct Known {
        quint64 inode = 0;
        quint64 firstScan = 0;
        quint64 seenScan = 0;
        QString name;
        bool fixed = false; // a kernel thread or an ended process: it runs no other program
    };

    bool due(qint32 pid, const Known& known) const;
    void readName(int procFd, const char* pid, Known& known);
    bool open();
    std::optional<quint64> lastPid();

    QString m_root;
    DIR* m_proc = nullptr; // the process table, kept open and rewound
    int m_loadavg = -1;
    std::optional<quint64> m_lastPid; // at the previous scan
    std::unordered_map<qint32, Known> m_known;
    quint64 m_scan = 0;
    int m_namesRead = 0;
};

/// The start time of process \a pid below \a root, from its stat.
std::optional<quint64> processStartTime(const QString& root, qint32 pid);

} // namespace tavrin
