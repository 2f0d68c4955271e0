/*
 * Holds one instance of each Linux implementation of the platform services, fifteen in all, and
 * builds a Platform from them on request. Every Platform made here is built from the same members
 * of this object.
 */
#pragma once

#include "platform/Platform.h"
#include "platform/linux/IoctlOpticalDrives.h"
#include "platform/linux/LinuxDesktopSession.h"
#include "platform/linux/LinuxHotkeys.h"
#include "platform/linux/LinuxProcessControl.h"
#include "platform/linux/LoadedSound.h"
#include "platform/linux/LogindPower.h"
#include "platform/linux/NetworkManagerDialup.h"
#include "platform/linux/PkexecAutoLogon.h"
#include "platform/linux/SessionIdleSource.h"
#include "platform/linux/SocketTimeServerLink.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/TimedateClockSetter.h"
#include "platform/linux/X11Monitor.h"
#include "platform/linux/X11Windows.h"
#include "platform/linux/XdgLauncher.h"

namespace tavrin {

/// The real backend for a Linux desktop session.
class LinuxPlatform final {
public:
    // Members are constructed in declaration order and destroyed in reverse order, so autoLogon
    // and timeServers go first and clock goes last.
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
    LoadedSound sound;
    LinuxHotkeys hotkeys;
    LinuxDesktopSession desktopSession;
    SocketTimeServerLink timeServers;
    PkexecAutoLogon autoLogon;

    Platform platform()
    {
        // Brace initialisation matches the arguments to Platform's fields by position, so this
        // order must follow Platform's own.
        return Platform{clock, power,         monitor,        dialup,      launcher,
                        idle,  opticalDrives, windows,        processes,   clockSetter,
                        sound, hotkeys,       desktopSession, timeServers, autoLogon};
    }
};

} // namespace tavrin
