#pragma once

#include <QLoggingCategory>

namespace tavrin {

// One category per area, all quiet unless QT_LOGGING_RULES turns them on, for example
// QT_LOGGING_RULES="tavrin.*=true". The messages name what failed, on what and why; never a
// password, a list's entries, a reminder's text or a setting's value.
Q_DECLARE_LOGGING_CATEGORY(lcPower)    // logind power and session calls, monitor, dial-up
Q_DECLARE_LOGGING_CATEGORY(lcFiles)    // writing, reading and locking files, with errno
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // settings file, options, password store
Q_DECLARE_LOGGING_CATEGORY(lcLists)    // list files and their file operations
Q_DECLARE_LOGGING_CATEGORY(lcProbes)   // /proc readings, idle time, optical drives
Q_DECLARE_LOGGING_CATEGORY(lcSound)    // playback by alias
Q_DECLARE_LOGGING_CATEGORY(lcTasks)    // the executor, opening files, closing programs
Q_DECLARE_LOGGING_CATEGORY(lcTiming)   // schedules and their files
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)  // global hotkeys
Q_DECLARE_LOGGING_CATEGORY(lcWindows)  // the window system: titles, closing, killing
Q_DECLARE_LOGGING_CATEGORY(lcTimeSync) // the time client and setting the clock
Q_DECLARE_LOGGING_CATEGORY(lcShell)    // start-up, command line, autostart, session end

} // namespace tavrin
