#!/usr/bin/env bash
# Builds the program (only the program) and starts it.
#   bash scripts/run.sh [command line for Tavrin]
# With a display: the real program for the real user, with the real settings; a power task
# (关机, 重启, 注销, 锁定, ...) then really acts on this machine.
# Without a display: a private headless desktop with mock system services on private buses
# and a throw-away settings folder, so nothing of this machine or of your settings is
# touched. With no arguments it runs a five-second countdown to 锁定 started by Enter; with
# arguments it runs those. It saves screenshots before, during and after, and prints what
# the mock logind and NetworkManager were asked.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TAVRIN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --target tavrin

if [[ -n "${DISPLAY:-}" ]]; then
    exec "$build/tavrin" "$@"
fi

# shellcheck source=scripts/desktop-env.sh
source "$root/scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up --mocks "login1 nm"
export XDG_CONFIG_HOME=$DESKTOP_ENV_DIR/config
mkdir -p "$XDG_CONFIG_HOME/tavrin"
shots="$build/run"
mkdir -p "$shots"
rm -f "$shots"/*.png

shown() { xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1; }
shoot() {
    sleep 0.5 # let the last repaint land
    desktop_screenshot "$shots/$1.png" && echo "  $shots/$1.png: $2"
}
# The calls a task makes; the mocks also log the questions and the shut-down delay lock of
# start-up.
logs=("$(mock_log login1)" "$(mock_log nm)")
task_calls() { cat "${logs[@]}" | grep -Ev '^(Can|Get|Inhibit)' || true; }
has_task_call() { [[ -n $(task_calls) ]]; }

echo "No display: Tavrin runs on a private headless desktop with mock system services."
if (($# == 0)); then
    # A countdown of 0:0:5 with 锁定 checked, as a saved settings file keeps them (GB18030, CR LF).
    printf '[主窗口]\r\n组合框=0000000500005900000000\r\n复选框=000010000000\r\n' |
        iconv -f UTF-8 -t GB18030 >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
    "$build/tavrin" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    wait_until 10 shown
    shoot before "the main window, 锁定 checked, a countdown of 5 seconds"
    xdotool search --onlyvisible --name '^Tavrin$' windowactivate --sync >/dev/null 2>&1 || true
    xdotool key Return
    echo "  Enter pressed: Start"
else
    "$build/tavrin" "$@" >"$DESKTOP_ENV_DIR/tavrin.out" 2>&1 &
    pid=$!
    desktop_track "$pid"
    wait_until 10 shown || true
    shoot before "just after the start with: $*"
fi
sleep 1.5
shoot during "the run"
if wait_until 120 has_task_call; then
    sleep 1
    shoot after "after the task"
    echo "The mock services received:"
    task_calls | sed 's/^/  /'
else
    shoot after "two minutes later; no task call arrived"
fi
if kill -0 "$pid" 2>/dev/null; then
    echo "Tavrin is still running; it ends now with the virtual desktop."
else
    echo "Tavrin has ended."
fi
