#!/usr/bin/env bash
# The timing methods in the real program on a headless desktop with a mock logind.
# Usage: methods.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --mocks login1
log=$(mock_log login1)

# A program that is not running counts as closed at once: two seconds later the session locks.
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-program
started=$(date +%s%N)
"$tavrin" 锁定 程序监测 关闭后,0,0,2,某个不存在的程序 >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"
check "Lock arrives" wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 20
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
# Never before its two seconds; the upper bound only catches a hang (start-up under load).
check "about three seconds after start (${elapsed_ms} ms)" test "$elapsed_ms" -ge 1900 -a "$elapsed_ms" -le 20000
check "the condition was stored" grep -q '^文本框=某个不存在的程序' <(settings_text "$XDG_CONFIG_HOME/tavrin/tavrin.ini")
check "the program keeps running" kill -0 "$pid"

testlib_done
