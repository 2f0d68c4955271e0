#!/usr/bin/env bash
# Time sync end to end: real Time Protocol servers on port 37 (xinetd's own time service and
# small fixed-answer servers), a mock timedated on the private system bus, the real clock
# setter and the real program. Runs in a network and mount namespace of its own, so the
# servers can take port 37 and the listed server names can point at them; the programs run
# without CAP_SYS_TIME, so the real clock never changes, even as root.
# Usage: timesync.sh TAVRIN_BINARY TIMESYNC_CHECK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${_TIMESYNC_INSIDE:-} ]]; then
    userns=()
    [[ $(id -u) -eq 0 ]] || userns=(--user --map-root-user)
    if ! unshare "${userns[@]}" --net --mount true 2>/dev/null; then
        echo "SKIP: this machine gives no network namespace to the test"
        exit 77
    fi
    _TIMESYNC_INSIDE=1 exec unshare "${userns[@]}" --net --mount bash "$0" "$@"
fi

tavrin=$1
check_bin=$2
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"
# shellcheck source=SCRIPTDIR/a11y.sh
source "$here/a11y.sh"

no_clock_rights() { setpriv --bounding-set=-sys_time --inh-caps=-sys_time "$@"; }

desktop_up --mocks timedate1
a11y_up
log=$(mock_log timedate1)
dir=$DESKTOP_ENV_DIR

ip link set lo up
# 127.0.0.2 answers FE 16 57 48, 2035-01-31 20:30:00 UTC: far from the local clock, so a
# clock change to it is plainly the server's time, and after the program's build date, before
# which no clock change is made.
cat >"$dir/hosts" <<'HOSTS'
127.0.0.1 localhost
127.0.0.2 time.nist.gov
127.0.0.1 time-a-g.nist.gov
127.0.0.3 time-b-g.nist.gov
127.0.0.4 time-c-g.nist.gov
127.0.0.5 time-d-g.nist.gov
HOSTS
mount --bind "$dir/hosts" /etc/hosts
server_time=2053888200

cat >"$dir/xinetd.conf" <<CONF
defaults
{
    log_type = FILE $dir/xinetd-service.log
}
service time
{
    type = INTERNAL UNLISTED
    id = time-stream
    socket_type = stream
    protocol = tcp
    wait = no
    user = root
    port = 37
    bind = 127.0.0.1
}
CONF
/usr/sbin/xinetd -f "$dir/xinetd.conf" -dontfork -pidfile "$dir/xinetd.pid" >"$dir/xinetd.log" 2>&1 &
desktop_track $!
start_server() {
    /usr/bin/python3 "$here/rfc868_server.py" "$1" 37 "$2" >"$dir/server-$1.log" 2>&1 &
    desktop_track $!
    wait_for_line "$dir/server-$1.log" '^ready$' 10
}
start_server 127.0.0.2 FE165748
start_server 127.0.0.3 ""
start_server 127.0.0.4 00000000
xinetd_up() { (exec 3<>/dev/tcp/127.0.0.1/37) 2>/dev/null; }
check "xinetd's time service listens" wait_until 10 xinetd_up

# SetTime lines whose target lies within a second of the server's time.
near_server_time() {
    local want_interactive=$1 line words
    while read -r line; do
        read -r -a words <<<"$line"
        [[ ${words[0]} == SetTime && ${words[2]} == true && ${words[3]} == "$want_interactive" ]] || continue
        [[ ${words[5]:-} == REFUSED ]] && continue
        ((${words[4]} - server_time <= 1 && server_time - ${words[4]} <= 1)) && echo "$line"
    done <"$log"
}
set_time_count() { near_server_time "$1" | wc -l; }
set_times_are() { test "$(set_time_count "$1")" -eq "$2"; }

# 1. The client and the real clock setter: xinetd, a close without data, 00 00 00 00, a
#    refused connection, an unknown name, and a clock change that timedated records.
check "client against the servers, clock change to timedated" no_clock_rights "$check_bin"
check "  timedated recorded one interactive SetTime with the server's time" \
    set_times_are true 1
MOCK_TIMEDATE1_REFUSE=1 mock_start timedate1
check "a refused SetTime ends in 设置系统时间错误 with timedated's reason" \
    env EXPECT_ERROR="设置系统时间错误：系统已开启自动时间同步，不允许手动设置时间" \
    setpriv --bounding-set=-sys_time --inh-caps=-sys_time "$check_bin" setTime
mock_start timedate1

start_tavrin() {
    export XDG_CONFIG_HOME=$dir/config-$1
    shift
    # exec: the PID is the program's own, so that ending it ends the program, not a shell
    # around it (a program left running would take the next start's command line).
    (exec setpriv --bounding-set=-sys_time --inh-caps=-sys_time "${A11Y_ENV[@]}" "$tavrin" "$@" \
        >"$dir/tavrin.out" 2>&1) &
    pid=$!
    desktop_track "$pid"
}

# 2. The time-sync task in a timing run asks the default server and sets the clock without
#    asking the user anything.
start_tavrin task 时间同步 倒计时 0,0,1
check "the task's SetTime is recorded" wait_until 10 set_times_are false 1
check "  exactly once" test "$(grep -c '^SetTime' "$log")" -eq 1
kill "$pid" && wait "$pid" 2>/dev/null || true

# 3. A server that closes without a word sets nothing.
mock_clear timedate1
mkdir -p "$dir/config-silent/tavrin"
printf '[时间同步]\r\n服务器地址=time-b-g.nist.gov\r\n' | iconv -f UTF-8 -t GBK >"$dir/config-silent/tavrin/tavrin.ini"
start_tavrin silent 时间同步
no_set_time() { ! wait_for_line "$log" '^SetTime' 3 2>/dev/null; }
check "a server closing without data sets no time" no_set_time
kill "$pid" && wait "$pid" 2>/dev/null || true

# 4. The window: a right click on the 时间同步 task opens it; 与服务器时间同步 sets the clock
#    through timedated, interactively.
mock_clear timedate1
start_tavrin window
check "the main window shows" wait_until 10 main_shown
right_click_task() {
    local x y
    wait_until 10 a11y_has "check box" "时间同步(O)" || return 1
    read -r x y < <(a11y_centre "时间同步(O)")
    xdotool mousemove "$x" "$y" click 3
}
right_click_task
sync_window() { xdotool search --onlyvisible --name '^时间同步$' 2>/dev/null | head -n 1; }
sync_shown() { [[ -n $(sync_window) ]]; }
check "a right click on the task opens 时间同步" wait_until 10 sync_shown
desktop_screenshot "$dir/frmDs.png" '^时间同步$' >/dev/null 2>&1 || true
xdotool windowactivate --sync "$(sync_window)" key alt+e
check "与服务器时间同步 makes timedated record one interactive SetTime" \
    wait_until 10 set_times_are true 1
xdotool key Escape
check "Esc closes the window" wait_until 10 eval '! sync_shown'
check "  and the program keeps running" kill -0 "$pid"

testlib_done
