#!/usr/bin/env bash
# Names that GBK cannot spell reach the settings file whole, so the program monitor watches
# the program the user named and not a "?" spelling of it.
# Usage: encodings.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --mocks login1
log=$(mock_log login1)

# A running program called Mañana.
mkdir -p "$DESKTOP_ENV_DIR/bin"
cp "$(command -v sleep)" "$DESKTOP_ENV_DIR/bin/Mañana"
"$DESKTOP_ENV_DIR/bin/Mañana" 600 &
program=$!
desktop_track "$program"

export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-encodings
"$tavrin" 锁定 程序监测 关闭后,0,0,2,Mañana >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
pid=$!
desktop_track "$pid"
ini=$XDG_CONFIG_HOME/tavrin/tavrin.ini
check "the name is stored in GB18030" wait_until 10 grep -q $'^\xce\xc4\xb1\xbe\xbf\xf2=Ma\x81\x30\x8a\x39ana' "$ini"
check "no '?' in its place" bash -c "! grep -q 'Ma?ana' '$ini'"
check "reads back as Mañana" grep -q '^文本框=Mañana' <(settings_text "$ini")
# Two seconds of "closed" would lock; the program is running, so nothing may happen.
sleep 6
check "no lock while Mañana runs" bash -c "! grep -q '^Lock ' '$log'"
kill "$program"
check "the lock follows once Mañana has ended" wait_for_line "$log" '^Lock /org/freedesktop/login1/session/c1$' 10

testlib_done
