#!/usr/bin/env bash
# One instance per session and its control interface on the session bus, on the real binary:
# a second start hands its command line over and ends with 0, a bare second start brings the
# window forward; Status, Start, Postpone, Cancel and RunTaskNow through gdbus; refusals come
# back as D-Bus errors with the program's own text; the prompt names who holds a shut-down
# back; the open-program password shuts the interface but for Status.
# Usage: instance.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

export MOCK_LOGIN1_INHIBITORS="shutdown:sleep|Firefox|正在下载|block;idle|Film|playing|block"
desktop_up --mocks login1
a11y_up
log=$(mock_log login1)

write_settings() { # FLAGS
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    printf '[主窗口]\n左边距=3000\n上边距=3000\n[设置]\n复选框=%s\n[悬浮窗]\n显示悬浮窗=0\n' "$1" |
        sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
}
start() {
    "${A11Y_ENV[@]}" "$tavrin" "$@" >>"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}
control() { # METHOD [ARG...]
    local method=$1
    shift
    gdbus call --session --dest org.example.Tavrin --object-path /org/example/Tavrin \
        --method "org.example.Tavrin.Control.$method" "$@" 2>&1
}
# A call's whole answer, an error included (gdbus then ends non-zero).
answer() { control "$@" || true; }
status() { control Status; }
# Seconds left, from Status's "(true, '倒计时', int64 598, int64 2, ['锁定'])".
remaining() { status | sed -nE "s/^\((true|false), '[^']*', (int64 )?(-?[0-9]+), .*/\3/p"; }
served() { gdbus introspect --session --dest org.example.Tavrin --object-path /org/example/Tavrin >/dev/null 2>&1; }

export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config
write_settings 00000000000000000000000
start
first=$pid
check "the first start shows its window" wait_until 20 main_shown
check "and serves the control interface" wait_until 10 served
check "the interface is the one in the repository" \
    output_matches 'method Postpone|Postpone\(' gdbus introspect --session --dest org.example.Tavrin --object-path /org/example/Tavrin
check "no run at first" output_matches "^\(false, " status

"$tavrin" 锁定 倒计时 0,10,0 >>"$DESKTOP_ENV_DIR/second.out" 2>&1 && code=0 || code=$?
check "a second start with a command line ends with 0" test "$code" -eq 0
check "the first instance runs its command" wait_until 10 output_matches "^\(true, '倒计时', (int64 )?59[0-9], (int64 )?[0-9]+, \['锁定'\]\)" status
check "one main window only" windows_named Tavrin 1
check "the first instance still runs" kill -0 "$first"

before=$(remaining)
check "Postpone adds its seconds" output_matches '^\(\)$' control Postpone 120
after=$(remaining)
check "the wait is two minutes longer ($before, then $after)" test "$after" -ge $((before + 115))
check "Start during a run is refused with the program's text" \
    output_matches 'Tavrin\.Error\.Refused.*正在计时，请先取消当前的计时。' answer Start '锁定 倒计时 0,0,5'
check "Cancel ends the run" output_matches '^\(\)$' control Cancel
check "and Status says so" wait_until 5 output_matches "^\(false, " status
check "Cancel without a run is refused" output_matches 'Refused.*没有正在进行的计时' answer Cancel
check "a wrong command line comes back as the message's text" \
    output_matches 'Refused.*命令行“锁定 倒计时 0,99,0”有误' answer Start '锁定 倒计时 0,99,0'
check "Start then Postpone of a monitor is refused" \
    output_matches '^\(\)$' control Start '锁定 内存监测 小于,1,1,0,0'
check "(a monitor cannot be postponed)" output_matches 'Refused.*只有倒计时' answer Postpone 60
answer Cancel >/dev/null
check "an unknown task is refused" output_matches 'Refused.*没有名为“飞行”的任务' answer RunTaskNow '飞行'

mock_clear login1
check "Start runs a countdown to its end" output_matches '^\(\)$' control Start '锁定 倒计时 0,0,2'
check "the session locks" wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 20

# A bare second start brings the hidden window forward.
xdotool windowminimize --sync "$(main_window)" || true
"$tavrin" >>"$DESKTOP_ENV_DIR/second.out" 2>&1 && code=0 || code=$?
check "a bare second start ends with 0" test "$code" -eq 0
check "and the window comes back" wait_until 10 main_shown
check "not minimised" wait_until 10 bash -c "! xprop -id $(main_window) _NET_WM_STATE | grep -q HIDDEN"

# The machine sleeping and waking during a run: the run goes on.
answer Start '锁定 倒计时 0,10,0' >/dev/null
for sleeping in true false; do
    gdbus call --address "$DBUS_SYSTEM_BUS_ADDRESS" --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
        --method org.freedesktop.login1.MockControl.EmitPrepareForSleep "$sleeping" >/dev/null
done
check "after a sleep the run goes on" wait_until 5 output_matches "^\(true, '倒计时', (int64 )?5[0-9][0-9], " status
# A message box waits for the user: the requests are answered as for any window that waits.
read -r x y < <(a11y_centre "退出(R)")
xdotool mousemove "$x" "$y" click 1
box_up() { a11y_dump 2>/dev/null | grep -q $'^alert\t'; }
check "退出 during a run asks in a box" wait_until 10 box_up
check "Start is refused while the box waits" output_matches 'Refused.*正在等待一个窗口关闭' answer Start '锁定 倒计时 0,0,5'
check "  so is Cancel" output_matches 'Refused.*正在等待一个窗口关闭' answer Cancel
check "  and a second start with a command line" output_matches 'Refused.*正在等待一个窗口关闭' answer Activate '锁定 倒计时 0,0,5'
"$tavrin" >>"$DESKTOP_ENV_DIR/second.out" 2>&1 && code=0 || code=$?
check "a bare second start ends with 0" test "$code" -eq 0
sleep 1
check "  and stacks no second box" test "$(a11y_dump 2>/dev/null | grep -c $'^alert\t')" -eq 1
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Tavrin$' | tail -1)" 2>/dev/null || true
keys Escape
box_gone() { ! box_up; }
check "the box's 取消 keeps the run" wait_until 10 box_gone
check "  and the requests are answered again" output_matches '^\(\)$' control Cancel
kill "$first"
check "the first instance ends on request" wait_gone "$first" 15

# The prompt names who holds a shut-down back.
write_settings 10000000000000000000000
start
first=$pid
check "started again with the prompt on" wait_until 10 served
check "Start a shut-down in two seconds" output_matches '^\(\)$' control Start '关机 倒计时 0,0,2'
prompt_names() { output_matches '正在阻止关机：Firefox（正在下载）' a11y_dump; }
check "the prompt names Firefox and its reason" wait_until 20 prompt_names
check "and not a lock on idle" bash -c "! a11y_dump 2>/dev/null | grep -q Film"
check "logind was asked" grep -q '^ListInhibitors' "$log"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Tavrin$' | tail -1)" 2>/dev/null || true
keys Escape
check "no power-off after the prompt's cancel" bash -c "! grep -q '^PowerOff' '$log'"
kill "$first"
check "ends on request" wait_gone "$first" 15

# With the open-program password on, only Status answers.
write_settings 00000000000000000000001
start
first=$pid
check "started with the password option on" wait_until 15 served
check "Status still answers" output_matches "^\(false, " status
for call in "Start 锁定" Cancel "Postpone 60" "RunTaskNow 锁定"; do
    # shellcheck disable=SC2086
    check "$call is refused" output_matches 'Refused.*打开程序时需要密码' answer $call
done
kill "$first"
check "ends on request" wait_gone "$first" 15

testlib_done
