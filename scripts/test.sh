#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds Tavrin and its tests with warnings as
# errors, runs every test through ctest, runs the suite again built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, and runs clang-tidy over the sources.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/check-format.sh"
bash "$root/scripts/build.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"
(cd "$build" && ctest --output-on-failure --timeout 300 -j2)

# The fuzzers already run sanitized in their own build, so the second pass leaves them out.
cd "$root"
cmake --preset sanitize ${TAVRIN_CMAKE_ARGS:-} >/dev/null
cmake --build build-sanitize
ctest --preset sanitize --timeout 300 -j2 -LE fuzz

cmake --build "$build" --target tidy
