#!/usr/bin/env bash
# The about window on the real binary, read through the accessibility tree: opened by the main
# window's 关于(&T)..., it names the program with the build's version and shows both links;
# Esc leaves it open, a click on the mail link reaches the desktop's opener (a stand-in here),
# its checkbox is saved at the click, and 关闭(&C) closes it.
# Usage: about.sh TAVRIN_BINARY VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1 version=$2
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up
a11y_up
export QT_FONT_DPI=96
# The addresses as the string table names them.
text_of() { awk -F'\t' -v n="$1" '$2 == n { print $3 }' "$here/../../resources/strings.tsv"; }
web=$(text_of WebSite) mail=$(text_of SupportAddress)

# xdg-open stands in: it writes down what it was asked to open.
opened=$DESKTOP_ENV_DIR/opened
mkdir -p "$DESKTOP_ENV_DIR/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened" >"$DESKTOP_ENV_DIR/bin/xdg-open"
chmod +x "$DESKTOP_ENV_DIR/bin/xdg-open"

export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config
mkdir -p "$XDG_CONFIG_HOME/tavrin"
ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
PATH="$DESKTOP_ENV_DIR/bin:$PATH" "${A11Y_ENV[@]}" "$tavrin" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"
check "the main window is in the accessibility tree" wait_until 15 a11y_has "push button" "关于(T)..."

active_is() { [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == "$1" ]]; }
xdotool search --onlyvisible --name '^Tavrin$' windowactivate --sync >/dev/null 2>&1 || true
xdotool key alt+t
check "关于(T)... opens the about window" wait_until 10 a11y_has dialog 关于
check "  in front" wait_until 5 active_is 关于
check "  the program's name and the build's version" a11y_has label "Tavrin V$(cut -d. -f1-2 <<<"$version")"
check "  the web site" a11y_has label "网站 $web"
check "  the mail address" a11y_has label "邮箱 ${mail#mailto:}"
check "  下次启动时不显示" a11y_has "check box" 下次启动时不显示
check "  关闭(C)" a11y_has "push button" "关闭(C)"

xdotool key Escape
sleep 1
check "Esc leaves it open" a11y_has dialog 关于

read -r x y < <(a11y_centre "邮箱 ${mail#mailto:}")
xdotool mousemove "$x" "$y" click 1
check "a click on the mail address hands the mail link to the opener" \
    wait_until 10 grep -qxF "$mail" "$opened"

about_saved() { settings_text "$ini" | tr -d '\r' | awk '/^\[/ { s = ($0 == "[关于]") } s && $0 == "复选框=1" { f = 1 } END { exit !f }'; }
read -r x y < <(a11y_centre 下次启动时不显示)
xdotool mousemove "$x" "$y" click 1
check "a click on the checkbox is saved at once" wait_until 5 about_saved

xdotool key alt+c
check "关闭(C) closes it" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^关于\$' >/dev/null 2>&1"
check "  and the program goes on" kill -0 "$pid"
kill "$pid"
wait "$pid" 2>/dev/null || true

testlib_done
