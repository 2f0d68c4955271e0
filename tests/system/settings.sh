#!/usr/bin/env bash
# The settings window on the real binary, by the keyboard as a user drives it: opened from the
# main window, a hotkey, a chime, the repeat count and the prompt set and confirmed with 确定;
# after a restart the hotkey is grabbed, the prompt shows and the run repeats. The autostart
# entry comes and goes with its option and passes desktop-file-validate; 恢复到初始设置 brings
# the first start's settings back. The wheel scrolls the page over the lists, and the password
# window gives the keyboard back.
# Usage: settings.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"
command -v desktop-file-validate >/dev/null || { echo "skip - desktop-file-validate is missing"; exit 77; }

desktop_up --mocks login1
a11y_up
log=$(mock_log login1)
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config
folder=$XDG_CONFIG_HOME/tavrin
ini=$folder/tavrin.ini
entry=$XDG_CONFIG_HOME/autostart/tavrin.desktop
chime=$DESKTOP_ENV_DIR/chime.wav
mkdir -p "$folder"
# A real sound, so that a chime falling due during the test plays instead of telling a fault.
/usr/bin/python3 -c 'import sys, wave
w = wave.open(sys.argv[1], "wb"); w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
w.writeframes(bytes(1600)); w.close()' "$chime"
# The floating window stays away: it would take a share of the clicks and the focus.
printf '[悬浮窗]\r\n显示悬浮窗=0\r\n' | iconv -f UTF-8 -t GB18030 >"$ini"

