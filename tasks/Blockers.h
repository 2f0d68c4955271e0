#pragma once

#include "core/Types.h"
#include "platform/Power.h"

#include <QString>

#include <vector>

namespace tavrin {

/// The lines naming the programs that hold back the shut-down or sleep among \a selection's
/// tasks, for example "正在阻止关机：Firefox（正在下载）"; empty when none does.
QString blockersNote(const std::vector<Inhibitor>& held, const TaskSelection& selection);
/// The same, asked of \a power only when the selection shuts down, restarts or sleeps.
QString blockersNote(const Power& power, const TaskSelection& selection);

} // namespace tavrin
