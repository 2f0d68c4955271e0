/*
 * Reads a list's entries either from the in-memory EntryList, when entry-list mode is on and the
 * kind supports it, or from the list's file in the program folder. Before a task runs, the checks
 * make sure the list holds at least one checked entry. When it holds none, the user is asked
 * whether to open the list window, with a question that tells an empty list from an unchecked one,
 * and the check fails either way.
 */
#include "lists/ListChecks.h"

#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/ListContext.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr int IntervalCount = 60;

bool checkList(ListKind kind, const ListContext& lists, Ui& ui, int emptyQuestion, int uncheckedQuestion,
               Ui::Window window)
{
    const QList<ListEntry> entries = loadListEntries(kind, lists);
    const bool anyChecked =
        std::any_of(entries.cbegin(), entries.cend(), [](const ListEntry& e) { return e.checked; });
    // The result is false whatever the answer; a Yes only opens the list window.
    if (entries.isEmpty() || !anyChecked) {
        if (ui.askYesNo(LoadResText(entries.isEmpty() ? emptyQuestion : uncheckedQuestion)))
            ui.openWindow(window);
        return false;
    }
    return true;
}

} // namespace

QStringList checkedTexts(const QList<ListEntry>& entries)
{
    QStringList texts;
    for (const ListEntry& entry : entries) {
        if (entry.checked)
            texts << entry.text;
    }
    return texts;
}

bool usesEntryList(ListKind kind, const ListContext& lists)
{
    return lists.EntryListMode && listKindInfo(kind).hasEntryMode;
}

QList<ListEntry> entriesOf(ListKind kind, const ListContext& lists, int* interval)
{
    QStringList items = lists.EntryList;
    // For LockPictures the last item holds an interval index, not an entry: "5" gives 5, while "x"
    // or "60" gives 0. It is removed even when no interval is asked for.
    if (kind == ListKind::LockPictures && !items.isEmpty()) {
        bool number = false;
        const int index = items.takeLast().trimmed().toInt(&number);
        if (interval)
            *interval = number && index >= 0 && index < IntervalCount ? index : 0;
    }
    QList<ListEntry> entries;
    for (const QString& item : std::as_const(items)) {
        // Items that parseEntryItem rejects are dropped without notice.
        if (auto entry = parseEntryItem(item))
            entries << *entry;
    }
    return entries;
}

QList<ListEntry> loadListEntries(ListKind kind, const ListContext& lists, ListFileRead* outcome)
{
    if (usesEntryList(kind, lists)) {
        if (outcome)
            *outcome = ListFileRead::Read;
        // The in-memory list counts as read, with no file involved.
        return entriesOf(kind, lists, nullptr);
    }
    QList<ListEntry> entries;
    const ListFileRead read = LoadListFile(lists.programFolder + listFileName(kind), entries);
    if (outcome)
        *outcome = read;
    return entries;
}

bool CheckClosePrograms(const ListContext& lists, Ui& ui)
{
    return checkList(ListKind::ClosePrograms, lists, ui, Text::AskAddProgramsToClose,
                     Text::AskSelectProgramsToClose, Ui::Window::ClosePrograms);
}

bool CheckOpenFiles(const ListContext& lists, Ui& ui)
{
    return checkList(ListKind::OpenFiles, lists, ui, Text::AskAddFilesToOpen, Text::AskSelectFilesToOpen,
                     Ui::Window::OpenFiles);
}

bool CheckBackgroundMusic(const ListContext& lists, Ui& ui, int emptyQuestion, int uncheckedQuestion)
{
    return checkList(ListKind::BackgroundMusic, lists, ui, emptyQuestion, uncheckedQuestion,
                     Ui::Window::BackgroundMusic);
}

} // namespace tavrin
