#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds Tavrin and its tests with warnings as
# errors, runs every test through ctest, runs the suite again built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, and runs clang-tidy over the sources.
#
# The system tests spend most of their time waiting for the program's seconds, so the
# sanitized build runs at a low priority beside the first ctest, and clang-tidy beside the
# second: the tests keep their share of the processors and the whole takes far less time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$root/build}"
logs=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-test.XXXXXX")
started=$SECONDS

# Each step's length, printed at the end.
steps=()
step_done() { steps+=("$(printf '%-28s %4d s' "$1" $((SECONDS - $2)))"); }

# A background step: "start NAME COMMAND..." runs it niced with its output in a log; "finish NAME"
# waits for it and prints the log on failure. Each runs in a process group of its own, so that
# an early failure ends that group (what this script started) and nothing else.
declare -A background=() began=()
start() {
    local name=$1
    shift
    began[$name]=$SECONDS
    setsid nice -n 15 "$@" >"$logs/$name.log" 2>&1 &
    background[$name]=$!
}
finish() {
    local name=$1 status=0
    wait "${background[$name]}" || status=$?
    unset "background[$name]"
    step_done "$name (beside the tests)" "${began[$name]}"
    if ((status != 0)); then
        echo "test.sh: $name failed:"
        tail -n 200 "$logs/$name.log"
        return "$status"
    fi
}
cleanup() {
    local pid
    for pid in "${background[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    printf '%s\n' "${steps[@]}"
    echo "test.sh: $((SECONDS - started)) s in all"
    rm -rf "$logs"
}
trap cleanup EXIT

t=$SECONDS
bash "$root/scripts/setup.sh"
step_done setup "$t"

t=$SECONDS
bash "$root/scripts/check-format.sh"
bash "$root/scripts/build.sh"
step_done "format and build" "$t"

# The fuzzers already run sanitized in their own build, and the package holds the plain build:
# the second pass leaves both out.
cd "$root"
cmake --preset sanitize ${TAVRIN_CMAKE_ARGS:-} >/dev/null
start "sanitized build" cmake --build build-sanitize

t=$SECONDS
(cd "$build" && ctest --output-on-failure --timeout 300 -j2)
step_done ctest "$t"
finish "sanitized build"

start clang-tidy cmake --build "$build" --target tidy
t=$SECONDS
ctest --preset sanitize --timeout 300 -j2 -LE 'fuzz|package'
step_done "ctest, sanitized" "$t"
finish clang-tidy
