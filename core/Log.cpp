#include "core/Log.h"

namespace tavrin {

// QtCriticalMsg: warnings stay off until a rule enables them.
Q_LOGGING_CATEGORY(lcPower, "tavrin.power", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcFiles, "tavrin.files", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSettings, "tavrin.settings", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcLists, "tavrin.lists", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcProbes, "tavrin.probes", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSound, "tavrin.sound", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcTasks, "tavrin.tasks", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcTiming, "tavrin.timing", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcHotkeys, "tavrin.hotkeys", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcWindows, "tavrin.windows", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcTimeSync, "tavrin.timesync", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcShell, "tavrin.shell", QtCriticalMsg)

} // namespace tavrin
