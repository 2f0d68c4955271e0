#!/usr/bin/env bash
# The tray icon in a real XEmbed tray, its menu, global hotkeys on the X server, a hotkey
# refused while a modal window is open, and the machine shutting down during a run.
# Usage: tray.sh TAVRIN_BINARY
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
trayer --edge top --align left --widthtype request --height 32 --SetDockType true \
    >"$DESKTOP_ENV_DIR/trayer.log" 2>&1 &
trayer_pid=$!
desktop_track "$trayer_pid"
tray_up() { xdotool search --class '^trayer$' >/dev/null 2>&1; }
check "the tray host is up" wait_until 10 tray_up

# Hotkeys: id 0 Ctrl+Alt+K (show or hide), id 5 Ctrl+Alt+L (lock); the rest switched off.
hotkeys=110075000066000067000068000069110076000071000072000073000074000075000076000077
flags=00000000011000000000000
start_tavrin() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    shift
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
    # The floating window, on top at the tray's corner, would take the clicks meant for the icon.
    printf '[设置]\r\n复选框=%s\r\n热键=%s\r\n[悬浮窗]\r\n显示悬浮窗=0\r\n' "$flags" "$hotkeys" |
        iconv -f UTF-8 -t GBK >"$ini"
    out=$DESKTOP_ENV_DIR/tavrin-$(basename "$XDG_CONFIG_HOME").out
    "${A11Y_ENV[@]}" "$tavrin" "$@" >"$out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}
count() { grep -c -x -- "$1" "$log" || true; }
main_hidden() { [[ -z $(main_window) ]]; }
icon() { xdotool search --name '^tavrin$' 2>/dev/null | head -1; }
icon_docked() { [[ -n $(icon) ]]; }
click_icon() { xdotool mousemove --window "$(icon)" 8 8 sleep 0.2 click "$@"; }

start_tavrin main
check "the main window is shown" wait_until 10 main_shown
check "the tray icon is docked in the tray" wait_until 10 icon_docked
main=$(main_window)
main_pid=$pid
check "with a tray the main window is out of the task list" \
    bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
# Let the program finish start-up: it acts on hotkeys and tray clicks only from its end on.
sleep 1

# 1. A right click opens the menu; through 立即 › 锁定 the session is locked.
mock_clear login1
click_icon 3
sleep 0.5
# Item 0, 开始计时, then 立即 (取消计时 is greyed out while no run is active): its fifth task.
xdotool key --delay 150 Down Down Down Right Down Down Down Down Return
check "立即 › 锁定 from the tray menu locks the session" \
    wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 10
check "  once" test "$(count 'Lock /org/freedesktop/login1/session/c1')" -eq 1

# 2. A double click hides the main window, another brings it back.
click_icon --repeat 2 --delay 80 1
check "a double click hides the main window" wait_until 10 main_hidden
click_icon --repeat 2 --delay 80 1
check "another brings it back" wait_until 10 main_shown

# 3. The registered hotkeys: Ctrl+Alt+L locks, Ctrl+Alt+K hides and shows.
mock_clear login1
xdotool key ctrl+alt+l
check "Ctrl+Alt+L locks the session" wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 10
xdotool key ctrl+alt+k
check "Ctrl+Alt+K hides the main window" wait_until 10 main_hidden
xdotool key ctrl+alt+k
check "Ctrl+Alt+K shows it again" wait_until 10 main_shown

# 4. A second copy cannot take the keys the first holds: it says which, and runs on. On the
#    session bus it would hand its start to the first instead: this one has none.
DBUS_SESSION_BUS_ADDRESS=unix:path=$DESKTOP_ENV_DIR/no-session-bus start_tavrin second
second=$pid
check "the second copy names the taken keys" \
    wait_for_line "$out" '以下热键已被其他程序占用，没有注册：Ctrl\+Alt\+K、Ctrl\+Alt\+L' 10
check "  and keeps running" kill -0 "$second"
kill "$second" && wait "$second" 2>/dev/null || true

# 5. While a modal window is open a hotkey runs nothing. A right click on the task
#    关闭程序 opens its list window modally.
mock_clear login1
right_click_task() {
    local x y
    wait_until 10 a11y_has "check box" "关闭程序(I)" || return 1
    read -r x y < <(a11y_centre "关闭程序(I)")
    xdotool mousemove "$x" "$y" sleep 0.3 click 3
}
right_click_task
modal_open() { xdotool search --onlyvisible --name '^关闭程序$' >/dev/null 2>&1; }
check "the list window is open" wait_until 10 modal_open
xdotool key ctrl+alt+l
refused() { [[ $(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | wc -l) -ge 2 ]]; }
check "the hotkey is refused with a message" wait_until 10 refused
list_id=$(xdotool search --onlyvisible --name '^关闭程序$' 2>/dev/null | head -1)
check "  that stays above the list window, not under the main window" owned_by "$list_id" Tavrin
sleep 1
check "  and nothing was locked" test "$(count 'Lock /org/freedesktop/login1/session/c1')" -eq 0
xdotool key Return
sleep 0.3
xdotool key Escape
check "the list window closes" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^关闭程序$' >/dev/null 2>&1"
kill "$main_pid" && wait "$main_pid" 2>/dev/null || true

# 6. The machine shuts down during a countdown: no exit question, the settings are saved.
start_tavrin shutdown 锁定 倒计时 0,5,0
check "a delay lock is taken" wait_for_line "$log" '^Inhibit shutdown delay$' 10
sleep 1
dbus-send --system --type=method_call --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.freedesktop.login1.MockControl.EmitPrepareForShutdown boolean:true
check "the program ends without asking" wait_gone "$pid" 10
check "the main window's lists are saved" grep -q '^组合框=0000050000005900000000' <(settings_text "$ini")
check "  and its task" grep -q '^复选框=000010000000' <(settings_text "$ini")
check "nothing was locked" test "$(count 'Lock /org/freedesktop/login1/session/c1')" -eq 0

# 7. Hidden at start, and minimising hides (options 13 and 19): the window is withdrawn, not
#    iconified, and a double click on the icon brings it back restored.
flags=00000000011001000001000
start_tavrin hidden
check "the tray icon is docked" wait_until 10 icon_docked
sleep 1
check "the main window starts hidden" main_hidden
click_icon --repeat 2 --delay 80 1
check "a double click shows it" wait_until 10 main_shown
main=$(main_window)
xdotool windowminimize "$main"
withdrawn() { ! output_matches 'Iconic|Normal' xprop -id "$main" WM_STATE; }
check "minimising hides it instead" wait_until 10 withdrawn
click_icon --repeat 2 --delay 80 1
check "a double click brings it back" wait_until 10 main_shown
kill "$pid" && wait "$pid" 2>/dev/null || true

# 8. With no tray at all, "hidden at start" minimises instead and says so.
kill "$trayer_pid" && wait "$trayer_pid" 2>/dev/null || true
start_tavrin notray
windows() { xdotool search --name '^Tavrin$' 2>/dev/null; }
iconic_main() {
    local w
    for w in $(windows); do output_matches Iconic xprop -id "$w" WM_STATE && return 0; done
    return 1
}
check "the main window is minimised, not hidden" wait_until 10 iconic_main
check "  and a notice says why" wait_until 10 main_shown
kill "$pid" && wait "$pid" 2>/dev/null || true

testlib_done
