#include "tasks/ClosePrograms.h"

#include "probes/ProcessList.h"

namespace tavrin {

int GetForegroundTitle(const WindowSystem& windows, WindowSystem::WindowId own, QString& title)
{
    const WindowSystem::WindowId front = windows.foregroundWindow();
    if (front == 0 || front == own)
        return 0;
    const QString text = windows.windowTitle(front).left(254);
    if (text.isEmpty())
        return 0;
    title = text;
    return int(text.size());
}

void CloseProgramEntries(const QStringList& entries, WindowSystem& windows, ProcessControl& processes,
                         bool force, const QString& processRoot, const std::function<void()>& betweenEntries)
{
    for (const QString& entry : entries) {
        if (betweenEntries)
            betweenEntries();
        // Many windows have no title at all; an empty entry must not pick one of them.
        if (entry.isEmpty())
            continue;
        if (const WindowSystem::WindowId window = windows.findWindow(entry)) {
            if (force)
                windows.killWindowClient(window);
            else
                windows.closeWindow(window);
        }
        // A fresh table per entry: the close above may already have ended some of them.
        QStringList names;
        QList<qint32> ids;
        GetProcessList(names, ids, processRoot);
        for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i) {
            if (ids[i] > 0 && names[i] == entry)
                processes.terminate(ids[i]);
        }
    }
}

} // namespace tavrin
