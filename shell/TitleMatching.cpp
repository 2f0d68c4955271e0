#include "shell/TitleMatching.h"

#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "lists/ListChecks.h"
#include "timing/MainWindowModel.h"

namespace tavrin {

// Gathers the program names to look for: the monitored program when that method is chosen,
// followed by each checked, non-blank entry of the close-programs list, all trimmed.
QStringList programEntries(const MainWindowModel& model, const SettingsFile& settings,
                           const ListContext& lists)
{
    QStringList entries;
    if (model.method() == ProgramMonitor) {
        const QString program = settings.read(Setting::ProgramToMonitor).trimmed();
        if (!program.isEmpty())
            entries << program;
    }
    if (model.task(ClosePrograms)) {
        for (const ListEntry& entry : loadListEntries(ListKind::ClosePrograms, lists)) {
            if (entry.checked && !entry.text.trimmed().isEmpty())
                entries << entry.text.trimmed();
        }
    }
    return entries;
}

// Keeps the entries that are not in running, compared case-sensitively, dropping duplicates and
// keeping first-seen order; for example entries {"a","b","a"} with running {"b"} give {"a"}.
QStringList entriesNotRunning(const QStringList& entries, const QStringList& running)
{
    QStringList byTitle;
    for (const QString& entry : entries) {
        if (!running.contains(entry, Qt::CaseSensitive) && !byTitle.contains(entry))
            byTitle << entry;
    }
    return byTitle;
}

} // namespace tavrin
