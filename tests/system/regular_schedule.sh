#!/usr/bin/env bash
# The weekly grid from the command line: the coming minute's second 0 shuts the machine down.
# Usage: regular_schedule.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --mocks login1
log=$(mock_log login1)
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-regular

# Too close to the minute's end the program may come up after second 0: aim one minute further.
now=$(date +%s)
ahead=60
if [ $((now % 60)) -ge 50 ]; then ahead=120; fi
target=$(((now / 60) * 60 + ahead))
day=$(date -d "@$target" +%u)
hour=$(date -d "@$target" +%H)
minute=$(date -d "@$target" +%M)
"$tavrin" 关机 "定时多次（常规）" "$day,$hour,$minute" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"

grid_stored() { settings_text "$XDG_CONFIG_HOME/tavrin/tavrin.ini" | grep -q '^复选框=[01]\{94\}'; }
check "the grid was confirmed" wait_until 10 grid_stored
check "nothing before the minute" test -z "$(grep '^PowerOff' "$log" || true)"
check "PowerOff at second 0 of the minute" wait_for_line "$log" '^PowerOff false$' $((ahead + 15))
late=$(($(date +%s) - target))
# A missed second 0 fires a minute late or never; a loaded machine may answer a few seconds late.
check "on time (${late} s after the minute began)" test "$late" -ge 0 -a "$late" -le 15
check "exactly one call" test "$(grep -c '^PowerOff' "$log")" -eq 1

testlib_done
