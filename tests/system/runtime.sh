#!/usr/bin/env bash
# The real program's command line and end: a bad field changes nothing, a line break never
# reaches the settings file, the once method fires across a month's end, and SIGTERM, SIGINT
# and SIGHUP save the state and exit 0.
# Usage: runtime.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --mocks login1
log=$(mock_log login1)

# Starts the program in a settings folder of its own; $pid and $ini name it.
start_tavrin() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    shift
    "$@" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
}
# Writes a GBK settings file with CR LF line ends from the lines given.
seed_settings() {
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t GBK >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
}
boxes() { (($(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | wc -l) >= 2)); }
never_locked() { ! wait_for_line "$log" '^Lock ' "$1" 2>/dev/null; }

# 1. A missing threshold: one message, no lock, the stored threshold stays.
mock_clear login1
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-missing
seed_settings '[内存监测]' '组合框=00000300' '[内存监测历史纪录]' '0=123456'
start_tavrin missing "$tavrin" 锁定 内存监测 大于
check "a message box stands beside the main window" wait_until 10 boxes
check "no lock within five seconds" never_locked 5
check "the stored threshold stays" grep -q '^0=123456' <(settings_text "$ini")
check "the stored condition stays" grep -q '^组合框=00000300' <(settings_text "$ini")
kill "$pid" && wait "$pid" 2>/dev/null || true

# 2. A line break in the program's name never becomes lines of the settings file.
mock_clear login1
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-planted
seed_settings '[程序监测]' '文本框=stored'
start_tavrin planted "$tavrin" "锁定 程序监测 关闭后,0,0,1,x"$'\r\n[设置]\r\n复选框=00000000000010000000000\r\n[主窗口]\r\n复选框=000010000000'
check "the planted name is refused in a message box" wait_until 10 boxes
kill -TERM "$pid"
check "the program ends on SIGTERM" wait_gone "$pid" 10
sections=$(settings_text "$ini" | grep '^\[' | tr -d '\r' | sort | tr '\n' ' ')
check "only the program's own sections ($sections)" test "$sections" = "[主窗口] [悬浮窗] [注意] [程序监测] "
check "the stored name stays" grep -q '^文本框=stored' <(settings_text "$ini")
# A plain start afterwards must not lock by itself.
start_tavrin planted "$tavrin"
check "a plain start shows the main window" wait_until 10 main_shown
check "and does not lock" never_locked 4
kill "$pid" && wait "$pid" 2>/dev/null || true

# 3. Day 31 on 30 November targets 1 December 00:00 and fires then. The clock is faked with
# libfaketime, which a sanitizer build's own interceptors keep from working: skipped there.
# Read whole before matching: grep -q ending ldd early fails the pipe under pipefail.
if [[ $(ldd "$tavrin") == *libasan* ]]; then
    echo "skip - the once method under faketime (sanitizer build)"
else
    mock_clear login1
    # Twenty seconds ahead: a machine busy building beside the tests may take many seconds
    # to start the program, and a start after midnight would find the time already gone.
    start_tavrin once env TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 \
        faketime -f '@2026-11-30 23:59:40' "$tavrin" 锁定 定时一次 31,0,0,0
    check "Lock at 1 December 00:00" wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 45
    # faketime runs the program as its child: that one is ended first, or it would stay
    # and take the next start's command line.
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
        kill "$child" 2>/dev/null && wait_gone "$child" 10 || true
    done
    kill "$pid" && wait "$pid" 2>/dev/null || true
fi

# 4. The signals of a session's end save the state without the exit question and exit 0.
mock_clear login1
for signal in TERM INT HUP; do
    start_tavrin "signal-$signal" "$tavrin" 锁定 倒计时 0,5,0
    # The notice is written once the handlers are in place.
    check "SIG$signal: the program has started" wait_until 10 test -s "$ini"
    mine_shown() { xdotool search --onlyvisible --pid "$pid" --name '^Tavrin$' >/dev/null 2>&1; }
    check "SIG$signal: its main window is shown" wait_until 10 mine_shown
    kill -s "$signal" "$pid"
    status=0
    wait_gone "$pid" 10 || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?
    check "SIG$signal: exit status 0 (was $status)" test "$status" -eq 0
    check "SIG$signal: the tasks were saved" grep -q '^复选框=000010000000' <(settings_text "$ini")
    check "SIG$signal: the countdown was saved" grep -q '^组合框=0000050000' <(settings_text "$ini")
done
check "no lock from the countdowns" never_locked 0

testlib_done
