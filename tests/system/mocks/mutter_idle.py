#!/usr/bin/python3
"""Stands in for the desktop's idle monitor on the session bus.

GetIdletime answers the number of milliseconds written in the file MOCK_IDLE_FILE,
read afresh on each call so a test can change it while the program runs; 0 when the
file is missing or empty. One line per call on stdout: "GetIdletime <ms>".
"""
import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.gnome.Mutter.IdleMonitor"
PATH = "/org/gnome/Mutter/IdleMonitor/Core"
INTERFACE = "org.gnome.Mutter.IdleMonitor"


def idle_ms():
    path = os.environ.get("MOCK_IDLE_FILE", "")
    try:
        with open(path, encoding="ascii") as f:
            text = f.read().strip()
    except OSError:
        return 0
    return int(text) if text else 0


class IdleMonitor(dbus.service.Object):
    @dbus.service.method(INTERFACE, out_signature="t")
    def GetIdletime(self):
        ms = idle_ms()
        print(f"GetIdletime {ms}", flush=True)
        return dbus.UInt64(ms)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    IdleMonitor(bus, PATH)
    _name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)  # dropping it gives the name up
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
