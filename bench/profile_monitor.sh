#!/usr/bin/env bash
# Where the program monitor's time and wake-ups go: 20 s of ticks (watching a name that is not
# running, a few client windows open) under strace -c, callgrind and, when it works here, perf.
# Usage: bench/profile_monitor.sh BUILD_DIR [OUT_DIR]
#   EXTRA=1000 sleeping processes and WINDOWS=50 client windows (default 0 and 5) are started
#   first, SECONDS_MEASURED=20; TAVRIN=another build to measure (an older one, for a comparison).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(mkdir -p "${2:-/tmp/tavrin-profile}" && cd "${2:-/tmp/tavrin-profile}" && pwd)
seconds=${SECONDS_MEASURED:-20}
tavrin_bin=${TAVRIN:-$build/tavrin}
# shellcheck source=../scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up --mocks login1
for _ in $(seq "${WINDOWS:-5}"); do
    xlogo >/dev/null 2>&1 &
    desktop_track "$!"
done
for _ in $(seq "${EXTRA:-0}"); do
    sleep 600 &
    desktop_track "$!"
done
args=(锁定 程序监测 运行时,1,0,0,某个不存在的程序)

start_monitor() {
    XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$1 "${@:2}" "$tavrin_bin" "${args[@]}" >"$out/$1.out" 2>&1 &
    monitor=$!
    desktop_track "$monitor"
}
stop_monitor() {
    kill "$monitor" 2>/dev/null || true
    wait "$monitor" 2>/dev/null || true
}

# System calls of all threads, attached once start-up is over.
start_monitor strace
sleep 3
strace -c -f -p "$monitor" -o "$out/strace.txt" 2>/dev/null &
tracer=$!
sleep "$seconds"
kill -INT "$tracer"
wait "$tracer" || true
stop_monitor

# Instructions by function, counted only inside the ticks.
start_monitor callgrind valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --collect-atstart=no --toggle-collect='tavrin::MainWindowModel::tickTask()'
# Valgrind starts slowly on a loaded machine: ticks are counted, not seconds.
sleep "$((seconds + ${VALGRIND_START:-30}))"
rm -f "$out"/callgrind.out*
callgrind_control --dump "$monitor" >/dev/null 2>&1 || true
sleep 1
# The dump of the ticks so far, not the remainder written at exit.
dump=$(ls -t "$out"/callgrind.out* 2>/dev/null | head -n 1)
stop_monitor
callgrind_annotate --inclusive=yes "$dump" 2>/dev/null | head -70 >"$out/callgrind.txt" || true
ticks=$(awk '/^cfn=.*MainWindowModel::tickTask\(\)/ {getline; if ($1 ~ /^calls=/) {sub("calls=", "", $1); n += $1}} END {print n + 0}' "$dump")
total=$(awk '/^summary:|^totals:/ {print $2; exit}' "$dump")
if [[ $ticks -gt 0 ]]; then
    echo "instructions per tick: $((total / ticks)) ($ticks ticks)" | tee -a "$out/callgrind.txt"
fi

if perf record -q -o "$out/perf-check.data" -- true 2>/dev/null; then
    start_monitor perf
    sleep 3
    perf record -q -g -F 999 -p "$monitor" -o "$out/perf.data" -- sleep "$seconds" 2>/dev/null || true
    stop_monitor
    perf report -i "$out/perf.data" --stdio --no-children --percent-limit 1 2>/dev/null | grep -v '^$' | head -120 >"$out/perf.txt" || true
else
    echo "perf cannot record here" >"$out/perf.txt"
fi
echo "reports in $out: strace.txt callgrind.txt perf.txt"
