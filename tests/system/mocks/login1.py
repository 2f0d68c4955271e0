#!/usr/bin/python3
"""Stands in for logind on a private system bus and records every call it receives.

One line per call on stdout: the method, then its arguments, then REFUSED when
MOCK_LOGIN1_REFUSE (comma-separated method names) told us to answer AccessDenied.
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.login1"
MANAGER_PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
SESSION_PATH = "/org/freedesktop/login1/session/c1"

REFUSED = {m.strip() for m in os.environ.get("MOCK_LOGIN1_REFUSE", "").split(",") if m.strip()}


class AccessDenied(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.AccessDenied"


def record(method, *args):
    """Logs the call before answering, so a refused call is still on record."""
    refused = method in REFUSED
    words = [method, *args] + (["REFUSED"] if refused else [])
    print(" ".join(words), flush=True)
    if refused:
        raise AccessDenied("Permission denied")


def flag(value):
    return "true" if value else "false"


class Manager(dbus.service.Object):
    @dbus.service.method(MANAGER, in_signature="b")
    def PowerOff(self, interactive):
        record("PowerOff", flag(interactive))

    @dbus.service.method(MANAGER, in_signature="b")
    def Reboot(self, interactive):
        record("Reboot", flag(interactive))

    @dbus.service.method(MANAGER, in_signature="b")
    def Suspend(self, interactive):
        record("Suspend", flag(interactive))

    @dbus.service.method(MANAGER, in_signature="b")
    def Hibernate(self, interactive):
        record("Hibernate", flag(interactive))

    @dbus.service.method(MANAGER, out_signature="s")
    def CanPowerOff(self):
        record("CanPowerOff")
        return "yes"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanReboot(self):
        record("CanReboot")
        return "yes"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanSuspend(self):
        record("CanSuspend")
        return "yes"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanHibernate(self):
        record("CanHibernate")
        return "yes"

    # Every process is in the one session; the caller's pid is logged so a test can tell
    # that the program asked about itself.
    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        record("GetSessionByPID", str(int(pid)))
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        record("GetSession", str(session_id))
        return dbus.ObjectPath(SESSION_PATH)

    # A delay lock: the read end of a pipe that the caller holds until it is ready.
    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        record("Inhibit", str(what), str(mode))
        read_end, write_end = os.pipe()
        self._locks = getattr(self, "_locks", []) + [write_end]
        fd = dbus.types.UnixFd(read_end)
        os.close(read_end)
        return fd

    # MOCK_LOGIN1_INHIBITORS lists the locks other programs hold, as
    # "what|who|why|mode" entries separated by ";".
    @dbus.service.method(MANAGER, out_signature="a(ssssuu)")
    def ListInhibitors(self):
        record("ListInhibitors")
        locks = []
        for entry in os.environ.get("MOCK_LOGIN1_INHIBITORS", "").split(";"):
            fields = entry.split("|")
            if len(fields) == 4:
                locks.append(dbus.Struct((*fields, dbus.UInt32(1000), dbus.UInt32(4242)), signature="ssssuu"))
        return dbus.Array(locks, signature="(ssssuu)")

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForShutdown(self, starting):
        pass

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, starting):
        pass

    # Not logind's: lets a test play the machine going to sleep and waking.
    @dbus.service.method("org.freedesktop.login1.MockControl", in_signature="b")
    def EmitPrepareForSleep(self, starting):
        record("EmitPrepareForSleep", flag(starting))
        self.PrepareForSleep(starting)

    # Not logind's: lets a test play the machine going down.
    @dbus.service.method("org.freedesktop.login1.MockControl", in_signature="b")
    def EmitPrepareForShutdown(self, starting):
        record("EmitPrepareForShutdown", flag(starting))
        self.PrepareForShutdown(starting)


class Session(dbus.service.Object):
    @dbus.service.method(SESSION)
    def Lock(self):
        record("Lock", SESSION_PATH)

    @dbus.service.method(SESSION)
    def Terminate(self):
        record("Terminate", SESSION_PATH)


def main():
    # Owning this name on the machine's real system bus would fight the real service.
    if not os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"):
        sys.exit("login1 mock: DBUS_SYSTEM_BUS_ADDRESS is not set; refusing to use the real system bus")
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    Manager(bus, MANAGER_PATH)
    Session(bus, SESSION_PATH)
    # Take the name only once the objects exist: whoever waits for the owner may call at once.
    _name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)  # dropping it gives the name up
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
