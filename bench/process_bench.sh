#!/usr/bin/env bash
# Whole-process figures against a bare Qt window on a private virtual display:
# start-up to the window being shown, resident memory 2 s later, and the CPU time and
# wake-ups per minute of every timing method against a bare window whose label changes once
# a second (the floor).
# Usage: bench/process_bench.sh BUILD_DIR   (configured with -DTAVRIN_BUILD_BENCH=ON)
#   PARTS="startup methods" (default both), RUNS=5 samples, SECONDS_MEASURED=60 per sample,
#   WINDOWS=5 extra client windows while the methods run, TAVRIN=another build to measure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${RUNS:-5}
parts=${PARTS:-startup methods}
# TAVRIN=path measures another build of the program (an older one, for a comparison).
tavrin_bin=${TAVRIN:-$build/tavrin}
# shellcheck source=../scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up --mocks login1
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config

for binary in "$tavrin_bin" "$build/bench/bench_bare_window"; do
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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

if [[ $parts == *startup* ]]; then
    declare -A ms rss
    for name in bare text tavrin; do
        cmd=("$build/bench/bench_bare_window")
        [[ $name == text ]] && cmd+=(--text)
        [[ $name == tavrin ]] && cmd=("$tavrin_bin")
        : >"$DESKTOP_ENV_DIR/$name"
        for _ in $(seq "$runs"); do measure "${cmd[@]}" >>"$DESKTOP_ENV_DIR/$name"; done
        ms[$name]=$(cut -d' ' -f1 "$DESKTOP_ENV_DIR/$name" | median)
        rss[$name]=$(cut -d' ' -f2 "$DESKTOP_ENV_DIR/$name" | median)
    done
    echo "start-up to window shown: tavrin ${ms[tavrin]} ms, bare ${ms[bare]} ms, ratio $(ratio "${ms[tavrin]}" "${ms[bare]}") (budget 1.3)"
    echo "resident memory after 2 s: tavrin ${rss[tavrin]} KB, bare ${rss[bare]} KB, ratio $(ratio "${rss[tavrin]}" "${rss[bare]}") (budget 1.3)"
    echo "  against a bare window showing one line of Chinese text (${rss[text]} KB): ratio $(ratio "${rss[tavrin]}" "${rss[text]}")"
fi

[[ $parts == *methods* ]] || exit 0

# Every timing method runs for the whole measurement without firing, each instance with a
# settings folder of its own; all of them and the floor run side by side, so that the load of
# the machine falls on all alike. A few client windows stand open, as on a desktop.
seconds=${SECONDS_MEASURED:-60}
once_day=$(date -d '+15 days' +%-d)
methods=(floor countdown idle once memory cpu network program)
declare -A command=(
    [countdown]="锁定 倒计时 1,0,0"
    [idle]="锁定 键鼠空闲 1,0,0"
    [once]="锁定 定时一次 $once_day,0,0,0"
    [memory]="锁定 内存监测 小于,1,1,0,0"
    [cpu]="锁定 CPU 监测 大于,100,1,0,0"
    [network]="锁定 网络监测 下载时,大于,99999999,1,0,0"
    [program]="锁定 程序监测 运行时,1,0,0,某个不存在的程序"
)
for _ in $(seq "${WINDOWS:-5}"); do
    xlogo >/dev/null 2>&1 &
    desktop_track "$!"
done

# CPU nanoseconds and voluntary context switches (sleeps that ended: wake-ups) of every
# thread of a process so far.
usage() {
    local task cpu=0 wake=0 run switches
    for task in /proc/"$1"/task/*; do
        read -r run _ <"$task/schedstat" || continue
        switches=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null) || continue
        cpu=$((cpu + run)) wake=$((wake + ${switches:-0}))
    done
    echo "$cpu $wake"
}

declare -A pid before
for m in "${methods[@]}"; do : >"$DESKTOP_ENV_DIR/method-$m"; done
load_before=$(cut -d' ' -f1 /proc/loadavg)
for round in $(seq "$runs"); do
    for m in "${methods[@]}"; do
        if [[ $m == floor ]]; then
            "$build/bench/bench_bare_window" --tick >/dev/null 2>&1 &
        else
            read -r -a args <<<"${command[$m]}"
            XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$m "$tavrin_bin" "${args[@]}" >/dev/null 2>&1 &
        fi
        pid[$m]=$!
        desktop_track "$!"
    done
    sleep 4
    for m in "${methods[@]}"; do before[$m]=$(usage "${pid[$m]}"); done
    sleep "$seconds"
    for m in "${methods[@]}"; do
        read -r c0 w0 <<<"${before[$m]}"
        read -r c1 w1 <<<"$(usage "${pid[$m]}")"
        awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v s="$seconds" \
            'BEGIN {printf "%.1f %.2f\n", c / 1e6 * 60 / s, w / s}' >>"$DESKTOP_ENV_DIR/method-$m"
        kill "${pid[$m]}" 2>/dev/null || true
        wait "${pid[$m]}" 2>/dev/null || true
    done
    echo "round $round of $runs done" >&2
done

column() { cut -d' ' -f"$1" "$DESKTOP_ENV_DIR/method-$2"; }
# The load of the machine swings from one round to the next, and falls on every process of a
# round alike: the median of each round's own ratio to the floor is steadier than the ratio
# of the medians.
round_ratios() { paste -d' ' <(column 1 floor) <(column 1 "$1") | awk '{printf "%.3f\n", $2 / $1}'; }
range() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s-%s", lo, hi}'; }
echo
echo "Whole process, all threads; $runs samples of $seconds s; median (range)."
echo "Machine load (1-minute average) $load_before at the start, $(cut -d' ' -f1 /proc/loadavg) at the end, on $(nproc) cores."
echo "Budget: CPU <= 1.1 x the floor's, wake-ups <= 5 per second."
printf '%-10s %22s %22s %22s %s\n' method "CPU ms/min" "x floor, by round" "wake-ups/s" ""
for m in "${methods[@]}"; do
    cpu=$(column 1 "$m" | median) wake=$(column 2 "$m" | median)
    x=$(round_ratios "$m" | median)
    verdict=ok
    awk -v x="$x" -v w="$wake" -v m="$m" 'BEGIN {exit !(m == "floor" || (x <= 1.1 && w <= 5))}' || verdict=OVER
    printf '%-10s %8s (%11s) %6.2f (%13s) %8s (%11s) %s\n' "$m" "$cpu" "$(column 1 "$m" | range)" "$x" \
        "$(round_ratios "$m" | range)" \
        "$wake" "$(column 2 "$m" | range)" "$verdict"
done