active_is() { [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == "$1" ]]; }
start_tavrin() {
    "${A11Y_ENV[@]}" "$tavrin" "$@" >>"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    wait_until 10 windows_named Tavrin 1
    xdotool search --onlyvisible --name '^Tavrin$' windowactivate --sync >/dev/null 2>&1 || true
    wait_until 5 active_is Tavrin
    sleep 1 # the tray, hotkeys and sound come after the first paint
}
stop_tavrin() { kill "$pid" && wait "$pid" 2>/dev/null || true; }
open_settings() {
    keys alt+x
    wait_until 10 active_is 设置
}
# Tab through the window until the widget named NAME (of ROLE, when given) has the focus. A
# drop-down is read by its current entry, as a screen reader reads it.
focus_on() {
    local i focused
    for ((i = 0; i < 90; i++)); do
        focused=$(a11y_focused 2>/dev/null) || focused=""
        [[ ${focused#*$'\t'} == "$1" && (-z ${2:-} || ${focused%%$'\t'*} == "$2") ]] && return 0
        keys Tab
    done
    return 1
}
# The same, counted as a check.
at() { check "Tab reaches $1" focus_on "$@"; }
closed() { windows_named 设置 0; }
# The settings file holds the line LINE (read whole first: grep -q would end iconv early).
stored() {
    local text
    text=$(settings_text "$ini" | tr -d '\r')
    grep -qxF -- "$1" <<<"$text"
}
locks() { grep -c '^Lock ' "$log" || true; }
two_locks() { (($(locks) >= 2)); }

# 1. From the main window's 设置(&X)...: the prompt with a wait of 3 seconds, the hourly chime
#    with its file, Ctrl+Alt+L for 锁定 and one repeat; 确定.
start_tavrin
open_settings
check "设置(&X)... opens the settings window" active_is 设置
check "  over the main window" owned_by "$(main_window)" 设置
at 将要执行任务时提示; keys space
at 59 "combo box"; keys Home Down Down
at 整点报时; keys space
at 整点报时声音文件; xdotool type --delay 20 "$chime"
at 显示/隐藏主窗口 "combo box"; keys Home Down Down Down Down Down
at Ctrl; keys space
at Alt; keys space
at 热键的按键; keys l
check "the key box shows the key" a11y_has text L
at 0 "combo box"; keys Home Down
keys alt+d
check "确定 closes the window" wait_until 10 closed
check "  and saves the options" stored '复选框=10100000011000000000000'
check "  the chime's file" stored "文本框1=$chime"
check "  the wait, the selector and the repeat count" stored '组合框=002000005001'
check "  and the hotkey" stored '热键=000065000066000067000068000069110076000071000072000073000074000075000076000077'

# 2. After a restart they are in effect: Ctrl+Alt+L shows the prompt, which locks once its three
#    seconds are over; a countdown of one second locks twice.
stop_tavrin
mock_clear login1
start_tavrin
xdotool key ctrl+alt+l
check "after a restart the hotkey is grabbed and the prompt shows" wait_until 10 windows_named 提示 1
check "  and the task runs when its wait is over" wait_for_line "$log" '^Lock ' 15
open_settings
check "the settings window shows the chime" test "$(a11y_checked 整点报时)" = 1
check "  with its file" a11y_has text "$chime"
keys Escape
wait_until 10 closed
stop_tavrin
mock_clear login1
start_tavrin 锁定 倒计时 0,0,1
check "a run repeats as often as the repeat count says" wait_until 30 two_locks
sleep 4
check "  and no more" test "$(locks)" -eq 2
stop_tavrin

# 3. Start with the session: the autostart entry comes with the option and goes with it.
start_tavrin
open_settings
at 程序随系统一起启动; keys space
keys alt+d
check "the option writes the autostart entry" wait_until 10 test -f "$entry"
check "  which passes desktop-file-validate" desktop-file-validate "$entry"
check "  and starts this program" grep -qxF "Exec=\"$(readlink -f "$tavrin")\"" "$entry"
check "  at the start of a GNOME session too" grep -qx 'X-GNOME-Autostart-enabled=true' "$entry"
open_settings
at 程序随系统一起启动; keys space
keys alt+f
check "switched off with 应用, the entry goes" wait_until 10 test ! -e "$entry"
keys Escape
wait_until 10 closed

# 4. 恢复到初始设置: the question, then the first start's settings, saved even though the window is
#    left with 取消; the lists and the advanced schedule's file and folder are gone.
printf '1/m/a.mp3\r\n' >"$folder/背景音乐.txt"
mkdir -p "$folder/定时多次(高级)/temp"
printf 'x' >"$folder/定时多次(高级).txt"
open_settings
keys alt+c
check "恢复到初始设置 asks first" wait_until 10 windows_named Tavrin 2
keys Return
check "  Yes restores" wait_until 10 stored '复选框=00000000011000000000000'
keys alt+e
check "  the window closes with 取消" wait_until 10 closed
check "  the choices are the first start's" stored '组合框=058000000000'
check "  and so are the hotkeys" stored "热键=$(printf '0000%d' $(seq 65 77))"
check "  the prompt sound is gone" stored '文本框1='
check "  the music list is gone" test ! -e "$folder/背景音乐.txt"
check "  the advanced schedule's file and folder are gone" \
    bash -c "test ! -e '$folder/定时多次(高级).txt' && test ! -e '$folder/定时多次(高级)'"
mock_clear login1
xdotool key ctrl+alt+l
sleep 2
check "  and the hotkey is no longer grabbed" test "$(locks)" -eq 0
stop_tavrin

# 5. The wheel over a list that has not the keyboard scrolls the page and leaves the list alone;
#    once the keyboard is on the list, the wheel turns it. The password window, confirmed after
#    "密码更改成功！", hands the keyboard back to the settings window, every time.
focused_is() {
    local focused
    focused=$(a11y_focused 2>/dev/null) && [[ ${focused#*$'\t'} == "$1" ]]
}
# The list's centre is above the height Y on the screen.
list_above() {
    local x y
    read -r x y < <(a11y_centre 显示/隐藏主窗口) && ((y < $1))
}
start_tavrin
open_settings
at 显示/隐藏主窗口 "combo box"
keys Tab # on to Ctrl: the list is in view without the keyboard
read -r x y < <(a11y_centre 显示/隐藏主窗口)
xdotool mousemove "$x" "$y" click --repeat 2 --delay 200 5
check "the wheel over a list scrolls the page" wait_until 5 list_above "$y"
check "  and leaves the list as it was" a11y_has "combo box" 显示/隐藏主窗口
keys shift+Tab
read -r x y < <(a11y_centre 显示/隐藏主窗口)
xdotool mousemove "$x" "$y" click 5
check "the list with the keyboard on it takes the wheel" wait_until 5 a11y_has "combo box" 关机
# The password's box "启用" comes just before the opacity bars, its 设置(&B)... still disabled.
at 主窗口透明度
keys shift+Tab
check "  back one, the password's box" focused_is 启用
keys space
for try in 1 2 3; do
    keys alt+b
    check "设置(&B)... opens the password window ($try)" wait_until 10 active_is 设置密码
    ((try == 1)) || xdotool type --delay 20 pw
    keys Tab
    xdotool type --delay 20 pw
    keys Tab
    xdotool type --delay 20 pw
    keys Return
    check "  密码更改成功！" wait_until 10 a11y_has label 密码更改成功！
    keys Return
    check "  then the settings window has the keyboard again" wait_until 5 active_is 设置
done
keys Escape
check "取消 closes the settings window" wait_until 10 closed
stop_tavrin

testlib_done
