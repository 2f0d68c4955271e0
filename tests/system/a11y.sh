# shellcheck shell=bash
# The accessibility bus for the system tests that read the program's widgets: sourced after
# desktop-env.sh and desktop_up. Programs started afterwards with A11Y_ENV register on it.
probe="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi_probe.py"

a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}

a11y_up() {
    local launcher child
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$DESKTOP_ENV_DIR/a11y.log" 2>&1 &
    launcher=$!
    desktop_track "$launcher"
    wait_until 10 a11y_bus_up || return 1
    # The launcher's own bus daemon is ours too, and ends with the rest.
    for child in $(ps -o pid= --ppid "$launcher"); do desktop_track "$child"; done
}

# Qt 6 registers only when told to, and never when given the bus address itself.
A11Y_ENV=(env -u AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)

a11y_dump() { /usr/bin/python3 "$probe" dump tavrin; }
# Succeeds once a showing widget of that role and name is in the tree.
a11y_has() { a11y_dump 2>/dev/null | awk -F'\t' -v r="$1" -v n="$2" '$1 == r && $2 == n { found = 1 } END { exit !found }'; }
a11y_centre() { /usr/bin/python3 "$probe" centre tavrin "$1"; }
# The focused widget as "role<TAB>name", and "1" or "0" for whether the widget NAME is checked.
a11y_focused() { /usr/bin/python3 "$probe" focused tavrin; }
a11y_checked() { /usr/bin/python3 "$probe" checked tavrin "$1"; }
