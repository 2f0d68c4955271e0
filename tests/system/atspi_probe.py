#!/usr/bin/python3
"""Reads the running program's widgets over the accessibility bus.

  atspi_probe.py dump APP        one line per showing widget of APP:
                                 role<TAB>name<TAB>x<TAB>y<TAB>width<TAB>height<TAB>window
  atspi_probe.py centre APP NAME the screen point in the middle of the first showing widget
                                 named NAME: "x y"
  atspi_probe.py focused APP     the widget with the keyboard focus: role<TAB>name
  atspi_probe.py checked APP NAME
                                 "1" when the first showing widget named NAME is checked, else "0"
Only single properties are asked for: Qt 6.4 crashes on Properties.GetAll.
"""
import sys

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

SCREEN = Atspi.CoordType.SCREEN
warnings.simplefilter("ignore", DeprecationWarning)


def app_named(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def walk(node, window, out, top=False):
    try:
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            return
        role = node.get_role_name()
        name = node.get_name() or ""
        if top or role in ("dialog", "alert"):
            window = name
        if role == "text":
            text = node.get_text_iface()
            if text is not None:
                name = text.get_text(0, text.get_character_count())
        comp = node.get_component_iface()
        if comp is not None:
            r = comp.get_extents(SCREEN)
            out.append((role, name, r.x, r.y, r.width, r.height, window, node))
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                walk(child, window, out)
    except gi.repository.GLib.Error:
        pass


def main():
    command, app_name = sys.argv[1], sys.argv[2]
    app = app_named(app_name)
    if app is None:
        print(f"no application {app_name} on the accessibility bus", file=sys.stderr)
        return 1
    nodes = []
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        if child is not None:
            walk(child, "", nodes, top=True)
    if command == "dump":
        for n in nodes:
            print("\t".join(str(v).replace("\t", " ").replace("\n", " ") for v in n[:7]))
        return 0
    if command == "focused":
        for n in nodes:
            if n[7].get_state_set().contains(Atspi.StateType.FOCUSED):
                print(f"{n[0]}\t{n[7].get_name() or ''}")
                return 0
        return 1
    if command == "checked":
        for n in nodes:
            if (n[7].get_name() or "") == sys.argv[3]:
                print("1" if n[7].get_state_set().contains(Atspi.StateType.CHECKED) else "0")
                return 0
        print(f"nothing named {sys.argv[3]}", file=sys.stderr)
        return 1
    if command == "centre":
        for role, name, x, y, w, h, _, _ in nodes:
            if name == sys.argv[3]:
                print(x + w // 2, y + h // 2)
                return 0
        print(f"nothing named {sys.argv[3]}", file=sys.stderr)
        return 1
    return 2


sys.exit(main())
