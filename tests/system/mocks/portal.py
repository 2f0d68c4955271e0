#!/usr/bin/python3
"""Stands in for the desktop portal's GlobalShortcuts on a private session bus.

One line per call on stdout: CreateSession, BindShortcuts ID=TRIGGER..., Close. The test
calls Activate(id) on org.freedesktop.portal.MockControl to play a pressed shortcut.
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.GlobalShortcuts"


def record(*words):
    print(" ".join(str(w) for w in words), flush=True)


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        record("Close")


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.session = None
        self.objects = []

    def respond(self, sender, token, results):
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        request = Request(self.bus, path)
        self.objects.append(request)
        # Answer after the call returned, as the real portal does.
        GLib.timeout_add(50, lambda: request.Response(dbus.UInt32(0), results) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        if interface == IFACE and prop == "version":
            return dbus.UInt32(1, variant_level=1)
        raise dbus.DBusException("org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        record("CreateSession")
        token = str(options["session_handle_token"])
        self.session = "%s/session/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        self.objects.append(Session(self.bus, self.session))
        return self.respond(sender, str(options["handle_token"]),
                            {"session_handle": dbus.String(self.session, variant_level=1)})

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        record("BindShortcuts", *["%s=%s" % (s[0], s[1].get("preferred_trigger", "")) for s in shortcuts])
        return self.respond(sender, str(options["handle_token"]), {})

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.method("org.freedesktop.portal.MockControl", in_signature="s")
    def Activate(self, shortcut):
        record("Activate", shortcut)
        self.Activated(dbus.ObjectPath(self.session), shortcut, dbus.UInt64(0), {})


def main():
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("portal mock: DBUS_SESSION_BUS_ADDRESS is not set")
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Portal(bus)
    _name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
