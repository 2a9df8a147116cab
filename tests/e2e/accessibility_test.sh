#!/usr/bin/env bash
# Starts the real program on a virtual display with an accessibility bus, reads its grid the
# way a screen reader does, and compares the headers and cells with what the environment gives.
# Among the variables are two that Qt's platform plugins consume at start; the grid shows them.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"

# A copy in a folder of its own, where a settings file it may save goes.
copy_program "$program" "$work/app"
start_x
start_accessibility

tab=$'\t'
launch_window "TABBED=x${tab}y" "SAME=1" "same=2" DESKTOP_STARTUP_ID=abc XDG_ACTIVATION_TOKEN=xyz \
    "$work/app/Tarvik"

/usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/grid.txt"
expected="Name | Value
DBUS_SESSION_BUS_ADDRESS | $DBUS_SESSION_BUS_ADDRESS
DESKTOP_STARTUP_ID | abc
DISPLAY | $DISPLAY
HOME | $work/home
LANG | C.UTF-8
QT_LINUX_ACCESSIBILITY_ALWAYS_ON | 1
SAME | 1
same | 1
TABBED | x␉y
XDG_ACTIVATION_TOKEN | xyz
XDG_RUNTIME_DIR | $XDG_RUNTIME_DIR"
[ "$(cat "$work/grid.txt")" = "$expected" ] ||
    fail "the screen reader reads
$(cat "$work/grid.txt")
instead of
$expected"
# In block order every variable stands where the block has it, those Qt consumed included.
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
sleep 0.5
/usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/block.txt"
expected="Name | Value
DISPLAY | $DISPLAY
DBUS_SESSION_BUS_ADDRESS | $DBUS_SESSION_BUS_ADDRESS
HOME | $work/home
XDG_RUNTIME_DIR | $XDG_RUNTIME_DIR
LANG | C.UTF-8
QT_LINUX_ACCESSIBILITY_ALWAYS_ON | 1
TABBED | x␉y
SAME | 1
same | 1
DESKTOP_STARTUP_ID | abc
XDG_ACTIVATION_TOKEN | xyz"
[ "$(cat "$work/block.txt")" = "$expected" ] ||
    fail "in block order the screen reader reads
$(cat "$work/block.txt")"
echo "PASS"
