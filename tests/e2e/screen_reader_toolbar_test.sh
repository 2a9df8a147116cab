#!/usr/bin/env bash
# Starts the real program on a virtual display with an accessibility bus and reads its toolbar
# and menu bar as a screen reader gets them: each speed button named by its hint, left to right,
# the two toggles with their pressed state, which follows Ctrl+S, the menus with their items and
# shortcuts, and descriptions (tooltips) on the speed buttons alone.
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"

title="Display DOS Environment variables"
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    [ -n "${bus_launcher:-}" ] && kill "$bus_launcher" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

start_display
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_launcher=$!

env -i DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" HOME="$work" \
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$work/program.log" 2>&1 &
pid=$!
window=$(wait_for_window "$title" 20) || fail "no window titled '$title'"

# The toolbar as a reader gets it; $1 and $2 are the states of the two toggles.
# Qt presents a checkable tool button as a check box whose pressed-in state is "checked".
# A menu item's name is its caption alone; its shortcut is the key binding of its one action.
# A menu's own key binding is Alt with its access letter; an item without a shortcut has its
# access letter as Alt+letter, as Qt writes it.
expected() {
    cat <<EOF
frame '$title'
toolbar
  push button 'Exit application' actions=Press
  push button 'Copy current line to clipboard' actions=Press
  check box 'Speedbutton hints'$1 actions=Toggle
  check box 'Sorted list'$2 actions=Toggle
  push button 'Change character font' actions=Press
  push button 'About this program' actions=Press
toolbar order: left to right
menu bar
  menu item 'File' ShowMenu(Alt+F)
    menu item 'Exit' Press(Alt+X)
  menu item 'Edit' ShowMenu(Alt+E)
    menu item 'Copy' Press(Ctrl+C)
  menu item 'Options' ShowMenu(Alt+O)
    menu item 'ToolBar' Press(Alt+T)
    menu item 'Hints' Press(Alt+H)
    separator ''
    menu item 'Sorted' Press(Ctrl+S)
    menu item 'Font...' Press(Ctrl+F)
  menu item 'Help' ShowMenu(Alt+H)
    menu item 'About...' Press(F1)
descriptions
  push button 'Exit application': 'Exit application'
  push button 'Copy current line to clipboard': 'Copy current line to clipboard'
  check box 'Speedbutton hints': 'Speedbutton hints'
  check box 'Sorted list': 'Sorted list'
  push button 'Change character font': 'Change character font'
  push button 'About this program': 'About this program'
EOF
}

# Reads the controls until they are as expected, for up to five seconds; the last reading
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
    local when=$1 want
    want=$(expected "$2" "$3")
    read_until "$want" || {
        diff <(echo "$want") "$work/read.txt" | sed 's/^/  /' >&2
        fail "$when, a screen reader reads otherwise (< expected, > read)"
    }
}

check "at start" " checked" " checked"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
check "after Ctrl+S" " checked" ""
xdotool key --clearmodifiers ctrl+s
check "after Ctrl+S twice" " checked" " checked"
echo "PASS"
