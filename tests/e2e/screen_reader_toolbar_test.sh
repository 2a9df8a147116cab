#!/usr/bin/env bash
# Starts the real program on a virtual display with an accessibility bus and reads its toolbar
# and menu bar as a screen reader gets them: each speed button named by its hint, left to right,
# the two toggles with their pressed state, which follows Ctrl+S, the menus with their items and
# shortcuts, and descriptions (tooltips) on the speed buttons alone.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"

copy_program "$program" "$work/app"
start_x
start_accessibility
launch_window "$work/app/Tarvik"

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
    read_until "$want" && return 0
    # diff ends with 1 when the readings differ, which must not end the script before fail.
    diff <(echo "$want") "$work/read.txt" | sed 's/^/  /' >&2 || true
    fail "$when, a screen reader reads otherwise (< expected, > read)"
}

check "at start" "$at_start"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
check "after Ctrl+S" "$sorted_up"
xdotool key --clearmodifiers ctrl+s
check "after Ctrl+S twice" "$at_start"
echo "PASS"
