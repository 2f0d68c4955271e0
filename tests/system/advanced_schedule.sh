#!/usr/bin/env bash
# The dated-entry schedule as saved: an entry a few seconds ahead shuts the machine down.
# Usage: advanced_schedule.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --mocks login1
log=$(mock_log login1)
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-advanced
mkdir -p "$XDG_CONFIG_HOME/tavrin"

# Far enough ahead for a loaded machine to have the program up before the entry's second.
target=$(($(date +%s) + 10))
two() { printf '%02d' "$((10#$1 + 1))"; }
code=$(date -d "@$target" +%Y%m%d)$(two "$(date -d "@$target" +%H)")$(two "$(date -d "@$target" +%M)")$(two "$(date -d "@$target" +%S)")00
# Every field of the code is the list position; the year, month and day are themselves.
printf '100000关机 任务代码：%s\r\n000000重启 任务代码：----000000000001\r\n' "$code" |
    iconv -f UTF-8 -t GBK >"$XDG_CONFIG_HOME/tavrin/定时多次(高级).txt"
# 开始 starts the restored method: the main window was left on 定时多次(高级).
printf '[主窗口]\r\n组合框=0400005900005900000000\r\n' | iconv -f UTF-8 -t GBK >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
"$tavrin" "开始" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"

check "PowerOff at the entry's second" wait_for_line "$log" '^PowerOff false$' 30
late=$(($(date +%s) - target))
# A missed second fires never; a loaded machine may answer a few seconds late.
check "on time (${late} s after the entry's second)" test "$late" -ge 0 -a "$late" -le 15
check "the unchecked 重启 entry did not run" test -z "$(grep '^Reboot' "$log" || true)"

testlib_done
