#!/usr/bin/python3
"""Stands in for NetworkManager on a private system bus and records every call it receives.

MOCK_NM_ACTIVE lists the types of the active connections in order, e.g.
"pppoe,802-3-ethernet"; they become ActiveConnection/1, /2, ...
One line per call on stdout: the method, then its arguments.
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.NetworkManager"
PATH = "/org/freedesktop/NetworkManager"
MANAGER = "org.freedesktop.NetworkManager"
ACTIVE = "org.freedesktop.NetworkManager.Connection.Active"
PROPERTIES = "org.freedesktop.DBus.Properties"


class NotActive(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.NetworkManager.ConnectionNotActive"


class UnknownProperty(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.UnknownProperty"


def record(*words):
    print(" ".join(words), flush=True)


class PropertyObject(dbus.service.Object):
    """Answers Properties.Get/GetAll from the dict that properties() returns per interface."""

    def properties(self, interface):
        raise NotImplementedError

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        record("Get", self._object_path, str(interface), str(name))
        props = self.properties(str(interface))
        if str(name) not in props:
            raise UnknownProperty(f"No such property {interface}.{name}")
        return props[str(name)]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        record("GetAll", self._object_path, str(interface))
        return dbus.Dictionary(self.properties(str(interface)), signature="sv")


class ActiveConnection(PropertyObject):
    def __init__(self, bus, path, kind):
        super().__init__(bus, path)
        self.kind = kind

    def properties(self, interface):
        if interface != ACTIVE:
            return {}
        return {"Type": dbus.String(self.kind)}


class Manager(PropertyObject):
    def __init__(self, bus, kinds):
        super().__init__(bus, PATH)
        self.active = []
        for index, kind in enumerate(kinds, start=1):
            self.active.append(ActiveConnection(bus, f"{PATH}/ActiveConnection/{index}", kind))

    def properties(self, interface):
        if interface != MANAGER:
            return {}
        paths = [dbus.ObjectPath(c._object_path) for c in self.active]
        return {"ActiveConnections": dbus.Array(paths, signature="o")}

    @dbus.service.method(MANAGER, in_signature="o")
    def DeactivateConnection(self, path):
        record("DeactivateConnection", str(path))
        for connection in self.active:
            if connection._object_path == str(path):
                # Gone from the list as with the real service, so a second pass finds nothing.
                self.active.remove(connection)
                connection.remove_from_connection()
                return
        raise NotActive("Not active")


def main():
    if not os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"):
        sys.exit("NetworkManager mock: DBUS_SYSTEM_BUS_ADDRESS is not set; refusing to use the real system bus")
    kinds = [k.strip() for k in os.environ.get("MOCK_NM_ACTIVE", "").split(",") if k.strip()]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    Manager(bus, kinds)
    _name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)  # dropping it gives the name up
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
