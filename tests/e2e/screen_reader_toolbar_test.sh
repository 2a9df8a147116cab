#!/usr/bin/env bash
# Starts the real program on a virtual display with an accessibility bus and reads its toolbar
# and menu bar as a screen reader gets them: each speed button named by its hint, left to right,
# the two toggles with their pressed state, which follows Ctrl+S, the menus with their items and
# shortcuts, and descriptions (tooltips) on the speed buttons alone.
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"
source "$here/../../scripts/lib/accessibility.sh"

title="Display DOS Environment variables"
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
trap "exit 1" INT TERM
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

# A copy in a folder of its own, where the settings file it saves on SIGTERM goes.
mkdir -p "$work/app"
cp "$program" "$work/app/Tarvik"
start_display
start_accessibility_bus

env -i DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" HOME="$work" \
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$work/app/Tarvik" >"$work/program.log" 2>&1 &
pid=$!
window=$(wait_for_window "$title" 20) || fail "no window titled '$title'"

# What a reader gets with both toggles down, line by line: controls.txt. Qt presents a
# checkable tool button as a check box whose pressed-in state is "checked" (never "pressed"). A
# menu item's name is its caption alone, its shortcut the key binding of its one action; a menu,
# and an item without a shortcut, has Alt with its access letter as its key binding.
at_start=$(cat "$here/controls.txt")
sorted_up=$(sed "s/'Sorted list' checked/'Sorted list'/" "$here/controls.txt")

# Reads the controls until they are as expected, for up to ten seconds; the last reading
# stays in $work/read.txt.
read_until() {
    local want=$1
    for _ in $(seq 25); do
        timeout 20 /usr/bin/python3 "$here/read_controls.py" Tarvik "$title" >"$work/read.txt" ||
            fail "the controls could not be read: $(cat "$work/read.txt")"
        [ "$(cat "$work/read.txt")" = "$want" ] && return 0
        sleep 0.2
    done
    return 1
}

check() {
    local when=$1 want=$2
    read_until "$want" || {
        diff <(echo "$want") "$work/read.txt" | sed 's/^/  /' >&2
        fail "$when, a screen reader reads otherwise (< expected, > read)"
    }
}

check "at start" "$at_start"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
check "after Ctrl+S" "$sorted_up"
xdotool key --clearmodifiers ctrl+s
check "after Ctrl+S twice" "$at_start"
echo "PASS"
