#!/usr/bin/env bash
# The close-programs task of the real program on a headless desktop. A window titled
# "Tavrin 测试窗口" and two processes of a uniquely named executable stand on the list;
# "tavrin 关闭程序" runs the task at once. Without option 8 the window is asked to close and
# does; with it the window's program is ended without being asked. The processes go both times.
# Usage: close_programs.sh TAVRIN_BINARY CLOSE_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
probe=$2
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up
title="Tavrin 测试窗口"
# At most 15 characters, so that even the kernel's short name of the process is the entry.
sleeper=tvsleep$$
cp /bin/sleep "$DESKTOP_ENV_DIR/$sleeper"

# Gone, or ended and not yet reaped.
ended() {
    local stat
    # read, not $(<...): a failed redirection there would end this errexit shell.
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
    [[ ${stat##*) } == Z* ]]
}
managed() { output_matches "$1" xprop -root _NET_CLIENT_LIST; }
exit_status() {
    local status=0
    wait "$1" || status=$?
    echo "$status"
}

# The probe window, once the window manager lists it.
start_probe() {
    probe_out=$DESKTOP_ENV_DIR/probe-$1.out
    "$probe" "$title" "$1" >"$probe_out" 2>&1 &
    probe_pid=$!
    desktop_track "$probe_pid"
    wait_for_line "$probe_out" '^window 0x[0-9a-f]+$' 10
    wait_until 10 managed "$(sed -n 's/^window //p' "$probe_out")"
}

start_sleepers() {
    "$DESKTOP_ENV_DIR/$sleeper" 600 &
    sleep1=$!
    "$DESKTOP_ENV_DIR/$sleeper" 600 &
    sleep2=$!
    desktop_track "$sleep1" "$sleep2"
}

# A settings folder with the list (and, given, the option flags), then the task at once.
start_tavrin() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    local folder=$XDG_CONFIG_HOME/tavrin
    mkdir -p "$folder"
    printf '1%s\r\n0never-run\r\n1%s\r\n' "$title" "$sleeper" | iconv -f UTF-8 -t GBK >"$folder/关闭程序.txt"
    if [[ -n ${2:-} ]]; then
        printf '[设置]\r\n复选框=%s\r\n' "$2" | iconv -f UTF-8 -t GBK >"$folder/tavrin.ini"
    fi
    "$tavrin" 关闭程序 >"$DESKTOP_ENV_DIR/tavrin-$1.out" 2>&1 &
    tavrin_pid=$!
    desktop_track "$tavrin_pid"
}

# 1. Politely: the window hears the request and closes; both processes end.
start_probe accept
start_sleepers
start_tavrin polite
check "the window is asked to close" wait_for_line "$probe_out" '^close requested$' 10
check "and closes by itself" wait_until 10 ended "$probe_pid"
check "with exit status 0" test "$(exit_status "$probe_pid")" -eq 0
check "the first process ends" wait_until 10 ended "$sleep1"
check "the second process ends" wait_until 10 ended "$sleep2"
check "the program keeps running" kill -0 "$tavrin_pid"
kill "$tavrin_pid"
wait "$tavrin_pid" 2>/dev/null || true

# 2. With "关闭程序时强制关闭" on, a window that would refuse to close is ended unasked.
start_probe refuse
start_sleepers
start_tavrin forced 00000000111000000000000
check "the window's program ends" wait_until 10 ended "$probe_pid"
check "without being asked to close" bash -c "! grep -q '^close requested$' '$probe_out'"
check "and not of its own accord" test "$(exit_status "$probe_pid")" -ne 0
check "the first process ends" wait_until 10 ended "$sleep1"
check "the second process ends" wait_until 10 ended "$sleep2"
kill "$tavrin_pid"
wait "$tavrin_pid" 2>/dev/null || true

testlib_done
