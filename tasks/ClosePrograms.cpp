#include "tasks/ClosePrograms.h"

#include "core/ProcFile.h"
#include "probes/ProcessList.h"

#include <optional>
#include <vector>

namespace tavrin {

namespace {

void closeWindowOf(const QString& entry, WindowSystem& windows, bool force)
{
    if (const WindowSystem::WindowId window = windows.findWindow(entry)) {
        if (force)
            windows.killWindowClient(window);
        else
            windows.closeWindow(window);
    }
}

/// Ends the processes named \a entry that are ours to end.
void endProcessesNamed(const QString& entry, const std::vector<ProcessTable::Process>& table,
                       ProcessControl& processes, const QString& processRoot)
{
    const qint64 own = processes.ownPid();
    const quint32 uid = processes.ownUid();
    for (const ProcessTable::Process& process : table) {
        // Never init, never this program (the later entries would not run and nothing would
        // be saved), never another user's process even when run as root.
        if (process.pid <= 1 || process.pid == own || process.name != entry)
            continue;
        const std::optional<QByteArray> status =
            readWholeFile(underRoot(processRoot, QStringLiteral("proc/%1/status").arg(process.pid)));
        const std::optional<uint> owner = status ? statusRealUid(*status) : std::nullopt;
        if (!owner || *owner != uid)
            continue;
        // The start time goes along, so that a process that took over the identifier since
        // the table was read is spared.
        const std::optional<quint64> started = processStartTime(processRoot, process.pid);
        if (started)
            processes.terminate(process.pid, *started);
    }
}

} // namespace

void closeProgramEntries(const QStringList& entries, WindowSystem& windows, ProcessControl& processes,
                         bool force, const QString& processRoot, const std::function<void()>& betweenEntries)
{
    // One reading of the process table for all entries: with thousands of entries a fresh
    // one each took seconds. A process that a close below has ended already fails quietly.
    std::optional<std::vector<ProcessTable::Process>> table;
    for (const QString& entry : entries) {
        if (betweenEntries)
            betweenEntries();
        // Many windows have no title at all; an empty entry must not pick one of them.
        if (entry.isEmpty())
            continue;
        closeWindowOf(entry, windows, force);
        if (!table) {
            ProcessTable scan(processRoot);
            scan.refresh();
            table = scan.processes();
        }
        endProcessesNamed(entry, *table, processes, processRoot);
    }
}

} // namespace tavrin
