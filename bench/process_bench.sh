#!/usr/bin/env bash
# Whole-process figures of the program alone on a private virtual display, its window shown,
# against a bare Qt window (the floor), as a user's desktop pays them: start-up from the fork
# to the window on the screen and resident memory 2 s later against a bare window showing one
# line of Chinese text; the CPU time and wake-ups per minute of every timing method against a
# bare window whose label changes once a second. The program and the floor take turns, so
# that a change in the machine's load falls on both; the figures are the medians of the raw
# samples, and the ratio is the ratio of those medians.
# Usage: bench/process_bench.sh BUILD_DIR   (configured with -DTAVRIN_BUILD_BENCH=ON)
#   PARTS="startup methods" (default both), STARTS=15 start-up samples of each,
#   RUNS=5 samples of each method, SECONDS_MEASURED=60 per sample,
#   METHODS="countdown idle ..." (default all), WINDOWS=0 extra client windows on the display,
#   TAVRIN=another build of the program to measure, FLOATING=all the floating window's cases
#   (below, with the methods), DOCKED=1 the main window auto-hidden at the top (below too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${RUNS:-5}
starts=${STARTS:-15}
parts=${PARTS:-startup methods}
# TAVRIN=path measures another build of the program (an older one, for a comparison).
tavrin_bin=${TAVRIN:-$build/tavrin}
bare=$build/bench/bench_bare_window
controls=$build/bench/bench_controls_window
clock=$build/bench/bench_startup_clock
# shellcheck source=../scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up --mocks login1
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config

for binary in "$tavrin_bin" "$bare" "$controls" "$clock"; do
    [[ -x $binary ]] || { echo "missing $binary: build with -DTAVRIN_BUILD_BENCH=ON first" >&2; exit 1; }
done
# Extra client windows, as on a crowded desktop; none by default.
for _ in $(seq "${WINDOWS:-0}"); do
    xlogo >/dev/null 2>&1 &
    desktop_track "$!"
done

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
range() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s-%s", lo, hi}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
load() { cut -d' ' -f1 /proc/loadavg; }
echo "Machine load (1-minute average) $(load) at the start, on $(nproc) cores."

if [[ $parts == *startup* ]]; then
    # Milliseconds from the fork to a viewable window of the process (from the X server's
    # events), VmRSS (KB) 2 s later and milliseconds from the fork to the window's first
    # paint; the program and the two baselines alternate.
    : >"$DESKTOP_ENV_DIR/start-tavrin"
    : >"$DESKTOP_ENV_DIR/start-floor"
    : >"$DESKTOP_ENV_DIR/start-controls"
    # The first start of each fills the caches its later starts find full.
    "$clock" "$bare" --text >/dev/null
    "$clock" "$controls" >/dev/null
    for _ in $(seq "$starts"); do
        "$clock" "$tavrin_bin" >>"$DESKTOP_ENV_DIR/start-tavrin"
        "$clock" "$bare" --text >>"$DESKTOP_ENV_DIR/start-floor"
        "$clock" "$controls" >>"$DESKTOP_ENV_DIR/start-controls"
    done
    column() { cut -d' ' -f"$1" "$DESKTOP_ENV_DIR/start-$2"; }
    megabytes() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
    # One row: median (range) of the map, of the first paint and of the resident memory.
    row() {
        printf '%-18s %6s (%11s) %6s (%11s) %6s (%13s)\n' "$1" "$(column 1 "$1" | median)" \
            "$(column 1 "$1" | range)" "$(column 3 "$1" | median)" "$(column 3 "$1" | range)" \
            "$(megabytes "$(column 2 "$1" | median)")" "$(column 2 "$1" | range)"
    }
    # The ratios of the medians of one program's three figures to another's.
    ratios() {
        printf '%-18s %6s%14s %6s%14s %6s\n' "$1" "$(ratio "$(column 1 "$2" | median)" "$(column 1 "$3" | median)")" \
            "" "$(ratio "$(column 3 "$2" | median)" "$(column 3 "$3" | median)")" \
            "" "$(ratio "$(column 2 "$2" | median)" "$(column 2 "$3" | median)")"
    }
    echo
    echo "Start-up, fork to window mapped and fork to its first paint, and resident memory 2 s later;"
    echo "median (range) of $starts, interleaved."
    echo "Floor: a bare Qt window showing one line of Chinese text. Goals: start-up <= 1.1 x, memory <= 1.3 x;"
    echo "the first paint (the first drawing into the window, from the X server's DAMAGE events) has no goal."
    printf '%-18s  %-20s %-20s %s\n' "" "start-up ms" "first paint ms" "resident MB"
    row tavrin
    row floor
    ratios ratio tavrin floor
    # What the main window's content costs in Qt alone, and what the program adds to it.
    echo
    echo "Second baseline: a bare Qt window with the main window's controls and captions (no goal)."
    row controls
    ratios "controls / floor" controls floor
    ratios "tavrin / controls" tavrin controls
