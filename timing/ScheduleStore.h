#pragma once

#include "timing/AdvancedSchedule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrin {

/// The steps of a store of the advanced schedule, in order. A store cut short after any of
/// them leaves either the old or the new schedule whole once recoverScheduleStore has run.
enum class StoreStep : int {
    Settings,     ///< the combo boxes' code is in the settings file
    Locked,       ///< the store holds the schedule's lock
    Staged,       ///< the new folder and its journal stand beside the schedule folder
    Swapped,      ///< the new folder took the old one's place: the store is decided
    Moved,        ///< working folders and their locks are back in the schedule folder
    ScheduleFile, ///< the schedule file is written
    Journal,      ///< the journal is gone
    Done,         ///< the old folder is gone
};

/// Called after each step of a store (tests stop the program there).
using StoreStepHook = std::function<void(StoreStep)>;

/// The lock every store and every recovery of the schedule holds: that of the schedule file.
QString scheduleLockPath(const ScheduleFolders& folders);

/// Brings the schedule back to one whole state after a store that was cut short (by a crash,
/// a kill or a power cut), then removes what such stores left beside it. Call it holding the
/// schedule's lock. Returns the path of a file it could not write, or nothing.
std::optional<QString> recoverScheduleStore(const ScheduleFolders& folders, const StoreStepHook& hook = {});

/// Puts a new schedule in place: the per-entry files \a entryFiles (names in the working
/// folder) become the schedule folder and \a scheduleFile (nothing: the file stays as it is)
/// the schedule file. The folder is swapped whole, never absent, and a journal in it finishes
/// the store after a crash. Call it holding the schedule's lock. Returns the path that could
/// not be written, or nothing.
std::optional<QString> commitScheduleStore(const ScheduleFolders& folders,
                                           const std::optional<QByteArray>& scheduleFile,
                                           const QStringList& entryFiles, const StoreStepHook& hook = {});

/// Makes \a to a second name of \a from, or a copy where a link cannot be made.
bool linkOrCopy(const QString& from, const QString& to);

} // namespace tavrin
