#!/usr/bin/env bash
# The about window on the real binary, read through the accessibility tree: opened by the main
# window's 关于(&T)..., it names the program with the build's version and shows both links;
# it and the main window at its first start open with their frames centred; each link is one
# Tab stop; Esc leaves it open, a click on the mail link reaches the desktop's opener (a stand-in here),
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

# How far the middle of window NAME's frame, caption and borders included, lies from the
# screen's middle: "DX DY".
off_centre() {
    local id l r t b x y w h sw sh
    id=$(window_of "$1")
    [[ -n $id ]] || return 1
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left [XY]/ {printf "%s ", $NF} /^ *(Width|Height):/ {printf "%s ", $NF} END {print ""}')
    read -r sw sh < <(xwininfo -root | awk '/^ *(Width|Height):/ {printf "%s ", $NF} END {print ""}')
    echo $((x - l + (w + l + r) / 2 - sw / 2)) $((y - t + (h + t + b) / 2 - sh / 2))
}
centred() { local dx dy; read -r dx dy < <(off_centre "$1") && ((dx * dx <= 1 && dy * dy <= 1)); }
check "the main window's first start: its frame centred ($(off_centre Tavrin))" wait_until 5 centred Tavrin

active_is() { [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == "$1" ]]; }
xdotool search --onlyvisible --name '^Tavrin$' windowactivate --sync >/dev/null 2>&1 || true
xdotool key alt+t
check "关于(T)... opens the about window" wait_until 10 a11y_has dialog 关于
check "  in front" wait_until 5 active_is 关于
check "  its frame centred on the screen ($(off_centre 关于))" wait_until 5 centred 关于
check "  the program's name and the build's version" a11y_has label "Tavrin V$(cut -d. -f1-2 <<<"$version")"
check "  the web site" a11y_has label "网站 $web"
check "  the mail address" a11y_has label "邮箱 ${mail#mailto:}"
check "  下次启动时不显示" a11y_has "check box" 下次启动时不显示
check "  关闭(C)" a11y_has "push button" "关闭(C)"

xdotool key Escape
sleep 1
check "Esc leaves it open" a11y_has dialog 关于

# From 关闭 once round the window: each link is one Tab stop, and it is the link that has
# the focus.
stops=""
for _ in 1 2 3 4; do
    xdotool key Tab
    sleep 0.3
    stops="$stops|$(a11y_focused | tr '\t' ' ')"
done
check "one Tab stop a link:$stops" \
    test "$stops" = "|label 网站 $web|label 邮箱 ${mail#mailto:}|check box 下次启动时不显示|push button 关闭(C)"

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
