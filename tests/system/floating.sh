#!/usr/bin/env bash
# The floating window on the real binary: the first start at the top left in the traffic-light
# style, on top, frameless and out of the task list, sized by the screen's dpi, and its settings
# section after exit; docking at the right edge and coming out under the pointer; hiding under
# the pointer unless Shift is held; the transparent time style letting clicks through to the
# window below; the right-click menu, the double click and the main window's button; its
# tooltips, which show though the window is never active.
# Usage: floating.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up
export QT_FONT_DPI=96

# start NAME [LINES]: the program with a settings file of its own whose section 悬浮窗 holds
# LINES (UTF-8, one key=value a line).
start() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
    if [[ -n ${2:-} ]]; then
        printf '[悬浮窗]\n%s\n' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 >"$ini"
    fi
    "$tavrin" >"$DESKTOP_ENV_DIR/tavrin-$1.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}
stop() { kill "$pid" 2>/dev/null || true; wait_gone "$pid" 10 || true; }
floating() { window_of 悬浮窗; }
floating_shown() { [[ -n $(floating) ]]; }
floating_hidden() { [[ -z $(floating) ]]; }
# "X Y W H" of the floating window.
geometry() {
    xdotool getwindowgeometry --shell "$(floating)" 2>/dev/null |
        awk -F= '/^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH/ {w=$2} /^HEIGHT/ {h=$2} END {print x, y, w, h}'
}
placed() { [[ $(geometry) == "$1" ]]; }
state_has() { output_matches "$1" xprop -id "$(floating)" _NET_WM_STATE; }
# "R G B" of the screen's pixel at X Y.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*srgba\{0,1\}(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
red_at() { read -r r g b < <(pixel "$1" "$2") && ((r > 180 && g < 90 && b < 90)); }
setting() { grep -qx "$1"$'\r' <(settings_text "$ini"); }

# 1. First start, at 120 dpi: 600 twips are 50 pixels, at the top left, red light on top.
xdotool mousemove 640 400
QT_FONT_DPI=120 start first
check "the first start shows the floating window" wait_until 15 floating_shown
check "  600 × 600 twips at the top left" wait_until 5 placed "0 0 50 50"
check "  always on top" state_has _NET_WM_STATE_ABOVE
check "  out of the task list" state_has _NET_WM_STATE_SKIP_TASKBAR
check "  without a frame" output_matches '= 0, 0, 0, 0$' xprop -id "$(floating)" _NET_FRAME_EXTENTS
check "  the traffic light's red lamp is lit" wait_until 5 red_at 25 11
check "  the main window keeps the keyboard" test "$(xdotool getactivewindow)" = "$(main_window)"
stop
for line in 左边距=0 上边距=0 宽=600 高=600 显示悬浮窗=1 始终在上=1 自动隐藏=0 自动隐藏时闪烁=0 \
    自动隐藏的位置=0 鼠标指向时隐藏=0 无边框=0 字体颜色=0 背景图片= 样式=0; do
    check "the section holds $line after exit" setting "$line"
done
check "  and the colours of the main window" grep -qE '^边框颜色=-?[0-9]+' <(settings_text "$ini")

# 2. Docked at the right edge (on top even though 始终在上 is off): a 50-twip strip, 3
#    pixels, stays; pointing at it brings the window out flush with the edge. Openbox keeps a
#    tenth of a window that moves itself on the screen: 4 pixels of this one.
docked() { placed "1277 300 40 40" || placed "1276 300 40 40"; }
start dock "$(printf '左边距=6000\n上边距=4500\n始终在上=0\n自动隐藏=1\n自动隐藏的位置=3\n样式=1')"
check "docked, only the strip is on the screen" wait_until 15 docked
check "  on top" state_has _NET_WM_STATE_ABOVE
xdotool mousemove 1279 320
check "pointing at the strip brings it out at the edge" wait_until 5 placed "1240 300 40 40"
xdotool mousemove 1100 320
check "leaving it docks it again" wait_until 5 docked
stop
check "the edge and the place are saved" setting 自动隐藏的位置=3

# 3. Hidden under the pointer, back once the pointer leaves its area; Shift keeps it.
xdotool mousemove 100 100
start hide "$(printf '左边距=6000\n上边距=4500\n鼠标指向时隐藏=1\n样式=1')"
check "the window shows away from the pointer" wait_until 15 placed "400 300 40 40"
xdotool mousemove 420 320
check "the pointer over it hides it" wait_until 5 floating_hidden
xdotool mousemove 425 325
sleep 0.5
check "  while the pointer stays in its area" floating_hidden
xdotool mousemove 100 100
check "it comes back once the pointer has left" wait_until 5 floating_shown
xdotool keydown shift mousemove 420 320
sleep 1
check "with Shift held it stays" floating_shown
xdotool keyup shift mousemove 100 100
stop

