# Shared scaffolding for the system tests, sourced first by each of them: the private desktop
# of desktop-env.sh, checks and their count, and the window look-ups they share.
here=${here:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)}
# shellcheck source=SCRIPTDIR/../../scripts/desktop-env.sh
source "$here/../../scripts/desktop-env.sh"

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

# The id of the first shown window titled NAME (empty when none).
window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# Succeeds when exactly N shown windows are titled NAME.
windows_named() { (($(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l) == $2)); }
main_window() { window_of Tavrin; }
main_shown() { [[ -n $(main_window) ]]; }
# Keys as a user types them, a little apart.
keys() { xdotool key --delay 60 "$@"; }
# Succeeds when the whole output of CMD... matches the extended regular expression PATTERN.
# The output is read whole first: grep -q would end CMD early, a failure under pipefail.
output_matches() {
    local pattern=$1 text
    shift
    text=$("$@" 2>/dev/null) || return 1
    grep -Eq -- "$pattern" <<<"$text"
}
