#pragma once

#include "platform/ProcessControl.h"
#include "platform/Windows.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

/// Closes what each entry names, in order: the first top-level window titled exactly like the
/// entry is asked to close (or, with \a force, its program is ended), and every process whose
/// executable name equals the entry, case included, is ended, if it is the user's own (same
/// real user id), not this program and not PID 1 or below. The process table is read once,
/// at the first entry. \a processRoot is where it is read ("/" on a real machine).
/// \a betweenEntries runs before each entry so that the windows stay responsive. An empty
/// entry names nothing; a failure with one entry never stops the next.
void closeProgramEntries(const QStringList& entries, WindowSystem& windows, ProcessControl& processes,
                         bool force, const QString& processRoot,
                         const std::function<void()>& betweenEntries = {});

} // namespace tavrin
