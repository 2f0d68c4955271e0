#pragma once

#include "platform/Platform.h"
#include "platform/linux/IoctlOpticalDrives.h"
#include "platform/linux/LinuxProcessControl.h"
#include "platform/linux/LogindPower.h"
#include "platform/linux/GstSound.h"
#include "platform/linux/NetworkManagerDialup.h"
#include "platform/linux/SessionIdleSource.h"
#include "platform/linux/TimedateClockSetter.h"
#include "platform/linux/X11Monitor.h"
#include "platform/linux/X11Windows.h"
#include "platform/linux/LinuxHotkeys.h"
#include "platform/linux/LinuxDesktopSession.h"

namespace tavrin {

/// The wall clock and the time since boot (suspended time included).
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 uptimeMs() const override;
    qint64 epochMs() const override;
};

/// Opens files with xdg-open in the file's folder, in a session of its own, and listens
/// for its exit status for a few seconds.
class XdgLauncher final : public Launcher {
public:
    void openFile(const QString& path, const QString& folder, std::function<void(OpenResult)> done) override;

    /// The opener's program ("xdg-open"); tests put a stand-in here.
    QString opener = QStringLiteral("xdg-open");
    /// How long an opener may run before it counts as having handed the file on.
    int answerWithinMs = 5000;
};

/// The real backend for a Linux desktop session.
class LinuxPlatform final {
public:
    SystemClock clock;
    LogindPower power;
    X11Monitor monitor;
    NetworkManagerDialup dialup;
    XdgLauncher launcher;
    SessionIdleSource idle;
    IoctlOpticalDrives opticalDrives;
    X11Windows windows;
    LinuxProcessControl processes;
    TimedateClockSetter clockSetter;
    GstSound sound;
    LinuxHotkeys hotkeys;
    LinuxDesktopSession desktopSession;

    Platform platform()
    {
        return Platform{clock,   power,     monitor,     dialup, launcher, idle,          opticalDrives,
                        windows, processes, clockSetter, sound,  hotkeys,  desktopSession};
    }
};

} // namespace tavrin
