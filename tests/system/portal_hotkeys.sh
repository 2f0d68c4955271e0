#!/usr/bin/env bash
# Hotkeys in a session without X: through the desktop portal where it answers, and a plain
# "unavailable" where nothing does.
# Usage: portal_hotkeys.sh CHECK_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check_program=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --no-x
export QT_QPA_PLATFORM=offscreen

check "without a portal hotkeys are unavailable" env PORTAL_EXPECTED=0 "$check_program"

log=$DESKTOP_ENV_DIR/portal.log
/usr/bin/python3 "$here/mocks/portal.py" >"$log" 2>"$DESKTOP_ENV_DIR/portal.err" &
desktop_track $!
portal_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null | grep -q 'boolean true'
}
check "the mock portal is up" wait_until 10 portal_up
check "with the portal a press reaches its id" env PORTAL_EXPECTED=1 "$check_program"
check "both shortcuts were bound with their keys" \
    grep -qx 'BindShortcuts hotkey-0=CTRL+ALT+k hotkey-5=CTRL+ALT+l' "$log"
check "a shortcut given back is bound no more" grep -qx 'BindShortcuts hotkey-0=CTRL+ALT+k' "$log"
testlib_done
