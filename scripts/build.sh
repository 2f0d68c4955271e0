#!/usr/bin/env bash
# Installs what is missing, then configures and builds Tavrin and its tests in build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"
# Line tables are all a backtrace needs, and full debug information would double the build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" ${TAVRIN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
