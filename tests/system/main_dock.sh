#!/usr/bin/env bash
# The main window's auto-hide and effects on the real binary: docked at the right edge with
# only a sliver on the screen (openbox keeps a tenth of a window that moves itself on the
# screen, so the sliver is that), back flush with the edge when the pointer touches it, docked
# again when the pointer leaves, and saved docked; with the effects on, a window saved half off
# the left edge starts at the left edge and the program ends with that place saved, and starts
# and exits in a row keep the saved place.
# Usage: main_dock.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up
export QT_FONT_DPI=96
screen_width=1280

# start NAME SETTINGS: the program with a settings file of its own holding SETTINGS (UTF-8,
# one line a row).
start() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
    printf '%s\n' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 >"$ini"
    "$tavrin" >"$DESKTOP_ENV_DIR/tavrin-$1.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}
# "X Y W H" of the main window with the frame the window manager drew around it.
frame() {
    local id l r t b
    id=$(main_window)
    [[ -n $id ]] || return 1
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xwininfo -id "$id" 2>/dev/null | awk -v l="${l:-0}" -v r="${r:-0}" -v t="${t:-0}" -v b="${b:-0}" '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x - l, y - t, w + l + r, h + t + b}'
}
# Docked at the right edge: most of the window beyond it, no more than a tenth on the screen.
docked_right() {
    local x y w h
    read -r x y w h < <(frame) || return 1
    ((x < screen_width && screen_width - x <= w / 10 + 1))
}
flush_right() {
    local x y w h
    read -r x y w h < <(frame) || return 1
    ((x + w == screen_width))
}
at_left() {
    local x y w h
    read -r x y w h < <(frame) || return 1
    ((x == 0))
}
# The main window's left edge saved, in twips.
saved_left() {
    settings_text "$ini" | tr -d '\r' | awk -F= '/^\[/ { s = ($0 == "[主窗口]") } s && $1 == "左边距" { print $2 }'
}

# 1. Auto-hide at the right edge (OptionFlags 15, OptionChoices 1 = 3).
xdotool mousemove 100 400
start dock "$(printf '[设置]\n复选框=00000000011000010000000\n组合框=058003000000')"
check "the main window shows" wait_until 15 main_shown
check "it docks at the right edge with a sliver on the screen" wait_until 10 docked_right
check "  on top" output_matches _NET_WM_STATE_ABOVE xprop -id "$(main_window)" _NET_WM_STATE
read -r x y w h < <(frame)
xdotool mousemove $((screen_width - 1)) $((y + h / 2))
check "pointing at the sliver brings it back flush with the edge" wait_until 5 flush_right
xdotool mousemove 100 400
check "leaving it docks it again" wait_until 5 docked_right
sleep 1
xdotool mousemove 100 400 # a docked window, the pointer still: the window stays
check "  and it stays docked" docked_right
kill "$pid"
# The next start must not meet this window, nor hand its start over to this instance.
check "  and ends on request" wait_gone "$pid" 30
check "the docked place is saved" test "$(saved_left)" -gt 15000

# 2. The start and exit effects (OptionFlags 14): a window saved half off the left edge starts
#    at the left edge, and 退出 ends the program with that place saved.
start effects "$(printf '[设置]\n复选框=00000000011000100000000\n[主窗口]\n左边距=-2000\n上边距=1500')"
check "with the effects, the main window shows" wait_until 15 main_shown
check "  brought to the left edge" wait_until 15 at_left
at_left || echo "main_dock: the frame is at $(frame || echo unknown)" >&2
xdotool windowactivate --sync "$(main_window)" key alt+r
check "退出 ends the program after the exit effect" wait_gone "$pid" 10
check "  with the place at the left edge saved" test "$(saved_left)" -lt 200

# 3. Starts and exits with the effects leave the saved place as it was: the window comes back
#    with its client area where it was, and that is what the exit saves again.
saved_place() {
    settings_text "$ini" | tr -d '\r' |
        awk -F= '/^\[/ { s = ($0 == "[主窗口]") } s && $1 == "左边距" { l = $2 } s && $1 == "上边距" { t = $2 } END { print l, t }'
}
# "X Y W H" of the client area, once the start effect has given it its whole size.
client() {
    local id
    id=$(main_window)
    [[ -n $id ]] || return 1 # xwininfo without an id would wait for a click
    xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left [XY]/ {printf "%s ", $NF} /^ *(Width|Height):/ {printf "%s ", $NF} END {print ""}'
}
grown() {
    local a b
    a=$(client) && sleep 0.3 && b=$(client) && [[ $a == "$b" ]] && read -r _ _ _ h <<<"$a" && ((h > 100))
}
start place "$(printf '[设置]\n复选框=00000000011000100000000\n[主窗口]\n左边距=3000\n上边距=3000')"
for round in 1 2 3 4; do
    if ((round > 1)); then
        "$tavrin" >>"$DESKTOP_ENV_DIR/tavrin-place.out" 2>&1 &
        pid=$!
        desktop_track "$pid"
    fi
    check "start $round with the effects: the main window grows to its size" wait_until 15 grown
    read -r x y _ < <(client)
    check "  its client area at the saved place ($x $y)" test "$x $y" = "200 200"
    xdotool windowactivate --sync "$(main_window)" key alt+r
    check "  退出 ends the program after the exit effect" wait_gone "$pid" 10
    check "  the place saved unchanged ($(saved_place))" test "$(saved_place)" = "3000 3000"
done

testlib_done
