#pragma once

#include "lists/ListFile.h"
#include "lists/ListKinds.h"

namespace tavrin {

class Ui;
struct ListContext;

/// The entries a list window of \a kind holds once loaded: from EntryList while the entry
/// mode is on (for the windows that have one), else from its list file. This is what
/// "loading the window without showing it" gives the task and the start checks.
/// \a outcome, when given, tells how reading the list file went.
QList<ListEntry> loadListEntries(ListKind kind, const ListContext& lists, ListFileRead* outcome = nullptr);

/// The start check of the close-programs task: false, after question 104 (empty list) or
/// 105 (nothing checked) whose Yes opens the list window, when the task has nothing to do.
bool CheckClosePrograms(const ListContext& lists, Ui& ui);
/// The start check of the open-files task, with questions 110 and 111.
bool CheckOpenFiles(const ListContext& lists, Ui& ui);

/// The check of the background music before it plays: false, after question \a emptyQuestion
/// (empty list) or \a uncheckedQuestion (nothing checked) whose Yes opens the list window,
/// when there is nothing to play.
bool CheckBackgroundMusic(const ListContext& lists, Ui& ui, int emptyQuestion, int uncheckedQuestion);

/// The texts of the checked entries, in list order.
QStringList checkedTexts(const QList<ListEntry>& entries);

/// Whether a list of \a kind loads and stores through EntryList now.
bool usesEntryList(ListKind kind, const ListContext& lists);
/// The entries of EntryList; the lock-pictures window's last item is its interval instead,
/// which lands in \a interval when given.
QList<ListEntry> entriesOf(ListKind kind, const ListContext& lists, int* interval);

} // namespace tavrin
