#!/usr/bin/env bash
# The program installed as a desktop installs it. `cmake --install` into a throw-away prefix
# puts every file in its place and the installed program runs; `cpack -G DEB` builds a package
# with the same files, the dependencies dpkg-shlibdeps finds and the ones named by hand, and
# dpkg installs it into a throw-away root, from where it runs too.
# Usage: check_package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$(cd "$1" && pwd) app=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

passed=0 failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok - $what"
    else
        failed=$((failed + 1))
        echo "FAIL - $what"
    fi
}

# Every file below a prefix, the sound module's folder found whatever the library folder is
# called (lib, lib64, lib/<triplet>).
files=(
    bin/tavrin
    libexec/tavrin/tavrin-autologin
    "share/applications/$app.desktop"
    "share/metainfo/$app.metainfo.xml"
    share/icons/hicolor/16x16/apps/"$app".png
    share/icons/hicolor/32x32/apps/"$app".png
    share/icons/hicolor/48x48/apps/"$app".png
    share/icons/hicolor/64x64/apps/"$app".png
    share/icons/hicolor/128x128/apps/"$app".png
    share/icons/hicolor/scalable/apps/"$app".svg
    share/doc/tavrin/help.html
    share/polkit-1/actions/tavrin.autologin.policy
)
holds_all() { # PREFIX LISTING
    local file ok=0
    for file in "${files[@]}"; do
        grep -qxF "$1/$file" <<<"$2" || { echo "  missing $1/$file"; ok=1; }
    done
    grep -qE "^$1/lib[^ ]*/tavrin/tavrin-gstsound\.so$" <<<"$2" || { echo "  missing the sound module"; ok=1; }
    return $ok
}
runs() { [[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --version) == "Tavrin $version" ]]; }
names_helper() { grep -qF "<annotate key=\"org.freedesktop.policykit.exec.path\">$2</annotate>" "$1"; }
icon_is() { file -b "$1" | grep -q "^PNG image data, $2 x $2,"; }

# 1. cmake --install into a prefix of its own.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
listing=$(cd "$work" && find prefix -type f | sort)
check "cmake --install puts every file under the prefix" holds_all prefix "$listing"
check "  the installed program runs" runs "$prefix/bin/tavrin"
check "  the polkit action names the installed helper" \
    names_helper "$prefix/share/polkit-1/actions/tavrin.autologin.policy" "$prefix/libexec/tavrin/tavrin-autologin"
for size in 16 32 48 64 128; do
    check "  the ${size}px icon is ${size} pixels square" icon_is "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png" "$size"
done

# 2. The Debian package.
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/deb" -maxdepth 1 -name "tavrin_${version}_*.deb" | head -1)
check "cpack builds tavrin_${version}_ARCH.deb" test -f "$deb"
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./||' | sort)
check "  it holds every file under /usr" holds_all usr "$contents"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
has_dependency() { grep -qE "(^|, )$1( |,|$)" <<<"$depends"; }
for package in libc6 libqt6widgets6 libqt6dbus6 libsodium23 libgstreamer1.0-0 libx11-6 \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good xdg-utils; do
    check "  it depends on $package" has_dependency "$package"
done
check "  it is tavrin $version" test "$(dpkg-deb --field "$deb" Package Version | tr '\n' ' ')" \
    == "Package: tavrin Version: $version "

# 3. dpkg installs its files into a root of its own, where the program runs and finds its
#    helper. Unpacked, not configured: configuring would run the package's ldconfig call on
#    this machine, which the throw-away root has no copy of.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null)
((EUID == 0)) || dpkg=(fakeroot "${dpkg[@]}")
"${dpkg[@]}" --unpack "$deb" >"$work/dpkg.log" 2>&1 || cat "$work/dpkg.log"
check "dpkg installs the package's files into a throw-away root" \
    bash -c "$(printf '%q ' "${dpkg[@]}") --status tavrin | grep -qx 'Status: install ok unpacked'"
check "  the program runs from there" runs "$root/usr/bin/tavrin"
check "  its polkit action names /usr/libexec/tavrin/tavrin-autologin" \
    names_helper "$root/usr/share/polkit-1/actions/tavrin.autologin.policy" /usr/libexec/tavrin/tavrin-autologin

echo "$passed passed, $failed failed"
((failed == 0))
