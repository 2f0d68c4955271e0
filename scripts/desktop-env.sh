# shellcheck shell=bash
# A private desktop for system tests: Xvfb with a window manager, a session bus, a second
# bus standing in for the system bus, and recording mock services on them.
#
# Source it, then:
#   trap desktop_down EXIT
#   desktop_up [--no-x | --use-display] [--mocks "login1 nm mutter"]
#
# Everything started is remembered by PID (and start time, so a reused PID is never hit)
# and desktop_down ends exactly those processes. Nothing here changes the caller's shell
# options; every function reports failure by its return status.

_DE_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
DESKTOP_ENV_MOCKS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/system/mocks" && pwd)"

# Sourcing again while an environment is up must not forget what it started.
if ! declare -p DESKTOP_ENV_PIDS &>/dev/null; then
    declare -ga DESKTOP_ENV_PIDS=()
    declare -ga _DE_STARTS=()
    declare -gA _DE_MOCK_PID=()
    declare -gA _DE_SAVED_ENV=()
fi

_DE_VARS=(DISPLAY XAUTHORITY XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
    DESKTOP_ENV_DIR)
_DE_TIMEOUT=10

_de_err() { echo "desktop-env: $*" >&2; }

# Microseconds since the epoch; the separator in EPOCHREALTIME follows the locale.
_de_now() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# Seconds (integer or decimal) to microseconds.
_de_usec() {
    [[ $1 =~ ^([0-9]+)(\.([0-9]{1,6}))?$ ]] || { _de_err "not a number of seconds: '$1'"; return 1; }
    local frac="${BASH_REMATCH[3]}000000"
    echo $((10#${BASH_REMATCH[1]} * 1000000 + 10#${frac:0:6}))
}

# Field 22 of /proc/PID/stat; empty when the process is gone or a zombie. The command name
# may hold spaces and parentheses, so the fields are taken after the last ')'.
_de_starttime() {
    local stat f
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    read -r -a f <<<"${stat##*) }"
    [[ ${f[0]} != Z ]] || return 1
    echo "${f[19]:-}"
}

# Alive, and (given START) still the same process we started.
_de_alive() {
    local now
    now=$(_de_starttime "$1") || return 1
    [[ -z ${2:-} || $now == "$2" ]]
}

_de_track() {
    DESKTOP_ENV_PIDS+=("$1")
    _DE_STARTS+=("$(_de_starttime "$1" || echo gone)")
}

# Waits until CMD succeeds, giving up early when PID (unless "-") dies. WHAT names it in
# messages and LOG is shown on failure.
_de_wait_for() {
    local pid=$1 what=$2 log=$3
    shift 3
    local deadline=$(($(_de_now) + _DE_TIMEOUT * 1000000))
    while ! "$@" &>/dev/null; do
        if [[ $pid != - ]] && ! _de_alive "$pid"; then
            _de_err "$what exited while starting; last lines of $log:"
            tail -n 20 "$log" >&2 2>/dev/null
            return 1
        fi
        if (($(_de_now) > deadline)); then
            _de_err "$what not ready after ${_DE_TIMEOUT}s; last lines of $log:"
            tail -n 20 "$log" >&2 2>/dev/null
            return 1
        fi
        sleep 0.1
    done
}

# Pid of the connection owning NAME on the bus at ADDRESS.
_de_owner_pid() {
    local out
    out=$(dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null) ||
        return 1
    read -r _ out <<<"$out"
    echo "$out"
}

_de_owned_by() { [[ $(_de_owner_pid "$1" "$2") == "$3" ]]; }

_de_name_free() {
    local out
    out=$(dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$2") || return 1
    [[ $out == *false* ]]
}

# Starts a bus with our own configuration (the session's rules, which let any client own any
# name, and services only from a folder of ours, none of the machine's) on a socket in our
# folder and exports its address as VAR. A child of this shell rather than a forked daemon, so
# it is ours to wait for and never left to whoever adopts orphans.
_de_start_bus() {
    local name=$1 var=$2 pid
    local log=$DESKTOP_ENV_DIR/$name-bus.log file=$DESKTOP_ENV_DIR/$name-bus.address
    local services=$DESKTOP_ENV_DIR/$name-bus-services config=$DESKTOP_ENV_DIR/$name-bus.conf
    mkdir -p "$services"
    sed "s|@SERVICE_DIR@|$services|" "$_DE_HERE/private-bus.conf" >"$config" || return 1
    dbus-daemon --config-file="$config" --nofork --nopidfile \
        --address="unix:path=$DESKTOP_ENV_DIR/$name-bus.socket" \
        --print-address=3 3>"$file" >"$log" 2>&1 &
    pid=$!
    _de_track "$pid"
    _de_wait_for "$pid" "$name bus" "$log" grep -q . "$file" || return 1
    export "$var=$(head -n 1 "$file")"
}

_de_start_x() {
    local dir=$DESKTOP_ENV_DIR cookie pid
    export XAUTHORITY=$dir/Xauthority
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie in its file whatever the display number; clients look
    # theirs up by number, so theirs is added once the number is known.
    : >"$XAUTHORITY" && xauth -q -f "$XAUTHORITY" add :0 . "$cookie" || return 1
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    pid=$!
    _de_track "$pid"
    _de_wait_for "$pid" Xvfb "$dir/xvfb.log" grep -q . "$dir/display" || return 1
    DISPLAY=":$(head -n 1 "$dir/display")"
    export DISPLAY
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie" || return 1

    openbox >"$dir/openbox.log" 2>&1 &
    pid=$!
    _de_track "$pid"
    _de_wait_for "$pid" openbox "$dir/openbox.log" _de_wm_ready || return 1
}

_de_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# name -> "script bus D-Bus-name"
_de_mock_info() {
    case $1 in
        login1) echo "login1.py system org.freedesktop.login1" ;;
        nm) echo "networkmanager.py system org.freedesktop.NetworkManager" ;;
        mutter) echo "mutter_idle.py session org.gnome.Mutter.IdleMonitor" ;;
        timedate1) echo "timedate1.py system org.freedesktop.timedate1" ;;
        *)
            _de_err "unknown mock '$1' (known: login1 nm mutter timedate1)"
            return 1
            ;;
    esac
}