fi

[[ $parts == *methods* ]] || exit 0

# Every timing method runs for the whole measurement without firing, alone on the display
# with its window shown and a settings folder of its own; each round measures the floor and
# every method in turn, starting one further along the list each round, so that a drift in
# the machine's load falls on all alike.
seconds=${SECONDS_MEASURED:-60}
once_day=$(date -d '+15 days' +%-d)
declare -A command=(
    [countdown]="锁定 倒计时 1,0,0"
    [idle]="锁定 键鼠空闲 1,0,0"
    [once]="锁定 定时一次 $once_day,0,0,0"
    [memory]="锁定 内存监测 小于,1,1,0,0"
    [cpu]="锁定 CPU 监测 大于,100,1,0,0"
    [network]="锁定 网络监测 下载时,大于,99999999,1,0,0"
    [program]="锁定 程序监测 运行时,1,0,0,某个不存在的程序"
)
read -r -a methods <<<"floor ${METHODS:-countdown idle once memory cpu network program}"

# FLOATING="traffic time transparent picture both" (or "all") adds the floating window: the
# countdown with the window shown in each style and docked at the top, the pointer still and
# away from it, against the same countdown with the window hidden ("float-off").
if [[ -n ${FLOATING:-} ]]; then
    [[ $FLOATING == all ]] && FLOATING="traffic time transparent picture both"
    declare -A float_style=([traffic]=0 [time]=1 [transparent]=2 [picture]=3 [both]=4)
    float_picture=$DESKTOP_ENV_DIR/floating.png
    convert -size 64x64 gradient:orange-navy "$float_picture"
    float_case() { # NAME SECTION-LINES
        mkdir -p "$DESKTOP_ENV_DIR/config-$1/tavrin"
        printf '[悬浮窗]\n%s\n' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 \
            >"$DESKTOP_ENV_DIR/config-$1/tavrin/tavrin.ini"
        command[$1]=${command[countdown]}
        methods+=("$1")
    }
    float_case float-off "显示悬浮窗=0"
    for style in $FLOATING; do
        float_case "float-$style" "$(printf '自动隐藏=1\n样式=%s\n背景图片=%s' "${float_style[$style]}" "$float_picture")"
    done
    xdotool mousemove 640 400
fi

# DOCKED=1 adds the countdown with the main window auto-hidden at the top edge, the pointer
# still and away from it ("main-docked"), against the same countdown undocked.
if [[ -n ${DOCKED:-} ]]; then
    mkdir -p "$DESKTOP_ENV_DIR/config-main-docked/tavrin"
    printf '[设置]\r\n复选框=00000000011000010000000\r\n组合框=058000000000\r\n' | iconv -f UTF-8 -t GB18030 \
        >"$DESKTOP_ENV_DIR/config-main-docked/tavrin/tavrin.ini"
    command[main-docked]=${command[countdown]}
    methods+=(main-docked)
    [[ " ${methods[*]} " == *" countdown "* ]] || methods+=(countdown)
    xdotool mousemove 640 700
fi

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

