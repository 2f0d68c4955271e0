#pragma once

#include <QStringList>

namespace tavrin {

class MainWindowModel;
class SettingsFile;
struct ListContext;

/// The programs a run about to start looks for by name or window title: the program
/// monitor's program when that is the chosen method, and the checked entries of the
/// close-programs list when that task is chosen.
QStringList programEntries(const MainWindowModel& model, const SettingsFile& settings,
                           const ListContext& lists);

/// The entries, once each, that name none of the \a running programs (compared with case):
/// they can only match a window's title.
QStringList entriesNotRunning(const QStringList& entries, const QStringList& running);

} // namespace tavrin