_de_require_up() {
    [[ -n ${_DE_UP:-} ]] && return 0
    _de_err "no environment is up; call desktop_up first"
    return 1
}

_de_untrack() {
    local i
    for i in "${!DESKTOP_ENV_PIDS[@]}"; do
        if [[ ${DESKTOP_ENV_PIDS[i]} == "$1" ]]; then unset 'DESKTOP_ENV_PIDS[i]' '_DE_STARTS[i]'; fi
    done
}

# Ends the given tracked indices: TERM, a bounded wait, then KILL.
_de_end() {
    local i pid start
    for i in "$@"; do
        if _de_alive "${DESKTOP_ENV_PIDS[i]}" "${_DE_STARTS[i]}"; then
            kill -TERM "${DESKTOP_ENV_PIDS[i]}" 2>/dev/null || true
        fi
    done
    local deadline=$(($(_de_now) + 5000000))
    for i in "$@"; do
        pid=${DESKTOP_ENV_PIDS[i]} start=${_DE_STARTS[i]}
        while _de_alive "$pid" "$start" && (($(_de_now) < deadline)); do sleep 0.05; done
        if _de_alive "$pid" "$start"; then
            _de_err "pid $pid ignored SIGTERM; killing it"
            kill -KILL "$pid" 2>/dev/null || true
        fi
        # Reaps our children; the others are not ours to wait for.
        wait "$pid" 2>/dev/null || true
    done
    return 0
}

