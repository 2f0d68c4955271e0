# Shared scaffolding for the system tests: sourced after desktop-env.sh.
# check WHAT CMD... counts a pass or a failure; the EXIT trap tears the desktop down and
# prints "N passed, N failed" (an aborted run counts as one more failure).
passed=0 failed=0 finished=""
testlib_finish() {
    local aborted=0
    [[ -n $finished ]] || aborted=1
    ((failed + aborted == 0)) || desktop_logs || true
    desktop_down
    echo "$passed passed, $((failed + aborted)) failed"
    ((failed + aborted == 0))
}
trap testlib_finish EXIT
trap 'echo "FAIL - aborted at line $LINENO: $BASH_COMMAND"' ERR

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok - $what"
    else
        failed=$((failed + 1))
        echo "FAIL - $what"
    fi
}

# Marks the end of the script's checks; without it the run counts as aborted.
testlib_done() { finished=1; }

# Polls until process PID has ended; non-zero on timeout.
wait_gone() {
    local pid=$1 secs=$2
    wait_until "$secs" bash -c "! kill -0 $pid 2>/dev/null"
}

# The settings file of the program under test, as UTF-8 text.
settings_text() { iconv -f GB18030 -t UTF-8 "$1" 2>/dev/null; }

# Succeeds when a shown window titled NAME belongs to (is transient for) window OWNER, the
# decimal id xdotool gives.
owned_by() {
    local owner id
    owner=$(printf '0x%x' "$1")
    for id in $(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null); do
        [[ $(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null) == *"# $owner" ]] && return 0
    done
    return 1
}
