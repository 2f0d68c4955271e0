#!/usr/bin/env bash
# The login at start on the real binary: with a password set and the login asked, the program
# shows only its login window; a wrong password is told and the window stays, the right one
# opens the main window; 取消 (Esc) ends the program at once and leaves the settings file as
# it was, byte for byte.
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

testlib_done
