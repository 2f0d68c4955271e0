#!/usr/bin/env bash
# Qt's own texts in Chinese and no state outside the settings folder: the close-programs
# list's export opens the save dialog in the list's folder, in Chinese; saving over the file
# asks in Chinese with 是/否; nothing is written to ~/.config/QtProject.conf. Also --help and
# --version without a display.
# Usage: lang.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up
a11y_up
export HOME=$DESKTOP_ENV_DIR/home XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/home/.config LANG=C.UTF-8
mkdir -p "$HOME"

help_text() { env -u DISPLAY -u WAYLAND_DISPLAY "$tavrin" --help; }
check "--help without a display prints the Chinese usage" grep -q '^用法：tavrin' <(help_text)
check "  with an example of a countdown" grep -q 'tavrin 关机 倒计时 1,30,0' <(help_text)
check "-h is --help" cmp <(help_text) <(env -u DISPLAY -u WAYLAND_DISPLAY "$tavrin" -h)
check "--version prints the version" grep -Eq '^Tavrin [0-9]+\.[0-9]+' <(env -u DISPLAY "$tavrin" --version)

# No English text of Qt's own among the widgets shown.
no_english() {
    ! a11y_dump | awk -F'\t' '{ print $2 }' |
        grep -Ex '(&)?(Open|Save|Cancel|OK|Yes|No|Look in:|File name:|Files of type:|File &name:|Detail View|List View|Back|Forward|Parent Directory|Create New Folder)'
}

"${A11Y_ENV[@]}" "$tavrin" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"
wait_until 10 a11y_has "check box" "关闭程序(I)"
read -r x y < <(a11y_centre "关闭程序(I)")
xdotool mousemove "$x" "$y" click 3
wait_until 10 bash -c '[[ $(xdotool getactivewindow getwindowname 2>/dev/null) == 关闭程序 ]]'
# A name into the box (Tab from the list), added with 添加(&E), then 导出(&J).
keys Tab g e d i t alt+e
sleep 0.5 # the animated click of 添加
keys alt+j
check "导出 opens the save dialog, titled in Chinese" wait_until 10 a11y_has dialog 另存为
sleep 1
a11y_dump >"$DESKTOP_ENV_DIR/save-dialog.tsv"
check "  with its buttons in Chinese" grep -Pq '^push button\t取消' "$DESKTOP_ENV_DIR/save-dialog.tsv"
check "  and no English" no_english
check "  in the list's folder" grep -q "$XDG_CONFIG_HOME/tavrin" "$DESKTOP_ENV_DIR/save-dialog.tsv"
keys e x p o r t period t x t Return
check "  which saves there" wait_until 5 test -e "$XDG_CONFIG_HOME/tavrin/export.txt"
keys alt+j
sleep 1.5
keys e x p o r t period t x t Return
check "Saving over it asks with 是 and 否" wait_until 10 a11y_has "push button" "是(Y)"
check "  and 否" a11y_has "push button" "否(N)"
check "  and no English" no_english
keys Escape Escape
sleep 0.5
check "Nothing of Qt's own in ~/.config" test ! -e "$XDG_CONFIG_HOME/QtProject.conf"
check "  nor elsewhere in the home folder" bash -c "! find '$HOME' -name 'QtProject*' -not -path '$XDG_CONFIG_HOME/tavrin/*' | grep -q ."

testlib_done
