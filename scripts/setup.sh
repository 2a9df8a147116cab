#!/usr/bin/env bash
# Installs the Debian packages that are missing for what the argument names:
#   program   building and running the program, and a virtual display for its screenshot run
#   all       also everything the tests, the benchmarks and the fuzzer use (the default)
set -euo pipefail
scope=${1:-all}

# The build, the libraries the program links and loads (Qt's Wayland plugin among them, and
# libICE, through which Qt's X11 plugin reaches the session manager), the desktop's opener for
# the About box's links, a font, and Xvfb with a window manager and the X tools that the
# screenshot run uses.
program_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libicu-dev libxcb1-dev libx11-dev libice-dev
    qt6-wayland
    xdg-utils fonts-dejavu-core
    xvfb xauth openbox xdotool x11-utils imagemagick
)

# GoogleTest and Google Benchmark; libSM for the tests' own session manager, and xsm with the
# iceauth it runs; MinGW and Wine for the version record and the Windows profile functions;
# clang for the fuzzer; AT-SPI for the screen reader tests; weston and Xwayland; the fonts,
# clipboard clients and locale the tests name; the validators of the install test; Qt's GTK
# platform theme (GTK 3 carries its Adwaita theme, dark variant included) and the Adwaita styles,
# for the looks of a desktop.
test_packages=(
    python3 libgtest-dev libgmock-dev libbenchmark-dev libsm-dev x11-session-utils
    x11-xserver-utils
    binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 wine64
    clang libclang-rt-dev clang-format
    xclip dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    weston xwayland wl-clipboard
    fonts-liberation2 fonts-dejavu-extra
    python3-tk python3-xlib locales e2fsprogs
    desktop-file-utils appstream librsvg2-bin
    qt6-gtk-platformtheme adwaita-qt6
)

case "$scope" in
    program) packages=("${program_packages[@]}") ;;
    all) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [program|all]" >&2
        exit 2
        ;;
esac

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