# 4. The transparent time: over a window that reports its clicks, some points of the floating
#    window's area are its characters and take the pointer, the rest lets it through.
xev -geometry 400x250+60+60 -event button >"$DESKTOP_ENV_DIR/xev.out" 2>&1 &
desktop_track $!
check "the probe window is up" wait_until 10 bash -c "xdotool search --onlyvisible --name '^Event Tester\$' >/dev/null"
start clear "$(printf '左边距=1500\n上边距=1500\n宽=4500\n高=2250\n样式=2')"
check "the transparent window shows" wait_until 15 floating_shown
sleep 1
# The window under the pointer is the floating window or the frame the window manager put
# around it.
own=$(floating)
frame=$(printf '%d' "$(xwininfo -children -id "$own" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')")
stroke="" gap=""
for y in $(seq 105 10 245); do
    for x in $(seq 105 6 395); do
        under=$(xdotool mousemove "$x" "$y" getmouselocation --shell | sed -n 's/^WINDOW=//p')
        if [[ $under == "$own" || $under == "$frame" ]]; then stroke=${stroke:-"$x $y"}; else gap=${gap:-"$x $y"}; fi
    done
done
echo "a character at ${stroke:-none}, a gap at ${gap:-none}"
check "the characters take the pointer" test -n "$stroke"
check "  the space between them does not" test -n "$gap"
pressed() { grep -q ButtonPress "$DESKTOP_ENV_DIR/xev.out"; }
: >"$DESKTOP_ENV_DIR/xev.out"
read -r x y <<<"${stroke:-0 0}"
xdotool mousemove "$x" "$y" click 1
sleep 1
check "a click on a character stays with the floating window" bash -c "! grep -q ButtonPress '$DESKTOP_ENV_DIR/xev.out'"
read -r x y <<<"${gap:-0 0}"
xdotool mousemove "$x" "$y" click 1
check "a click between them reaches the window below" wait_until 5 pressed
stop

# 5. With a tray: the right-click menu sets the style, a double click hides and brings back the
#    main window, and the main window's 悬浮窗 button hides the floating window.
trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
    >"$DESKTOP_ENV_DIR/trayer.log" 2>&1 &
desktop_track $!
tray_up() { xdotool search --class '^trayer$' >/dev/null 2>&1; }
check "the tray host is up" wait_until 10 tray_up
xdotool mousemove 100 100
start menu "$(printf '左边距=6000\n上边距=4500')"
check "the window shows" wait_until 15 floating_shown
sleep 1.5 # the end of start-up, from which the tray and the menu answer
xdotool mousemove 420 320 click 3
sleep 0.5
# 隐藏主窗口, 开始计时, 立即, 选中, 设置..., 显示悬浮窗, 悬浮窗 › 始终在上 … 字体颜色, 红绿灯, 时间.
xdotool key --delay 150 Down Down Down Down Down Down Down Right Down Down Down Down Down Down Down Down Down Down Return
main_hidden() { [[ -z $(main_window) ]]; }
xdotool mousemove 420 320 sleep 0.3 click --repeat 2 --delay 80 1
check "a double click on it hides the main window" wait_until 10 main_hidden
xdotool click --repeat 2 --delay 80 1
check "another brings it back" wait_until 10 main_shown
xdotool mousemove 100 100
xdotool windowactivate --sync "$(main_window)" key alt+y
check "the main window's 悬浮窗 button hides it" wait_until 5 floating_hidden
stop
check "the style chosen in the menu is saved" setting 样式=1
check "  and the window as hidden" setting 显示悬浮窗=0

# 6. Its tooltips, though it never becomes the active window: over the time the remaining time
#    of the run and the date, over the grip its hint.
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"
a11y_up
tip() { a11y_dump 2>/dev/null | awk -F'\t' '$1 == "tool tip" { print $2 }'; }
tip_matches() { [[ $(tip) =~ $1 ]]; }
no_tip() { [[ -z $(tip) ]]; }
xdotool mousemove 100 100
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-tips
mkdir -p "$XDG_CONFIG_HOME/tavrin"
ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
printf '[悬浮窗]\n左边距=6000\n上边距=4500\n宽=1800\n高=1200\n样式=1\n' | sed 's/$/\r/' |
    iconv -f UTF-8 -t GB18030 >"$ini"
"${A11Y_ENV[@]}" "$tavrin" 锁定 倒计时 1,0,0 >"$DESKTOP_ENV_DIR/tavrin-tips.out" 2>&1 &
pid=$!
desktop_track "$pid"
check "the window shows during a run" wait_until 15 placed "400 300 120 80"
check "  the main window keeps the keyboard" test "$(xdotool getactivewindow)" = "$(main_window)"
today=$(date +%Y年%m月%d日)
xdotool mousemove 460 340
check "the pointer resting on the time shows the remaining time and the date" \
    wait_until 10 tip_matches "^还剩.*[0-9]+.* · $today · 星期.\$"
echo "tooltip: $(tip)"
xdotool mousemove 100 100
check "  gone once the pointer leaves" wait_until 10 no_tip
xdotool mousemove 517 377
check "resting on the grip shows its hint" wait_until 10 tip_matches '^调整悬浮窗大小$'
stop

testlib_done
