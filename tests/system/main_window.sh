#!/usr/bin/env bash
# The main window on the real binary: a method named on the command line without its fields
# starts from the saved weekly grid and leaves it saved; the window keeps one size whatever
# method is chosen, at 96 and at 120 dpi; a saved place that would put it partly below or
# right of the screen is pulled in.
# Usage: main_window.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up
a11y_up
screen_w=1280 screen_h=800

ini_of() { echo "$DESKTOP_ENV_DIR/config-$1/tavrin/tavrin.ini"; }
write_ini() { # NAME TEXT: the settings file of that round, lines given in UTF-8 with \n
    mkdir -p "$(dirname "$(ini_of "$1")")"
    printf '%s' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 >"$(ini_of "$1")"
}
main_window_up() { [[ -n $(main_window) ]]; }
no_question() { [[ $(a11y_dump) != *您没有选择* ]]; }
# "W H" of the window, frame excluded, and whether its frame lies wholly on the screen.
window_size() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH/ {w=$2} /^HEIGHT/ {h=$2} END {print w, h}'; }
frame_on_screen() {
    local id=$1 x y w h l r t b
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    x=$X y=$Y w=$WIDTH h=$HEIGHT
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "frame $((x - l)),$((y - t)) to $((x + w + r)),$((y + h + b))"
    ((x - l >= 0 && y - t >= 0 && x + w + r <= screen_w && y + h + b <= screen_h))
}
stop() { kill "$1" 2>/dev/null || true; wait_gone "$1" 10 || true; }

# A grid of Monday, 08:00 and 08:30, saved; the bare command must neither empty nor ask.
grid=$(python3 -c 'b=["0"]*94; b[1]=b[8+8]=b[33]=b[33+30]="1"; print("".join(b))')
write_ini grid "$(printf '[定时多次(常规)]\n复选框=%s\n' "$grid")"
XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-grid "${A11Y_ENV[@]}" "$tavrin" 锁定 "定时多次（常规）" \
    >"$DESKTOP_ENV_DIR/tavrin-grid.out" 2>&1 &
pid=$!
desktop_track "$pid"
# A run greys 开始 out; the status line tells the time left, unknown for a grid.
check "the bare grid command starts a run" wait_until 15 a11y_has text "还剩时间：未知"
check "no question about the grid" no_question
check "the saved grid is kept" grep -q "^复选框=$grid" <(settings_text "$(ini_of grid)")
stop "$pid"

# One size per dpi whatever the method; a place saved for a smaller window (flush with the
# bottom-right corner at the nominal size) comes back inside the screen.
for dpi in 96 120; do
    write_ini "$dpi" "$(printf '[主窗口]\n左边距=%s\n上边距=%s\n组合框=0000005900005900000000\n' \
        $((screen_w * 15 - 4590)) $((screen_h * 15 - 5685)))"
    XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$dpi QT_FONT_DPI=$dpi "$tavrin" >"$DESKTOP_ENV_DIR/tavrin-$dpi.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    check "$dpi dpi: the main window shows" wait_until 15 main_window_up
    id=$(main_window)
    check "$dpi dpi: the restored window is on the screen" frame_on_screen "$id"
    first=$(window_size "$id")
    sizes=$first
    xdotool windowactivate --sync "$id" key alt+a
    # Down through all nine methods, then back up part of the way.
    for key in Down Down Down Down Down Down Down Down Up Up Up Up Up Up; do
        xdotool key "$key"
        sleep 0.3 # the window fits itself on a queued call
        sizes="$sizes; $(window_size "$id")"
    done
    echo "$dpi dpi sizes: $sizes"
    check "$dpi dpi: one size for every method" test -z "$(echo "$sizes" | tr ';' '\n' | sed 's/^ //' | grep -vx "$first")"
    stop "$pid"
    # The keys reached the method list: 定时一次 (2) was the last chosen, and saved at the end.
    check "$dpi dpi: the methods were gone through" grep -q '^组合框=02' <(settings_text "$(ini_of "$dpi")")
done

# A place comes back where it was left: two starts in a row keep the window and the saved
# edges where they were (the frame is known only once the window shows).
write_ini place "$(printf '[主窗口]\n左边距=3000\n上边距=3000\n')"
for round in 1 2; do
    XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-place "$tavrin" >"$DESKTOP_ENV_DIR/tavrin-place.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    check "start $round: the main window shows" wait_until 15 main_window_up
    at=$(xwininfo -id "$(main_window)" | awk '/Absolute upper-left/ {printf "%s ", $NF}')
    check "start $round: at the saved place ($at)" test "$at" = "200 200 "
    stop "$pid"
    check "start $round: the same edges saved" test "$(settings_text "$(ini_of place)" | grep -c '^[左上]边距=3000')" -eq 2
done

testlib_done
