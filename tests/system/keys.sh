#!/usr/bin/env bash
# Keys as a user presses them (xdotool) on the real program: Enter and Esc in the main window,
# the condition window and the close-programs list, and a focused button that answers Enter
# itself; the main window's lists as a screen reader names them and the keys that open a
# task's window. Each check reads what the user would find: a window closed or not, a file
# written or not, a call that reached the mock logind.
# Usage: keys.sh TAVRIN_BINARY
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

# Starts the program with a settings file whose main window holds COMBOS and TASKS.
start_tavrin() {
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1
    ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    printf '[主窗口]\r\n组合框=%s\r\n复选框=%s\r\n' "$2" "$3" | iconv -f UTF-8 -t GB18030 >"$ini"
    "${A11Y_ENV[@]}" "$tavrin" >"$DESKTOP_ENV_DIR/tavrin-$1.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    wait_until 10 windows_named Tavrin 1
    xdotool search --onlyvisible --name '^Tavrin$' windowactivate --sync >/dev/null 2>&1 || true
    wait_until 5 active_is Tavrin
}
window_gone() { windows_named "$1" 0; }
# Keys go to the active window: wait until the one named NAME is, not only shown.
active_is() { [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == "$1" ]]; }
settings_hold() { grep -q -- "$1" <(settings_text "$ini"); }

# 1. Main window: Enter presses 开始 (the first focus is on the method list), the run locks the
# session; a second run, Esc asks the exit question, Esc on it keeps the program, Esc and Enter
# end it. Without a run Esc ends the program at once.
start_tavrin main 0000000200005900000000 000010000000
keys Return
check "Enter starts the countdown, which locks the session" wait_for_line "$log" '^Lock ' 10
check "  the program stays" kill -0 "$pid"
keys Return
sleep 0.5
keys Escape
check "Esc during a run asks before exiting" wait_until 5 windows_named Tavrin 2
keys Escape
check "  Esc on the question keeps the program" wait_until 5 windows_named Tavrin 1
check "  and running" kill -0 "$pid"
keys Escape
wait_until 5 windows_named Tavrin 2 || true
keys Return
check "  Enter on the question (确定) ends it" wait_gone "$pid" 10
start_tavrin main-idle 0000000200005900000000 000010000000
keys Escape
check "Esc without a run ends the program" wait_gone "$pid" 10
check "  having saved its state" settings_hold '^左边距='

# 2. The memory monitor's window (method 5 chosen): the first focus is on 大于/小于, Tab goes
# to the number. Esc and 取消 leave without message 137 and without writing; Enter on a
# focused 取消 is 取消; Enter elsewhere is 确定.
start_tavrin memory 0500005900005900000000 000000000000
memory_keys() {
    keys alt+c
    wait_until 10 active_is 内存监测 || return 1
    keys "$@"
    wait_until 5 window_gone 内存监测 && sleep 0.3 && windows_named Tavrin 1
}
check "Esc in the number field closes without a message" memory_keys Tab 4 0 9 6 Escape
check "  and writes nothing" bash -c "! grep -q 4096 <(iconv -f GB18030 -t UTF-8 '$ini')"
check "取消 by its key after a bad number closes without a message" memory_keys Tab a b c alt+e
check "Enter on a focused 取消 closes without writing" memory_keys Tab 4 0 9 6 Tab Tab Tab Tab Tab Return
check "  and writes nothing" bash -c "! grep -q 4096 <(iconv -f GB18030 -t UTF-8 '$ini')"
check "Enter in the number field is 确定" memory_keys Tab 4 0 9 6 Return
check "  which writes the number" settings_hold '^0=4096'
kill "$pid" && wait "$pid" 2>/dev/null || true

# 3. The close-programs list (a right click on 关闭程序): Enter on a focused 取消 leaves the list
# file alone, even after an entry was added; Enter on the list is 确定 and writes it.
start_tavrin list 0000005900005900000000 000000000000
list_file=$XDG_CONFIG_HOME/tavrin/关闭程序.txt
open_list() {
    local x y
    wait_until 10 a11y_has "check box" "关闭程序(I)" || return 1
    read -r x y < <(a11y_centre "关闭程序(I)")
    xdotool mousemove "$x" "$y" click 3
    wait_until 10 active_is 关闭程序
}
check "a right click opens 关闭程序" open_list
# List, then the name box: type a name and add it with 添加(&E), which leaves the focus in
# the box once its animated click is over; then Tab past the three tool buttons, 确定 and 应用
# to 取消.
keys Tab g e d i t alt+e
sleep 0.5
keys Tab Tab Tab Tab Tab Tab Return
check "Enter on a focused 取消 closes the list" wait_until 5 window_gone 关闭程序
check "  without writing the list file" test ! -e "$list_file"
open_list
keys Return
check "Enter on the list is 确定" wait_until 5 window_gone 关闭程序
check "  which writes the list file" test -e "$list_file"
kill "$pid" && wait "$pid" 2>/dev/null || true

# 4. The main window for the keyboard and a screen reader: the countdown's and the date's lists
#    are named by their units; on a task box the context-menu key and Shift+F10 open its window
#    as the right button does, and the box's tooltip says so.
start_tavrin reader 0000005900005900000000 000000000000
focused_is() { [[ $(a11y_focused) == "$1" ]]; }
for unit in 小时 分 秒; do
    check "the countdown's list named $unit" wait_until 10 a11y_has "combo box" "$unit"
done
keys Tab
check "  Tab to the hours: a reader names the list 小时" wait_until 5 focused_is $'combo box\t小时'
keys Tab Tab Tab Tab Tab Tab Tab Tab
check "Tab on to the box 关闭程序(I)" wait_until 5 focused_is $'check box\t关闭程序(I)'
for key in Menu shift+F10; do
    keys "$key"
    check "  $key opens the close-programs list" wait_until 10 active_is 关闭程序
    keys Escape
    wait_until 5 window_gone 关闭程序 && wait_until 5 active_is Tavrin || true
done
read -r x y < <(a11y_centre "关闭程序(I)")
xdotool mousemove "$x" "$y"
tip_names_keys() { [[ $(a11y_dump 2>/dev/null | awk -F'\t' '$1 == "tool tip" { print $2 }') == *菜单键*Shift+F10* ]]; }
check "  its tooltip names the keys" wait_until 10 tip_names_keys
xdotool mousemove 10 10
keys alt+a Down Down
for unit in 日 点 分 秒; do
    check "the date's list named $unit" wait_until 5 a11y_has "combo box" "$unit"
done

testlib_done
