#!/usr/bin/env bash
# Runs a check program (a QtTest of a backend) on the private headless desktop (Xvfb and
# openbox).
# Usage: on_desktop.sh CHECK_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../../scripts/desktop-env.sh
source "$here/../../scripts/desktop-env.sh"
trap desktop_down EXIT
desktop_up
QT_QPA_PLATFORM=xcb "$1"
