#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavrin need.
# Idempotent: asks apt only for what is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config qt6-base-dev
    libx11-dev libxext-dev libbenchmark-dev libxcb-damage0-dev
    xvfb xauth openbox xdotool x11-utils x11-apps imagemagick fonts-wqy-microhei fonts-noto-cjk
    qt6-translations-l10n at-spi2-core gir1.2-atspi-2.0
    dbus dbus-bin python3 python3-dbus python3-gi
    xinetd util-linux iproute2
    libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    timgm6mb-soundfont pulseaudio pulseaudio-utils sox libsox-fmt-mp3
    xdg-utils faketime clang libclang-rt-14-dev clang-format clang-tidy
    xinetd util-linux iproute2 trayer desktop-file-utils
    libsodium-dev
    desktop-file-utils appstream dpkg-dev fakeroot file
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    [[ $(id -u) -eq 0 ]] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
