#pragma once

#include "platform/AutoLogon.h"
#include "platform/Clock.h"
#include "platform/ClockSetter.h"
#include "platform/DesktopSession.h"
#include "platform/Dialup.h"
#include "platform/Hotkeys.h"
#include "platform/IdleSource.h"
#include "platform/Launcher.h"
#include "platform/Monitor.h"
#include "platform/OpticalDrives.h"
#include "platform/Power.h"
#include "platform/ProcessControl.h"
#include "platform/Sound.h"
#include "platform/TimeServerLink.h"
#include "platform/Windows.h"

namespace tavrin {

/// Every operating-system service the program uses, built once in main() (or in a test)
/// and handed down by reference.
struct Platform {
    Clock& clock;
    Power& power;
    Monitor& monitor;
    Dialup& dialup;
    Launcher& launcher;
    IdleSource& idle;
    OpticalDrives& opticalDrives;
    WindowSystem& windows;
    ProcessControl& processes;
    ClockSetter& clockSetter;
    SoundOutput& sound;
    GlobalHotkeys& hotkeys;
    DesktopSession& desktopSession;
    TimeServerLink& timeServers;
    AutoLogon& autoLogon;
};

} // namespace tavrin
