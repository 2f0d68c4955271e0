#!/usr/bin/env bash
# The text reminder on the real binary: "文字提示" run at once shows the stored two-line text
# in its own window, counts 关闭(8) down to 关闭(0) and closes by itself about nine seconds
# after it appeared; the settings window opens on a right click and its texts fit.
# Usage: reminder.sh TAVRIN_BINARY TEXT_FIT_CHECK_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1 fitcheck=$2
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up
a11y_up

export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config
mkdir -p "$XDG_CONFIG_HOME/tavrin"
printf '[文字提示]\r\n文本框1=第一行||第二行\r\n复选框=100\r\n组合框=8\r\n' |
    iconv -f UTF-8 -t GBK >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"

reminder_shown() { xdotool search --onlyvisible --name '^文字提示$' >/dev/null 2>&1; }

"${A11Y_ENV[@]}" "$tavrin" 文字提示 >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"
check "the reminder window opens" wait_until 15 reminder_shown
appeared=$(date +%s%N)
# One reading of the tree while it counts: the probe is slow on a loaded machine.
wait_until 10 a11y_has dialog 文字提示 || true
a11y_dump >"$DESKTOP_ENV_DIR/reminder.tsv" 2>/dev/null || true
check "it is a dialog named 文字提示 in the accessibility tree" grep -q $'^dialog\t文字提示\t' "$DESKTOP_ENV_DIR/reminder.tsv"
# The probe shows a line break as one blank; a "||" left in place would be two characters.
check "its text shows the two lines" grep -q $'^text\t第一行.第二行\t' "$DESKTOP_ENV_DIR/reminder.tsv"
check "the button counts down in its caption" grep -Eq $'^push button\t关闭\\([0-8]\\)\t' "$DESKTOP_ENV_DIR/reminder.tsv"
"$fitcheck" <"$DESKTOP_ENV_DIR/reminder.tsv" >"$DESKTOP_ENV_DIR/reminder.fit" 2>&1 && fit=0 || fit=$?
check "the reminder's texts fit" test "$fit" -eq 0
check "the window closes by itself" wait_until 30 bash -c "! xdotool search --onlyvisible --name '^文字提示$' >/dev/null 2>&1"
gone_ms=$((($(date +%s%N) - appeared) / 1000000))
# Its nine seconds at the least; the upper bound only catches a window that stays.
check "about nine seconds after it appeared (${gone_ms} ms)" test "$gone_ms" -ge 7500 -a "$gone_ms" -le 30000
check "the program keeps running" kill -0 "$pid"

# The settings window on a right click on the task's checkbox.
read -r x y < <(a11y_centre "文字提示(N)")
xdotool mousemove "$x" "$y" click 3
check "文字提示 settings open on a right click" wait_until 10 a11y_has "push button" "试听"
a11y_dump >"$DESKTOP_ENV_DIR/settings.tsv" 2>/dev/null || true
check "the stored text is in the settings window" grep -q $'^text\t第一行.第二行\t' "$DESKTOP_ENV_DIR/settings.tsv"
"$fitcheck" <"$DESKTOP_ENV_DIR/settings.tsv" >"$DESKTOP_ENV_DIR/settings.fit" 2>&1 && fit=0 || fit=$?
cat "$DESKTOP_ENV_DIR/settings.fit"
check "the settings window's texts fit" test "$fit" -eq 0
xdotool key Escape
check "Esc closes it" wait_until 10 bash -c "! a11y_dump 2>/dev/null | grep -q '试听'"
kill "$pid" && wait "$pid" 2>/dev/null || true

testlib_done
