#!/usr/bin/python3
"""Stands in for systemd-timedated on a private system bus and records every clock change.

One line per SetTime call on stdout: "SetTime USEC RELATIVE INTERACTIVE TARGET", TARGET being
the UTC time in whole seconds since 1970 that the clock would have been set to (the mock's
own clock plus USEC when RELATIVE). The real clock is never touched. MOCK_TIMEDATE1_REFUSE=1
answers with timedated's own error for automatic time synchronisation and appends REFUSED.
"""
import os
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.timedate1"
PATH = "/org/freedesktop/timedate1"
INTERFACE = "org.freedesktop.timedate1"

REFUSE = os.environ.get("MOCK_TIMEDATE1_REFUSE", "") not in ("", "0")


class AutomaticTimeSyncEnabled(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.timedate1.AutomaticTimeSyncEnabled"


def flag(value):
    return "true" if value else "false"


class Timedate(dbus.service.Object):
    @dbus.service.method(INTERFACE, in_signature="xbb")
    def SetTime(self, usec, relative, interactive):
        now_us = time.time_ns() // 1000
        target_us = now_us + int(usec) if relative else int(usec)
        words = ["SetTime", str(int(usec)), flag(relative), flag(interactive), str(target_us // 1000000)]
        print(" ".join(words + (["REFUSED"] if REFUSE else [])), flush=True)
        if REFUSE:
            raise AutomaticTimeSyncEnabled("Automatic time synchronization is enabled")


def main():
    # Owning this name on the machine's real system bus would fight the real service.
    if not os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"):
        sys.exit("timedate1 mock: DBUS_SYSTEM_BUS_ADDRESS is not set; refusing to use the real system bus")
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    Timedate(bus, PATH)
    _name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)  # dropping it gives the name up
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
