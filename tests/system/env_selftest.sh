#!/usr/bin/env bash
# Proves the headless desktop the system tests stand on: the private buses and what the
# mocks record and answer, a managed X window and its screenshot, and a teardown that
# leaves nothing running. Usage: env_selftest.sh [OUTPUT_DIR] (screenshots go there).
# Strict, as the system tests built on it will be: a step that fails outside a check ends the
# run and counts as a failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$PWD}
mkdir -p "$out"
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

login1() { dbus-send --system --print-reply=literal --dest=org.freedesktop.login1 "$@"; }
nm() { dbus-send --system --print-reply=literal --dest=org.freedesktop.NetworkManager "$@"; }
nm_active() {
    nm /org/freedesktop/NetworkManager org.freedesktop.DBus.Properties.Get \
        string:org.freedesktop.NetworkManager string:ActiveConnections | grep -o '/org/[^ ]*' | tr '\n' ' '
}
idle() {
    dbus-send --session --print-reply=literal --dest=org.gnome.Mutter.IdleMonitor \
        /org/gnome/Mutter/IdleMonitor/Core org.gnome.Mutter.IdleMonitor.GetIdletime
}
logged() { grep -qx -- "$2" "$(mock_log "$1")"; }
fails() { ! "$@" 2>/dev/null; }
same() { [[ $1 == "$2" ]] || { echo "  expected '$2', got '$1'"; return 1; }; }
# "W H" of a PNG, from its header; "not a PNG" otherwise.
png_size() {
    local b
    if [[ $(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
        echo "not a PNG"
        return
    fi
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3])) $(((b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7]))"
}
window_png() { local s; s=$(png_size "$1"); [[ $s != "not a PNG" && $s != "1280 800" ]]; }
# A caller with the wrong signature fails against the real service, so the mock must declare it.
declares_power_off_b() {
    login1 /org/freedesktop/login1 org.freedesktop.DBus.Introspectable.Introspect | tr -d '\n' |
        grep -Eq '<method name="PowerOff">[[:space:]]*<arg direction="in"[[:space:]]+type="b"'
}
managed() { [[ $1 =~ ^[0-9]+$ ]] && output_matches "$(printf '0x%x' "$1")(,|\$)" xprop -root _NET_CLIENT_LIST; }

outer_display=${DISPLAY-unset}
idle_file=$out/env_selftest.idle-ms
rm -f "$idle_file"

MOCK_NM_ACTIVE=pppoe,802-3-ethernet MOCK_IDLE_FILE=$idle_file desktop_up --mocks "login1 nm mutter"

echo "# environment"
check "runtime folder is private to us" same "$(stat -c '%a %u' "$XDG_RUNTIME_DIR")" "700 $(id -u)"
check "system bus is ours, not the machine's" same "${DBUS_SYSTEM_BUS_ADDRESS%%,*}" \
    "unix:path=$DESKTOP_ENV_DIR/system-bus.socket"

echo "# login1"
check "PowerOff(false) is answered" login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.PowerOff boolean:false
check "PowerOff(false) is logged" logged login1 "PowerOff false"
check "Reboot(true) is answered" login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.Reboot boolean:true
check "Reboot(true) is logged with its flag" logged login1 "Reboot true"
check "CanPowerOff answers yes" same "$(login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.CanPowerOff | xargs)" yes
session=$(login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.GetSessionByPID "uint32:$$" | xargs)
check "GetSessionByPID gives our session and logs the pid" logged login1 "GetSessionByPID $$"
check "the session path is c1" same "$session" /org/freedesktop/login1/session/c1
# Sent without waiting for the reply, so the line arrives after we start looking for it.
dbus-send --system --type=method_call --dest=org.freedesktop.login1 "$session" org.freedesktop.login1.Session.Lock
check "Lock on that session is logged" wait_for_line "$(mock_log login1)" "^Lock $session\$" 5
check "wait_for_line gives up on a line that never comes" fails wait_for_line "$(mock_log login1)" '^never$' 0.3
check "introspection declares PowerOff(b)" declares_power_off_b

echo "# login1 refusing"
MOCK_LOGIN1_REFUSE=PowerOff,Lock mock_start login1
answer=$(login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.PowerOff boolean:false 2>&1) || true
check "refused PowerOff fails with AccessDenied" same "$answer" \
    "Error org.freedesktop.DBus.Error.AccessDenied: Permission denied"
check "refused PowerOff is still logged" logged login1 "PowerOff false REFUSED"
check "refused Lock fails" fails login1 "$session" org.freedesktop.login1.Session.Lock
check "Suspend, not listed, is answered" login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.Suspend boolean:false
check "the restarted mock logged only its own calls" same "$(mock_calls login1 | tr '\n' '|')" \
    "PowerOff false REFUSED|Lock $session REFUSED|Suspend false|"

echo "# NetworkManager"
base=/org/freedesktop/NetworkManager
check "active connections come from MOCK_NM_ACTIVE" same "$(nm_active)" "$base/ActiveConnection/1 $base/ActiveConnection/2 "
check "each connection has its type" same "$(nm "$base/ActiveConnection/1" org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.NetworkManager.Connection.Active string:Type | xargs)" "variant pppoe"
check "DeactivateConnection is answered" nm "$base" org.freedesktop.NetworkManager.DeactivateConnection \
    "objpath:$base/ActiveConnection/1"
check "DeactivateConnection is logged" logged nm "DeactivateConnection $base/ActiveConnection/1"
check "a deactivated connection leaves the list" same "$(nm_active)" "$base/ActiveConnection/2 "

echo "# idle monitor"
check "idle time is 0 without a file" same "$(idle | xargs)" "uint64 0"
echo 12345 >"$idle_file"
check "idle time is read from the file on each call" same "$(idle | xargs)" "uint64 12345"
check "GetIdletime is logged with its answer" logged mutter "GetIdletime 12345"
rm -f "$idle_file"

echo "# X"
xmessage -title "env selftest" "hello" 2>/dev/null &
desktop_track $!
window=$(wait_until 10 xdotool search --onlyvisible --name '^env selftest$' >/dev/null &&
    xdotool search --onlyvisible --name '^env selftest$' | head -n 1) || true
check "an X client's window appears" test -n "$window"
check "the window manager manages it" managed "$window"
rm -f "$out"/env_selftest-*.png
desktop_screenshot "$out/env_selftest-screen.png"
check "screen shot is a 1280x800 PNG" same "$(png_size "$out/env_selftest-screen.png")" "1280 800"
desktop_screenshot "$out/env_selftest-window.png" '^env selftest$'
check "window shot is a PNG smaller than the screen" window_png "$out/env_selftest-window.png"

echo "# teardown"
pids=("${DESKTOP_ENV_PIDS[@]}")
dir=$DESKTOP_ENV_DIR
socket=/tmp/.X11-unix/X${DISPLAY#:}
desktop_down
alive=()
for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
check "none of the ${#pids[@]} started processes is left" same "${alive[*]}" ""
check "the work folder is gone" test ! -e "$dir"
check "the X server's socket is gone" test ! -e "$socket"
check "DISPLAY is as before" same "${DISPLAY-unset}" "$outer_display"
check "a second desktop_down is harmless" desktop_down

echo "# without X"
desktop_up --no-x --mocks login1
check "no DISPLAY" same "${DISPLAY-unset}" unset
check "only the two buses and the mock run" same "${#DESKTOP_ENV_PIDS[@]}" 3
check "the mock answers" login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.Hibernate boolean:false
check "and logs" logged login1 "Hibernate false"
desktop_down

testlib_done
