#!/usr/bin/env bash
# Screenshots of the main window and of the memory monitor's window, at 96 and at 120 dpi,
# on a private headless desktop. The main window shows the memory readings, the longest
# status lines it has.
# Usage: screenshots.sh TAVRIN_BINARY OUTPUT_FOLDER PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1 out=$2 prefix=$3
# shellcheck source=SCRIPTDIR/../../scripts/desktop-env.sh
source "$here/../../scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up
mkdir -p "$out"

shoot() {
    local dpi=$1 pid
    export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$dpi
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    # The memory monitor chosen, as the settings file keeps it (GB18030, CR LF).
    printf '[主窗口]\r\n组合框=0500005900005900000000\r\n' | iconv -f UTF-8 -t GB18030 \
        >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
    QT_FONT_DPI=$dpi "$tavrin" &
    pid=$!
    desktop_track "$pid"
    wait_until 10 xdotool search --onlyvisible --name '^Tavrin$' >/dev/null
    sleep 1.5
    desktop_screenshot "$out/$prefix-main-${dpi}dpi.png" '^Tavrin$'
    xdotool search --onlyvisible --name '^Tavrin$' windowactivate --sync 2>/dev/null || true
    xdotool key alt+c
    if wait_until 5 xdotool search --onlyvisible --name '^内存监测$' >/dev/null; then
        sleep 0.5
        desktop_screenshot "$out/$prefix-memory-${dpi}dpi.png" '^内存监测$'
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
shoot 96
shoot 120
# Small PNGs: a palette of 64 colours keeps the text readable.
for f in "$out/$prefix"-*.png; do
    convert "$f" -colors 64 -strip "png8:$f"
done
ls -l "$out/$prefix"-*.png
