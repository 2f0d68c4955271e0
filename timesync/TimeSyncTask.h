#pragma once

#include "timesync/ClassDuiShi.h"

namespace tavrin {

class SettingsFile;

/// The time-sync task: the main window's own time client, which sets the clock from the
/// saved server without asking the user anything and without showing the outcome.
class TimeSyncTask final {
public:
    TimeSyncTask(const Clock& clock, ClockSetter& setter, TimeServerLink& link, const SettingsFile& settings);

    /// Starts a request to the saved server that sets the clock once the answer arrives.
    void FrmZhu_DuiShi();

    ClassDuiShi& client() { return m_DuiShi_FrmZhu; }

private:
    const SettingsFile& m_settings;
    ClassDuiShi m_DuiShi_FrmZhu;
};

} // namespace tavrin