## mock_start NAME
# Starts mock NAME (login1, nm, mutter) with the current environment, replacing a running
# one and emptying its log. Set the mock's options for just this call:
#   MOCK_LOGIN1_REFUSE=PowerOff mock_start login1
mock_start() {
    _de_require_up || return 1
    local name=$1 info script bus busname address pid i
    info=$(_de_mock_info "$name") || return 1
    read -r script bus busname <<<"$info"
    if [[ $bus == system ]]; then address=$DBUS_SYSTEM_BUS_ADDRESS; else address=$DBUS_SESSION_BUS_ADDRESS; fi

    if [[ -n ${_DE_MOCK_PID[$name]:-} ]]; then
        pid=${_DE_MOCK_PID[$name]}
        for i in "${!DESKTOP_ENV_PIDS[@]}"; do
            if [[ ${DESKTOP_ENV_PIDS[i]} == "$pid" ]]; then _de_end "$i"; fi
        done
        _de_untrack "$pid"
        unset '_DE_MOCK_PID[$name]'
        # The new one takes the name only once the bus has let go of the old owner.
        _de_wait_for - "release of $busname" /dev/null _de_name_free "$address" "$busname" || return 1
    fi

    local log=$DESKTOP_ENV_DIR/mocks/$name.log err=$DESKTOP_ENV_DIR/mocks/$name.err
    mkdir -p "$DESKTOP_ENV_DIR/mocks"
    : >"$log"
    # Another python may come first on PATH and lack the D-Bus bindings. The log is opened
    # for appending so that mock_clear can empty it under a running mock.
    /usr/bin/python3 "$DESKTOP_ENV_MOCKS_DIR/$script" >>"$log" 2>>"$err" &
    pid=$!
    _de_track "$pid"
    _DE_MOCK_PID[$name]=$pid
    _de_wait_for "$pid" "mock $name" "$err" _de_owned_by "$address" "$busname" "$pid"
}

## desktop_up [--no-x | --use-display] [--mocks "login1 nm mutter"]
# Exports XDG_RUNTIME_DIR (private, 0700), DESKTOP_ENV_DIR (work folder with the logs),
# DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS and, with X, DISPLAY and XAUTHORITY.
# --no-x unsets DISPLAY; --use-display keeps the caller's DISPLAY and starts no X server.
# On failure it shows the failing log, tears down what it started and returns 1.
desktop_up() {
    local x=own mocks="" m v
    while (($#)); do
        case $1 in
            --no-x) x=none ;;
            --use-display) x=caller ;;
            --mocks) mocks=${2:-}; shift ;;
            --mocks=*) mocks=${1#--mocks=} ;;
            *) _de_err "desktop_up: unknown argument '$1'"; return 1 ;;
        esac
        shift
    done
    # DESKTOP_ENV_DIR alone may come from an enclosing environment, which is fine to nest in.
    if [[ -n ${_DE_UP:-} ]]; then
        _de_err "an environment is already up ($DESKTOP_ENV_DIR); call desktop_down first"
        return 1
    fi
    if [[ $x == caller && -z ${DISPLAY:-} ]]; then
        _de_err "--use-display needs DISPLAY to be set"
        return 1
    fi
    for m in $mocks; do _de_mock_info "$m" >/dev/null || return 1; done

    for v in "${_DE_VARS[@]}"; do
        if [[ -v $v ]]; then _DE_SAVED_ENV[$v]="set:${!v}"; else _DE_SAVED_ENV[$v]="unset"; fi
    done
    _DE_UP=1

    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/desktop-env.XXXXXX") || { desktop_down; return 1; }
    export DESKTOP_ENV_DIR=$dir
    export XDG_RUNTIME_DIR=$dir/runtime
    mkdir -m 0700 "$XDG_RUNTIME_DIR" || { desktop_down; return 1; }

    if ! _de_start_bus session DBUS_SESSION_BUS_ADDRESS || ! _de_start_bus system DBUS_SYSTEM_BUS_ADDRESS; then
        desktop_down
        return 1
    fi

    case $x in
        own) _de_start_x || { desktop_down; return 1; } ;;
        none) unset DISPLAY ;;
    esac

    for m in $mocks; do
        mock_start "$m" || { desktop_down; return 1; }
    done
}

