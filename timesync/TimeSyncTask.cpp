/*
 * Ties a non-interactive ClassDuiShi to the saved server, so each FrmZhu_DuiShi call asks that
 * server and sets the clock without prompting.
 */
#include "timesync/TimeSyncTask.h"

#include "timesync/TimeSyncSettings.h"

namespace tavrin {

TimeSyncTask::TimeSyncTask(const Clock& clock, ClockSetter& setter, TimeServerLink& link,
                           const SettingsFile& settings)
    : m_settings(settings), m_DuiShi_FrmZhu(clock, setter, link, false)
{
}

void TimeSyncTask::FrmZhu_DuiShi()
{
    m_DuiShi_FrmZhu.GetLocalDateTime(TimeSyncSettings::address(m_settings), true);
}

} // namespace tavrin
