#!/usr/bin/env bash
# Builds and starts Tavrin. Without a display it starts a virtual one, takes a screenshot
# of the main window, prints where it is, and stops again.
#   bash scripts/run.sh [command line for Tavrin]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"

if [[ -n "${DISPLAY:-}" ]]; then
    exec "$build/tavrin" "$@"
fi

# shellcheck source=scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up

shot="$build/tavrin-main-window.png"
"$build/tavrin" "$@" &
tavrin_pid=$!
for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.5 # let the first paint land
desktop_screenshot "$shot" Tavrin
kill "$tavrin_pid" 2>/dev/null || true
wait "$tavrin_pid" 2>/dev/null || true
echo "Tavrin ran under a virtual display; screenshot of the main window: $shot"