# One sample of method $1: CPU ms per minute and wake-ups per second.
sample() {
    local m=$1 pid c0 w0 c1 w1 args
    if [[ $m == floor ]]; then
        "$bare" --tick >/dev/null 2>&1 &
    else
        read -r -a args <<<"${command[$m]}"
        XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config-$m "$tavrin_bin" "${args[@]}" >/dev/null 2>&1 &
    fi
    pid=$!
    desktop_track "$pid"
    sleep 4
    read -r c0 w0 <<<"$(usage "$pid")"
    sleep "$seconds"
    read -r c1 w1 <<<"$(usage "$pid")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v s="$seconds" 'BEGIN {printf "%.1f %.2f\n", c / 1e6 * 60 / s, w / s}'
}

# The methods run with the main window alone, as the floor has one window: the floating
# window, shown at a first start, has its own cases above (FLOATING=).
for m in "${methods[@]}"; do
    : >"$DESKTOP_ENV_DIR/method-$m"
    [[ $m == floor || $m == float-* ]] && continue
    mkdir -p "$DESKTOP_ENV_DIR/config-$m/tavrin"
    printf '[悬浮窗]\n显示悬浮窗=0\n' | sed 's/$/\r/' | iconv -f UTF-8 -t GB18030 \
        >"$DESKTOP_ENV_DIR/config-$m/tavrin/tavrin.ini"
done
for round in $(seq "$runs"); do
    n=${#methods[@]}
    for i in $(seq 0 $((n - 1))); do
        m=${methods[$(((i + round) % n))]}
        sample "$m" >>"$DESKTOP_ENV_DIR/method-$m"
    done
    echo "round $round of $runs done" >&2
done

column() { cut -d' ' -f"$1" "$DESKTOP_ENV_DIR/method-$2"; }
floor_cpu=$(column 1 floor | median)
echo
echo "Whole process, all threads, alone on the display; $runs samples of $seconds s each, interleaved; median (range)."
echo "Machine load (1-minute average) $(load) at the end."
echo "Goals: CPU <= 1.1 x the floor's (ratio of the medians), wake-ups <= 5 per second."
printf '%-10s %24s %8s %24s %s\n' method "CPU ms/min" "x floor" "wake-ups/s" ""
for m in "${methods[@]}"; do
    cpu=$(column 1 "$m" | median) wake=$(column 2 "$m" | median)
    x=$(ratio "$cpu" "$floor_cpu")
    verdict=ok
    awk -v x="$x" -v w="$wake" -v m="$m" 'BEGIN {exit !(m == "floor" || (x <= 1.1 && w <= 5))}' || verdict=OVER
    printf '%-10s %8s (%13s) %8s %8s (%13s) %s\n' "$m" "$cpu" "$(column 1 "$m" | range)" "$x" \
        "$wake" "$(column 2 "$m" | range)" "$verdict"
done

if [[ -n ${DOCKED:-} ]]; then
    undocked=$(column 1 countdown | median)
    cpu=$(column 1 main-docked | median) wake=$(column 2 main-docked | median)
    x=$(ratio "$cpu" "$undocked")
    verdict=ok
    awk -v x="$x" -v w="$wake" 'BEGIN {exit !(x <= 1.1 && w <= 5)}' || verdict=OVER
    echo
    echo "Main window docked, pointer still: CPU against the same countdown undocked."
    echo "Goals: CPU <= 1.1 x countdown, wake-ups <= 5 per second."
    printf '%-18s %8s ms/min %6s x countdown %6s wake-ups/s %s\n' main-docked "$cpu" "$x" "$wake" "$verdict"
fi

if [[ -n ${FLOATING:-} ]]; then
    off=$(column 1 float-off | median)
    echo
    echo "Floating window docked, pointer still: CPU against the same countdown with the window hidden."
    echo "Goals: CPU <= 1.1 x float-off, wake-ups <= 5 per second."
    for style in $FLOATING; do
        m=float-$style
        cpu=$(column 1 "$m" | median) wake=$(column 2 "$m" | median)
        x=$(ratio "$cpu" "$off")
        verdict=ok
        awk -v x="$x" -v w="$wake" 'BEGIN {exit !(x <= 1.1 && w <= 5)}' || verdict=OVER
        printf '%-18s %8s ms/min %6s x float-off %6s wake-ups/s %s\n' "$m" "$cpu" "$x" "$wake" "$verdict"
    done
fi