## desktop_down
# Ends every process desktop_up, mock_start and desktop_track recorded, removes the work
# folder and restores the variables desktop_up changed. Safe to call twice, and as an
# EXIT trap. Set DESKTOP_ENV_KEEP=1 to keep the work folder (its path is printed).
desktop_down() {
    local v
    if ((${#DESKTOP_ENV_PIDS[@]})); then
        local order=("${!DESKTOP_ENV_PIDS[@]}") rev=() i
        for ((i = ${#order[@]} - 1; i >= 0; i--)); do rev+=("${order[i]}"); done
        _de_end "${rev[@]}"
    fi
    DESKTOP_ENV_PIDS=()
    _DE_STARTS=()
    _DE_MOCK_PID=()
    if [[ -n ${_DE_UP:-} && -d ${DESKTOP_ENV_DIR:-} ]]; then
        if [[ -n ${DESKTOP_ENV_KEEP:-} ]]; then
            _de_err "kept $DESKTOP_ENV_DIR"
        else
            rm -rf "$DESKTOP_ENV_DIR"
        fi
    fi
    for v in "${!_DE_SAVED_ENV[@]}"; do
        if [[ ${_DE_SAVED_ENV[$v]} == set:* ]]; then
            export "$v=${_DE_SAVED_ENV[$v]#set:}"
        else
            unset "$v"
        fi
    done
    _DE_SAVED_ENV=()
    unset _DE_UP
    return 0
}

## desktop_track PID...
# Adds processes a test started (the program under test) to what desktop_down ends.
desktop_track() {
    local pid
    for pid in "$@"; do _de_track "$pid"; done
}

## desktop_screenshot FILE [WINDOW_NAME]
# Saves a PNG of the whole screen, or of the first visible window whose name matches the
# regular expression WINDOW_NAME.
desktop_screenshot() {
    local file=$1 target=root
    if [[ -n ${2:-} ]]; then
        target=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1) || true
        [[ -n $target ]] || { _de_err "no visible window named '$2'"; return 1; }
    fi
    import -silent -window "$target" "png:$file"
}

## mock_log NAME
# Prints the path of mock NAME's log: one line per call it received.
mock_log() {
    _de_require_up || return 1
    _de_mock_info "$1" >/dev/null || return 1
    if [[ -z ${_DE_MOCK_PID[$1]:-} ]]; then
        _de_err "mock '$1' was not started"
        return 1
    fi
    echo "$DESKTOP_ENV_DIR/mocks/$1.log"
}

## mock_calls NAME
# Prints the calls mock NAME has received so far.
mock_calls() {
    local log
    log=$(mock_log "$1") || return 1
    cat "$log"
}

## mock_clear NAME
# Forgets the calls mock NAME has received so far.
mock_clear() {
    local log
    log=$(mock_log "$1") || return 1
    : >"$log"
}

## wait_until TIMEOUT_SECONDS CMD [ARG...]
# Runs CMD every 0.1 s until it succeeds; non-zero when TIMEOUT_SECONDS pass first.
wait_until() {
    local limit deadline
    limit=$(_de_usec "$1") || return 2
    shift
    deadline=$(($(_de_now) + limit))
    until "$@"; do
        (($(_de_now) < deadline)) || return 1
        sleep 0.1
    done
}

## wait_for_line FILE REGEX TIMEOUT_SECONDS
# Waits until a line of FILE matches the extended regular expression REGEX.
wait_for_line() {
    wait_until "$3" grep -Eqs -- "$2" "$1" && return 0
    _de_err "no line matching '$2' in $1 within $3 s"
    return 1
}

## desktop_logs
# Prints every log of the environment to stderr, for a failing test's output.
desktop_logs() {
    _de_require_up || return 1
    local f
    for f in "$DESKTOP_ENV_DIR"/*.log "$DESKTOP_ENV_DIR"/mocks/*; do
        [[ -s $f ]] || continue
        echo "----- ${f#"$DESKTOP_ENV_DIR"/}" >&2
        cat "$f" >&2
    done
}
