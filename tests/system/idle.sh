#!/usr/bin/env bash
# The idle method in the real program: from the X server in an X11 session, from the
# compositor in a Wayland session, and refused where no trustworthy source exists.
# Usage: idle.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

idle_file=$(mktemp)
MOCK_IDLE_FILE=$idle_file desktop_up --mocks "login1 mutter"
log=$(mock_log login1)

run_idle() { # NAME SESSION_TYPE [env...]
    local name=$1 type=$2
    shift 2
    mock_clear login1
    env XDG_CONFIG_HOME="$DESKTOP_ENV_DIR/config-$name" XDG_SESSION_TYPE="$type" "$@" \
        "$tavrin" 锁定 键鼠空闲 0,0,2 >"$DESKTOP_ENV_DIR/tavrin-$name.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}
stop() { kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; }
no_lock_for() { ! wait_for_line "$log" '^Lock ' "$1"; }

# X11 session: nobody touches the virtual display, so the X server reports it idle.
run_idle x11 x11
check "X11: Lock after two idle seconds" wait_for_line "$log" '^Lock ' 10
stop

# Wayland session: the compositor says the user has been away a minute.
echo 60000 >"$idle_file"
mock_clear mutter
run_idle wayland wayland
check "Wayland: Lock from the compositor's idle time" wait_for_line "$log" '^Lock ' 10
check "Wayland: the compositor was asked" grep -q '^GetIdletime 60000$' "$(mock_log mutter)"
stop

# Wayland session, user busy in native windows: the compositor's count stays at 0.
echo 0 >"$idle_file"
mock_clear mutter
run_idle busy wayland
check "Wayland: a working user is never locked" no_lock_for 5
# The user leaves: the compositor's idle watch says so, and nobody asks it every second.
echo 60000 >"$idle_file"
check "Wayland: Lock once the compositor's idle watch fires" wait_for_line "$log" '^Lock ' 10
check "Wayland: an idle watch was set" grep -q '^AddIdleWatch 1000 ' "$(mock_log mutter)"
few_questions() { (($(grep -c '^GetIdletime' "$(mock_log mutter)") <= 2)); }
check "Wayland: the compositor was not asked every second" few_questions
stop

# Wayland session without any idle source: Start refuses with a message.
run_idle nosource wayland DBUS_SESSION_BUS_ADDRESS=unix:path=$DESKTOP_ENV_DIR/no-such-bus
two_windows() { (($(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | wc -l) >= 2)); }
check "no source: a message box explains" wait_until 10 two_windows
check "no source: nothing locks" no_lock_for 3
stop
rm -f "$idle_file"

testlib_done
