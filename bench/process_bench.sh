#!/usr/bin/env bash
# Whole-process figures against a bare Qt window on a private virtual display:
# start-up to the window being shown, resident memory 2 s later, and the CPU time and
# wake-ups of a running countdown.
# Usage: bench/process_bench.sh BUILD_DIR   (configured with -DTAVRIN_BUILD_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${RUNS:-5}
# shellcheck source=../scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up --mocks login1
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config

for binary in "$build/tavrin" "$build/bench/bench_bare_window"; do
    [[ -x $binary ]] || { echo "missing $binary: build with -DTAVRIN_BUILD_BENCH=ON first" >&2; exit 1; }
done
shown() { xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1; }
gone() { ! shown; }

# Milliseconds from exec to a visible window titled Tavrin, and VmRSS (KB) 2 s later.
measure() {
    local start pid ms rss
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    wait_until 20 shown
    ms=$((($(date +%s%N) - start) / 1000000))
    sleep 2
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    wait_until 10 gone
    echo "$ms $rss"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A ms rss
for name in bare text tavrin; do
    cmd=("$build/bench/bench_bare_window")
    [[ $name == text ]] && cmd+=(--text)
    [[ $name == tavrin ]] && cmd=("$build/tavrin")
    : >"$DESKTOP_ENV_DIR/$name"
    for _ in $(seq "$runs"); do measure "${cmd[@]}" >>"$DESKTOP_ENV_DIR/$name"; done
    ms[$name]=$(cut -d' ' -f1 "$DESKTOP_ENV_DIR/$name" | median)
    rss[$name]=$(cut -d' ' -f2 "$DESKTOP_ENV_DIR/$name" | median)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "start-up to window shown: tavrin ${ms[tavrin]} ms, bare ${ms[bare]} ms, ratio $(ratio "${ms[tavrin]}" "${ms[bare]}") (budget 1.3)"
echo "resident memory after 2 s: tavrin ${rss[tavrin]} KB, bare ${rss[bare]} KB, ratio $(ratio "${rss[tavrin]}" "${rss[bare]}") (budget 1.3)"
echo "  against a bare window showing one line of Chinese text (${rss[text]} KB): ratio $(ratio "${rss[tavrin]}" "${rss[text]}")"

# A countdown that runs for the whole measurement.
seconds=${SECONDS_MEASURED:-30}
"$build/tavrin" 锁定 倒计时 1,0,0 >/dev/null 2>&1 &
pid=$!
desktop_track "$pid"
wait_until 20 shown
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
cpu0=$(ticks) wake0=$(switches)
sleep "$seconds"
cpu1=$(ticks) wake1=$(switches)
hz=$(getconf CLK_TCK)
awk -v c=$((cpu1 - cpu0)) -v hz="$hz" -v s="$seconds" -v w=$((wake1 - wake0)) 'BEGIN {
    ms = c * 1000 / hz
    printf "countdown: %.0f ms CPU in %d s = %.0f ms per minute (budget 60), %.2f %% of a core (budget 0.1)\n", ms, s, ms * 60 / s, ms / (s * 10)
    printf "countdown: %.1f wake-ups per second (budget 5)\n", w / s
}'
