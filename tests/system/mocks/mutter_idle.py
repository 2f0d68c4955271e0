#!/usr/bin/python3
"""Stands in for the desktop's idle monitor on the session bus.

The idle time is the number of milliseconds written in the file MOCK_IDLE_FILE, read afresh
on each call and every tenth of a second, so a test can change it while the program runs; 0
when the file is missing or empty. A rise past an idle watch's interval fires that watch; a
fall is input, which fires (and removes) the user-active watches.

One line per call on stdout: "GetIdletime <ms>", "AddIdleWatch <ms> <id>",
"AddUserActiveWatch <id>", "RemoveWatch <id>", and "WatchFired <id>" per signal.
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
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.next_id = 1
        self.idle_watches = {}  # id -> interval in ms
        self.active_watches = set()
        self.last = idle_ms()
        GLib.timeout_add(100, self.poll)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def poll(self):
        now = idle_ms()
        if now < self.last:
            for watch in sorted(self.active_watches):
                self.fire(watch)
            self.active_watches.clear()
        for watch, interval in sorted(self.idle_watches.items()):
            if min(self.last, now) < interval <= now:
                self.fire(watch)
        self.last = now
        return True

    def fire(self, watch):
        print(f"WatchFired {watch}", flush=True)
        self.WatchFired(dbus.UInt32(watch))

    @dbus.service.method(INTERFACE, out_signature="t")
    def GetIdletime(self):
        ms = idle_ms()
        print(f"GetIdletime {ms}", flush=True)
        return dbus.UInt64(ms)

    @dbus.service.method(INTERFACE, in_signature="t", out_signature="u")
    def AddIdleWatch(self, interval):
        watch = self.new_id()
        self.idle_watches[watch] = int(interval)
        print(f"AddIdleWatch {interval} {watch}", flush=True)
        return dbus.UInt32(watch)

    @dbus.service.method(INTERFACE, out_signature="u")
    def AddUserActiveWatch(self):
        watch = self.new_id()
        self.active_watches.add(watch)
        print(f"AddUserActiveWatch {watch}", flush=True)
        return dbus.UInt32(watch)

    @dbus.service.method(INTERFACE, in_signature="u")
    def RemoveWatch(self, watch):
        self.idle_watches.pop(int(watch), None)
        self.active_watches.discard(int(watch))
        print(f"RemoveWatch {watch}", flush=True)

    @dbus.service.signal(INTERFACE, signature="u")
    def WatchFired(self, watch):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    IdleMonitor(bus, PATH)
    _name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)  # dropping it gives the name up
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
