#!/usr/bin/env bash
# Installs what is missing, builds Tavrin and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"
cd "$build"
ctest --output-on-failure --timeout 300 -j2
