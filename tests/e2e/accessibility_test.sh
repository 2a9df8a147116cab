#!/usr/bin/env bash
# Starts the real program on a virtual display with an accessibility bus, reads its grid the
# way a screen reader does, and compares the headers and cells with what the environment gives.
# Among the variables are two that Qt's platform plugins consume at start; the grid shows them.
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"
source "$here/../../scripts/lib/accessibility.sh"

work=$(mktemp -d)
cleanup() {
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    stop_accessibility_bus
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT

# A copy in a folder of its own, where the settings file it saves on SIGTERM goes.
mkdir -p "$work/app"
cp "$program" "$work/app/Tarvik"
start_display
start_accessibility_bus

tab=$'\t'
env -i DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" HOME="$work" \
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "TABBED=x${tab}y" "SAME=1" "same=2" DESKTOP_STARTUP_ID=abc XDG_ACTIVATION_TOKEN=xyz "$work/app/Tarvik" >"$work/program.log" 2>&1 &
pid=$!
wait_for_window "Display DOS Environment variables" 20 >/dev/null || {
    echo "FAIL: no window" >&2
    exit 1
}

/usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/grid.txt"
expected="Name | Value
DBUS_SESSION_BUS_ADDRESS | $DBUS_SESSION_BUS_ADDRESS
DESKTOP_STARTUP_ID | abc
DISPLAY | $DISPLAY
HOME | $work
LANG | C.UTF-8
QT_LINUX_ACCESSIBILITY_ALWAYS_ON | 1
SAME | 1
same | 1
TABBED | x␉y
XDG_ACTIVATION_TOKEN | xyz
XDG_RUNTIME_DIR | $XDG_RUNTIME_DIR"
if [ "$(cat "$work/grid.txt")" != "$expected" ]; then
    echo "FAIL: the screen reader reads" >&2
    cat "$work/grid.txt" >&2
    echo "instead of" >&2
    echo "$expected" >&2
    exit 1
fi
# In block order every variable stands where the block has it, those Qt consumed included.
window=$(wait_for_window "Display DOS Environment variables" 5)
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
sleep 0.5
/usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/block.txt"
expected="Name | Value
DISPLAY | $DISPLAY
DBUS_SESSION_BUS_ADDRESS | $DBUS_SESSION_BUS_ADDRESS
HOME | $work
XDG_RUNTIME_DIR | $XDG_RUNTIME_DIR
LANG | C.UTF-8
QT_LINUX_ACCESSIBILITY_ALWAYS_ON | 1
TABBED | x␉y
SAME | 1
same | 1
DESKTOP_STARTUP_ID | abc
XDG_ACTIVATION_TOKEN | xyz"
if [ "$(cat "$work/block.txt")" != "$expected" ]; then
    echo "FAIL: in block order the screen reader reads" >&2
    cat "$work/block.txt" >&2
    exit 1
fi
echo "PASS"
