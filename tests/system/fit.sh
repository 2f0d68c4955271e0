#!/usr/bin/env bash
# Every caption and value of the main window, the condition windows, the settings window,
# the close-programs list and the about window fits its place, at 96 and at 120 dpi, with each
# of Debian's CJK fonts (Noto CJK, WenQuanYi): the texts and extents come from the accessibility tree of the running program
# and are measured with its font. SHOTS=FOLDER keeps screenshots.
# Usage: fit.sh TAVRIN_BINARY TEXT_FIT_CHECK_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1 fitcheck=$2
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

desktop_up
a11y_up
[[ -z ${SHOTS:-} ]] || mkdir -p "$SHOTS"

fits() {
    local what=$1
    what=$what-$font
    a11y_dump >"$DESKTOP_ENV_DIR/$what.tsv"
    QT_FONT_DPI=$dpi "$fitcheck" <"$DESKTOP_ENV_DIR/$what.tsv" >"$DESKTOP_ENV_DIR/$what.fit" 2>&1
    local rc=$?
    cat "$DESKTOP_ENV_DIR/$what.fit"
    return $rc
}
shoot() { [[ -z ${SHOTS:-} ]] || desktop_screenshot "$SHOTS/$1-$font-${dpi}dpi.png" "$2"; }

# One fontconfig set-up per font: the system's, without the other CJK font.
fonts=()
for font in noto:wqy wqy:noto; do
    name=${font%%:*} other=${font#*:}
    case $other in
        noto) glob=/usr/share/fonts/opentype/noto/*CJK* ;;
        wqy) glob=/usr/share/fonts/truetype/wqy/* ;;
    esac
    cat >"$DESKTOP_ENV_DIR/fonts-$name.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>$glob</glob></rejectfont></selectfont>
</fontconfig>
CONF
    fonts+=("$name")
done

for round in "${fonts[@]/%/:96}" "${fonts[@]/%/:120}"; do
    font=${round%%:*} dpi=${round#*:}
    export FONTCONFIG_FILE=$DESKTOP_ENV_DIR/fonts-$font.conf
    fc-match "sans-serif:lang=zh-cn" family | grep -qi "${font/wqy/wenquanyi}" ||
        { echo "skip - $font is not installed"; continue; }
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$font-$dpi
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    # The memory monitor chosen: its readings are the longest status lines.
    printf '[主窗口]\r\n组合框=0500005900005900000000\r\n' | iconv -f UTF-8 -t GB18030 >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
    QT_FONT_DPI=$dpi "${A11Y_ENV[@]}" "$tavrin" >"$DESKTOP_ENV_DIR/tavrin-$font-$dpi.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    check "$font $dpi dpi: the main window is in the accessibility tree" wait_until 15 a11y_has "push button" "开始(P)"
    wait_until 5 a11y_has text "" || sleep 1.5 # the readings have come in
    check "$font $dpi dpi: main window texts fit" fits "main-$dpi"
    shoot main '^Tavrin$'

    xdotool key alt+c
    check "$font $dpi dpi: 内存监测 opens" wait_until 10 a11y_has dialog 内存监测
    check "$font $dpi dpi: 内存监测 texts fit" fits "memory-$dpi"
    shoot memory '^内存监测$'
    xdotool key Escape
    check "$font $dpi dpi: Esc closes it" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^内存监测$' >/dev/null"

    # The method list has the focus back; the last method is the program monitor.
    xdotool key alt+a End alt+c
    check "$font $dpi dpi: 程序监测 opens" wait_until 10 a11y_has dialog 程序监测
    check "$font $dpi dpi: 程序监测 texts fit" fits "program-$dpi"
    shoot program '^程序监测$'
    xdotool key Escape
    wait_until 10 bash -c "! xdotool search --onlyvisible --name '^程序监测$' >/dev/null" || true

    xdotool key alt+x
    check "$font $dpi dpi: 设置 opens" wait_until 10 a11y_has dialog 设置
    check "$font $dpi dpi: 设置 texts fit" fits "settings-$dpi"
    shoot settings '^设置$'
    xdotool key Escape
    wait_until 10 bash -c "! xdotool search --onlyvisible --name '^设置$' >/dev/null" || true

    read -r x y < <(a11y_centre "关闭程序(I)")
    # Qt scales its windows by dpi / 96 and reports unscaled places.
    xdotool mousemove $((x * dpi / 96)) $((y * dpi / 96)) click 3
    check "$font $dpi dpi: 关闭程序 opens on a right click" wait_until 10 a11y_has dialog 关闭程序
    check "$font $dpi dpi: 关闭程序 texts fit" fits "list-$dpi"
    shoot list '^关闭程序$'
    xdotool key Escape
    wait_until 10 bash -c "! xdotool search --onlyvisible --name '^关闭程序$' >/dev/null" || true

    xdotool key alt+t
    check "$font $dpi dpi: 关于 opens" wait_until 10 a11y_has dialog 关于
    check "$font $dpi dpi: 关于 texts fit" fits "about-$dpi"
    shoot about '^关于$'
    xdotool key alt+c
    kill "$pid" && wait "$pid" 2>/dev/null || true
done

testlib_done
