#!/usr/bin/env bash
# The login at start on the real binary: with a password set and the login asked, the program
# shows only its login window; a wrong password is told and the window stays, the right one
# opens the main window; 取消 (Esc) ends the program at once and leaves the settings file as
# it was, byte for byte, and so does a log-out (SIGTERM) while the login or the refusal of a
# damaged store waits. Second starts made while the login waits open no second login window;
# one with a command line waits for the login, then runs.
# Usage: passwords.sh TAVRIN_BINARY PASSWORD_STORE_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
store_tool=$2
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up
a11y_up

config=$DESKTOP_ENV_DIR/config
folder=$config/tavrin
mkdir -p "$folder"
printf '[主窗口]\n左边距=3000\n上边距=3000\n[设置]\n复选框=00000000011000000000001\n' |
    sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 >"$folder/tavrin.ini"
cp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"
check "the password is set" "$store_tool" "$folder" 'Pass word-42'
check "the store is readable by its owner only" test "$(stat -c %a "$folder/tavrin.password")" = 600
check "the store holds no password" bash -c "! grep -q 'word-42' '$folder/tavrin.password'"

login_up() { [[ -n $(window_of "Tavrin 登录") ]]; }
told_wrong() { output_matches '密码不正确！' a11y_dump; }
start() {
    XDG_CONFIG_HOME=$config "${A11Y_ENV[@]}" "$tavrin" >>"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
}

start
check "the login window shows" wait_until 15 login_up
check "nothing else of the program shows" test -z "$(window_of Tavrin)"
xdotool windowactivate --sync "$(window_of "Tavrin 登录")"
xdotool type --delay 60 'Pass word-4'
keys Return
check "a wrong password is told" wait_until 10 told_wrong
check "the login window stays" login_up
keys Return # the box's OK
check "the box closes" wait_until 10 bash -c '[[ -z $(xdotool search --onlyvisible --name "^Tavrin$" 2>/dev/null) ]]'
xdotool windowactivate --sync "$(window_of "Tavrin 登录")"
keys ctrl+a
xdotool type --delay 60 'Pass word-42'
keys Return
check "the right password opens the main window" wait_until 15 main_shown
check "the login window is gone" bash -c '[[ -z $(xdotool search --onlyvisible --name "^Tavrin 登录$" 2>/dev/null) ]]'
kill "$pid"
check "the program ends on request" wait_gone "$pid" 15

cp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"
start
check "the login window shows again" wait_until 15 login_up
xdotool windowactivate --sync "$(window_of "Tavrin 登录")"
xdotool type --delay 60 'half typed'
keys Escape
check "取消 ends the program at once" wait_gone "$pid" 10
wait "$pid" && code=0 || code=$?
check "with exit status 0" test "$code" -eq 0
check "the settings file is as it was" cmp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"
check "no window of the program is left" test -z "$(window_of Tavrin)"

second() { # ARGS...: a second start, in the background; its status lands in second.status
    (XDG_CONFIG_HOME=$config "$tavrin" "$@" >>"$DESKTOP_ENV_DIR/second.out" 2>&1 && echo 0 || echo $?) \
        >"$DESKTOP_ENV_DIR/second.status" &
    desktop_track "$!"
}
status() {
    gdbus call --session --dest org.example.Tavrin --object-path /org/example/Tavrin \
        --method org.example.Tavrin.Control.Status 2>&1
}

# A log-out while the login waits: nothing of the window, never restored, is saved.
cp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"
start
check "the login window shows before a log-out" wait_until 15 login_up
kill -TERM "$pid"
check "SIGTERM ends the program during the login" wait_gone "$pid" 10
wait "$pid" && code=0 || code=$?
check "  with exit status 0" test "$code" -eq 0
check "  and the settings file as it was" cmp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"

# Second starts while the login of the first waits.
start
check "the login window shows before second starts" wait_until 15 login_up
for _ in 1 2 3; do second; done
second 锁定 倒计时 0,10,0
sleep 2
check "three bare second starts open no second login window" windows_named "Tavrin 登录" 1
check "the second start with a command line waits" test ! -s "$DESKTOP_ENV_DIR/second.status"
xdotool windowactivate --sync "$(window_of "Tavrin 登录")"
xdotool type --delay 60 'Pass word-42'
keys Return
check "after the login its command runs" \
    wait_until 15 output_matches "^\(true, '倒计时', (int64 )?59[0-9], (int64 )?[0-9]+, \['锁定'\]\)" status
check "  and the second start ended with 0" wait_until 10 grep -qx 0 "$DESKTOP_ENV_DIR/second.status"
check "  with no login window left" test -z "$(window_of "Tavrin 登录")"
# Now ready, with the password on: a bare second start asks it, a further one only raises it.
for _ in 1 2 3; do second; done
check "a bare second start asks the password" wait_until 15 login_up
sleep 2
check "  in one login window however often the program is started" windows_named "Tavrin 登录" 1
kill "$pid"
check "ends on request" wait_gone "$pid" 15

# A store the program did not write: the start is refused with status 1, and a log-out while
# the refusal waits changes nothing.
chmod 644 "$folder/tavrin.password"
cp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"
refused_up() { output_matches 'tavrin\.password' a11y_dump; }
start
check "a damaged store is refused in a box" wait_until 15 refused_up
kill -TERM "$pid"
check "SIGTERM ends the program during the refusal" wait_gone "$pid" 10
check "  with the settings file as it was" cmp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"
start
check "the refusal shows again" wait_until 15 refused_up
xdotool windowactivate --sync "$(window_of Tavrin)" 2>/dev/null || true
keys Return
check "its OK ends the program" wait_gone "$pid" 10
wait "$pid" && code=0 || code=$?
check "  with exit status 1" test "$code" -eq 1
check "  and the settings file as it was" cmp "$folder/tavrin.ini" "$DESKTOP_ENV_DIR/tavrin.ini.before"

testlib_done
