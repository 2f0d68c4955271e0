#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan, UBSan) in a build folder of their own and
# runs each on its seed corpus for a while; any crash, sanitizer report or oracle failure
# fails the run and leaves the input in BUILD_DIR/artifacts/NAME/. The seed is fixed (FUZZ_SEED
# changes it) so that a short run in the test command repeats itself.
# Usage: run.sh BUILD_DIR SECONDS [settings|listfile|commandline|proc|schedule|timeanswer ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
seconds=$2
shift 2
fuzzers=("$@")
((${#fuzzers[@]})) || fuzzers=(settings listfile commandline proc schedule timeanswer)

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVRIN_FUZZ=ON -DTAVRIN_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
targets=()
for f in "${fuzzers[@]}"; do targets+=("fuzz_$f"); done
cmake --build "$build" --target "${targets[@]}" >/dev/null

status=0
for f in "${fuzzers[@]}"; do
    corpus=$build/corpus/$f
    artifacts=$build/artifacts/$f/
    mkdir -p "$corpus" "$artifacts"
    log=$build/fuzz_$f.log
    # New inputs go to the scratch corpus; the checked-in seeds stay as they are.
    if ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/tests/fuzz/fuzz_$f" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$here/corpus/$f" >"$log" 2>&1; then
        echo "fuzz_$f: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds} s, no finding"
    else
        status=1
        echo "fuzz_$f: FINDING (log $log, inputs in $artifacts)"
        grep -E 'ERROR|runtime error|oracle failed|SUMMARY' "$log" | head -n 20 || tail -n 30 "$log"
    fi
done
exit "$status"
