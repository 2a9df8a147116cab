#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config python3
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libicu-dev libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libsm-dev libice-dev
    binutils-mingw-w64-x86-64
    xvfb xauth openbox xdotool xclip x11-utils imagemagick xdg-utils
    dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    weston qt6-wayland
    fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
    clang libclang-rt-dev clang-format e2fsprogs desktop-file-utils
    wine64 gcc-mingw-w64-x86-64
    appstream librsvg2-bin
)
# The clipboard: Xlib's text conversions, other X clients (Tk, a clipboard manager on
# python3-xlib), a generated ISO-8859-1 locale, a Wayland client and Xwayland.
packages+=(libx11-dev python3-tk python3-xlib locales wl-clipboard xwayland)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
