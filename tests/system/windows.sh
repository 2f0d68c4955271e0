#!/usr/bin/env bash
# The program's windows as the window manager and a screen reader see them, on the real
# binary: the frame each window asks for and its icon; the prompt's countdown and task read
# from the accessibility tree; a missing prompt sound told in a box that holds nothing, so
# the task runs when the wait is over; a reminder that fires while the reminder's settings
# window or a list window is open answers at once.
# Usage: windows.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up --mocks login1
a11y_up
log=$(mock_log login1)

count_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
shown() { [[ -n $(window_of "$1") ]]; }
at_least() { (($(count_named "$1") >= $2)); }
# _MOTIF_WM_HINTS functions: 1 all, 2 resize, 4 move, 8 minimise, 16 maximise, 32 close.
mwm_functions() { xprop -id "$1" _MOTIF_WM_HINTS | awk -F'[=,] *' '{ print $3 }'; }
has_function() { (($(mwm_functions "$1") & $2)); }
# Read whole before matching: grep -q would end xprop early, a failure under pipefail.
has_icon() {
    local out
    out=$(xprop -id "$1" _NET_WM_ICON 2>/dev/null) && [[ $out == *'Icon ('* ]]
}
allowed() {
    local out
    out=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) && [[ $out == *"$2"* ]]
}
# What a window's frame offers: the functions it asks for and the icon it carries.
frame_is() {
    local id=$1 min=$2 close=$3
    has_icon "$id" || return 1
    ! has_function "$id" 16 || return 1
    ! allowed "$id" _NET_WM_ACTION_MAXIMIZE || return 1
    [[ $(has_function "$id" 8 && echo 1 || echo 0) == "$min" ]] || return 1
    [[ $(has_function "$id" 32 && echo 1 || echo 0) == "$close" ]]
}

# The reminder, not its settings window (which has 试听), shows TEXT.
reminder_shows() {
    local dump
    dump=$(a11y_dump 2>/dev/null) || return 1
    grep -q $'^text\t'"$1"$'\t' <<<"$dump" && ! grep -q $'^push button\t试听\t' <<<"$dump"
}

start_tavrin() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    printf '%s' "$2" | iconv -f UTF-8 -t GB18030 >"$ini"
    shift 2
    "${A11Y_ENV[@]}" "$tavrin" "$@" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}

# 1. 锁定 at once with the prompt, its sound on and the file gone: the prompt counts, the
# box that tells of the sound holds nothing, the task runs when the wait of ten seconds is
# over with nobody at the machine.
start_tavrin prompt $'[设置]\r\n复选框=11000000110000000000000\r\n组合框=009000000000\r\n文本框0=/gone/tip.wav\r\n' 锁定
check "the prompt opens" wait_until 15 shown 提示
check "the sound's failure is told beside it" wait_until 10 at_least Tavrin 2
prompt=$(window_of 提示)
check "the prompt's frame has no buttons and the program's icon" frame_is "$prompt" 0 0
check "  the box belongs to the prompt, above it" owned_by "$prompt" Tavrin
# openbox draws a minimise button on every frame; on the prompt it does nothing.
xdotool windowminimize "$prompt" 2>/dev/null || true
sleep 1
check "  minimising the prompt leaves it on the screen" wait_until 5 shown 提示
a11y_dump >"$DESKTOP_ENV_DIR/prompt.tsv" 2>/dev/null || true
check "a screen reader reads its countdown" grep -Eq $'^label\t[0-9]{2}分[0-9]{2}秒\t' "$DESKTOP_ENV_DIR/prompt.tsv"
check "  and its task" grep -Eq $'^label\t *锁定\t' "$DESKTOP_ENV_DIR/prompt.tsv"
for id in $(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null); do
    check "every window carries the program's icon ($id)" has_icon "$id"
done
check "the task runs when the wait is over, the box still open" wait_for_line "$log" '^Lock ' 30
check "  and the box is still there" at_least Tavrin 2
kill "$pid" && wait "$pid" 2>/dev/null || true

# 2. A countdown of 15 seconds to the reminder; while it runs, the reminder's settings window is open with
# a text not yet saved. The reminder shows that text, the settings window closes unsaved,
# and the reminder answers Enter at once.
main=$'[主窗口]\r\n组合框=0000001500005900000000\r\n复选框=000000000010\r\n[文字提示]\r\n文本框1=存储的文字\r\n复选框=000\r\n'
start_tavrin reminder "$main"
check "the main window opens" wait_until 15 shown Tavrin
main_id=$(window_of Tavrin)
check "the main window offers minimise and close, and carries the icon" frame_is "$main_id" 1 1
read -r rx ry < <(a11y_centre "文字提示(N)")
read -r gx gy < <(a11y_centre "关闭程序(I)")
xdotool windowactivate --sync "$main_id" >/dev/null 2>&1 || true
xdotool key Return
xdotool mousemove "$rx" "$ry" click 3
check "the reminder's settings open during the run" wait_until 10 shown 文字提示
settings_id=$(window_of 文字提示)
check "  with close alone and the icon" frame_is "$settings_id" 0 1
xdotool windowactivate --sync "$settings_id" >/dev/null 2>&1 || true
xdotool key ctrl+a
xdotool type --delay 20 'not saved'
check "the reminder shows the text the settings window shows" wait_until 30 reminder_shows 'not saved'
check "  and the settings window closed" wait_until 5 bash -c "(($(count_named 文字提示) == 1))"
reminder_id=$(window_of 文字提示)
check "  the reminder offers close alone and carries the icon" frame_is "$reminder_id" 0 1
check "  nothing was saved" grep -q '^文本框1=存储的文字' <(settings_text "$ini")
xdotool windowactivate --sync "$reminder_id" >/dev/null 2>&1 || true
xdotool key Return
check "  Enter closes the reminder" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^文字提示$' >/dev/null 2>&1"

# 3. The same over the close-programs list: the reminder's 关闭 answers a click while the
# list stays open.
xdotool windowactivate --sync "$main_id" >/dev/null 2>&1 || true
xdotool key Return
xdotool mousemove "$gx" "$gy" click 3
check "the close-programs list opens during the run" wait_until 10 shown 关闭程序
check "  with close alone and the icon" frame_is "$(window_of 关闭程序)" 0 1
check "the reminder fires over it" wait_until 30 shown 文字提示
check "  and belongs to it" owned_by "$(window_of 关闭程序)" 文字提示
read -r cx cy < <(a11y_centre "关闭(A)")
xdotool mousemove "$cx" "$cy" click 1
check "  its 关闭 answers a click" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^文字提示$' >/dev/null 2>&1"
check "  and the list stays open" shown 关闭程序
kill "$pid" && wait "$pid" 2>/dev/null || true

testlib_done
