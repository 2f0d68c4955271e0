#!/usr/bin/env bash
# Runs bench_probes on a private headless desktop (Xvfb and a window manager), so that the
# idle reading and the program monitor's windows are measured too.
# Usage: bench/probes_bench.sh BUILD_DIR [benchmark options, e.g. --benchmark_filter=Monitor]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
shift || true
# shellcheck source=../scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up
"$build/bench/bench_probes" "$@"
