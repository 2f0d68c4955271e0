#!/usr/bin/env bash
# The real program on a headless desktop with a mock logind: a countdown that shuts down, a
# task run at once from the command line, and a shut-down the system refuses.
# Usage: spine.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

MOCK_NM_ACTIVE=pppoe,802-3-ethernet desktop_up --mocks "login1 nm"
log=$(mock_log login1)

start_tavrin() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    shift
    "$tavrin" "$@" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
}
count() { grep -c -x -- "$1" "$log" || true; }

# 1. A two-second countdown ends in one PowerOff(false) about three seconds after start.
mock_clear login1
started=$(date +%s%N)
start_tavrin countdown 关机 倒计时 0,0,2
check "PowerOff(false) arrives" wait_for_line "$log" '^PowerOff false$' 20
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
# Never before its two seconds; the upper bound only catches a hang, since a loaded machine
# can take seconds to start the program.
check "after about three seconds (${elapsed_ms} ms)" test "$elapsed_ms" -ge 1900 -a "$elapsed_ms" -le 20000
check "the program ends" wait_gone "$pid" 10
check "exactly one PowerOff" test "$(count 'PowerOff false')" -eq 1
check "settings hold the notice" grep -q '^注意=此文件是 Tavrin 程序的配置文件' <(settings_text "$ini")
check "settings hold the main window" grep -q '^组合框=0000000200005900000000' <(settings_text "$ini")
check "settings use CR LF" grep -q $'\r$' "$ini"

# 2. A task name alone runs at once: the own session is locked, the program stays.
mock_clear login1
start_tavrin locknow 锁定
check "Lock of the own session" wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 10
check "the program keeps running" kill -0 "$pid"
check "its main window is shown" wait_until 10 main_shown
kill "$pid" && wait "$pid" 2>/dev/null || true

# 3. Hang up deactivates the dial-up connection only; monitor off without DPMS does no harm.
start_tavrin hangup 挂断连接
nm_log=$(mock_log nm)
check "the PPPoE connection is deactivated" \
    wait_for_line "$nm_log" '^DeactivateConnection /org/freedesktop/NetworkManager/ActiveConnection/1$' 10
never_deactivated_2() { ! wait_for_line "$nm_log" '^DeactivateConnection .*/ActiveConnection/2$' 1 2>/dev/null; }
check "the Ethernet connection is left alone" never_deactivated_2
kill "$pid" && wait "$pid" 2>/dev/null || true
start_tavrin monitoroff 关闭显示器
check "monitor off on a server without DPMS keeps the program running" wait_until 10 main_shown
check "  and still alive" kill -0 "$pid"
kill "$pid" && wait "$pid" 2>/dev/null || true

# 4. A refused shut-down is reported and the program keeps running with its state saved.
MOCK_LOGIN1_REFUSE=PowerOff mock_start login1
start_tavrin refused 关机 倒计时 0,0,1
check "the refused PowerOff was asked" wait_for_line "$log" '^PowerOff false REFUSED$' 10
two_windows() { (($(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | wc -l) >= 2)); }
check "a message box stands beside the main window" wait_until 10 two_windows
desktop_screenshot "$DESKTOP_ENV_DIR/refused.png" >/dev/null 2>&1 || true
check "the program is still running" kill -0 "$pid"
check "its state was saved" grep -q '^复选框=100000000000' <(settings_text "$ini")
kill "$pid" && wait "$pid" 2>/dev/null || true

# 5. The single-task command line reports a refusal the same way.
mock_clear login1
start_tavrin refusednow 关机
check "the refused PowerOff of the single task was asked" wait_for_line "$log" '^PowerOff false REFUSED$' 10
check "  and reported in a box beside the main window" wait_until 10 two_windows
check "  and the program keeps running" kill -0 "$pid"

testlib_done
