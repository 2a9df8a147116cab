#!/usr/bin/env bash
# Runs the real program on a headless Wayland compositor, with no X server, from a copy in a
# folder of its own and with an environment of the test's choosing. Through AT-SPI it reads the
# window's title, toolbar, menus and grid, then leaves through File > Exit and expects exit code
# 0 and the window's size in the settings file beside the copy. The Wayland messages the client
# sends (WAYLAND_DEBUG) show the frame the compositor gets and the minimum the client asks for.
# A second start asks the settings file for a window smaller than the minimum.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"

start_wayland
start_accessibility
copy_program "$program" "$work/app"
settings="$work/app/Tarvik.ini"

start_program() {
    launch WAYLAND_DEBUG=1 XDG_ACTIVATION_TOKEN=token-for-tarvik 'TARVIK_E2E=on Wayland' \
        "$work/app/Tarvik"
}

atspi() {
    local script=$1
    shift
    timeout 30 /usr/bin/python3 "$here/$script" Tarvik "$title" "$@"
}

# The last "WIDTH HEIGHT" the client sent in a request named $1 (set_window_geometry gives
# x, y, width, height), or nothing.
last_sent() {
    grep -E -- "-> xdg_(surface|toplevel)@[0-9]+\.$1\(" "$work/program.log" | tail -n 1 |
        sed -E 's/.*\(([-0-9, ]+)\)$/\1/; s/,//g' | awk '{ print $(NF - 1), $NF }'
}

# Runs "$@" until it succeeds, for up to 10 seconds.
wait_until() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

sent_is() {
    [ "$(last_sent "$1")" = "$2" ]
}

exit_through_menu() {
    atspi press_menu_item.py Exit || fail "File > Exit could not be activated"
    expect_exit_zero "after File > Exit"
}

setting() {
    sed -n "s/^$1=//p" "$settings" | tr -d '\r'
}

# First start, without a settings file.
start_program
atspi read_controls.py >"$work/controls.txt" || fail "no window: $(cat "$work/controls.txt")"
diff "$here/controls.txt" "$work/controls.txt" >&2 ||
    fail "the toolbar and the menus read otherwise (< expected, > read)"

/usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/grid.txt" || fail "the grid cannot be read"
expected="Name | Value
DBUS_SESSION_BUS_ADDRESS | $DBUS_SESSION_BUS_ADDRESS
HOME | $work/home
LANG | C.UTF-8
QT_LINUX_ACCESSIBILITY_ALWAYS_ON | 1
QT_QPA_PLATFORM | wayland
TARVIK_E2E | on Wayland
WAYLAND_DEBUG | 1
WAYLAND_DISPLAY | $WAYLAND_DISPLAY
XDG_ACTIVATION_TOKEN | token-for-tarvik
XDG_RUNTIME_DIR | $XDG_RUNTIME_DIR"
[ "$(cat "$work/grid.txt")" = "$expected" ] ||
    fail "the grid reads $(cat "$work/grid.txt") instead of $expected"

take_screenshot "$screenshot" && echo "screenshot: $screenshot" ||
    echo "no screenshot: weston took none" >&2

# Qt draws the frame itself here (the compositor offers no decorations of its own), and the
# window geometry it tells the compositor is the window with that frame.
size=$(atspi window_size.py) || fail "the window's size cannot be read"
read -r client_width client_height <<<"$size"
wait_until grep -q -- '-> xdg_surface@[0-9]*\.set_window_geometry(' "$work/program.log" ||
    fail "the client sent no window geometry"
read -r outer_width outer_height <<<"$(last_sent set_window_geometry)"
frame_width=$((outer_width - client_width))
frame_height=$((outer_height - client_height))
[ "$frame_width" -gt 0 ] && [ "$frame_height" -gt 0 ] ||
    fail "a ${client_width} x ${client_height} window sent the geometry ${outer_width} x ${outer_height}"
# Qt 6.4 sends as the minimum that of its client area, frame left out: the compositor learns
# 350 x 100 less the frame, while the client itself never commits a geometry below 350 x 100.
minimum="$((350 - frame_width)) $((100 - frame_height))"
wait_until sent_is set_min_size "$minimum" ||
    fail "minimum sent: $(last_sent set_min_size), not $minimum, which with the ${frame_width} x ${frame_height} frame makes 350 x 100"

exit_through_menu
[ -f "$settings" ] || fail "no settings file beside the copy"
# Wayland tells a client no position: the frame stands at 0, 0 for the program.
[ "$(setting Left) $(setting Top) $(setting Width) $(setting Height)" = \
    "0 0 $outer_width $outer_height" ] ||
    fail "the settings file holds $(tr -d '\r' <"$settings"), not the window at 0, 0, $outer_width x $outer_height"

# Second start: a settings file that asks for a window far below its minimum.
printf '[Position]\r\nLeft=25\r\nTop=40\r\nWidth=40\r\nHeight=20\r\n' >"$settings"
start_program
atspi window_size.py >/dev/null || fail "no window on the second start"
wait_until sent_is set_window_geometry "350 100" ||
    fail "smallest window geometry is $(last_sent set_window_geometry), not 350 100"
[ "$(atspi window_size.py)" = "$((350 - frame_width)) $((100 - frame_height))" ] ||
    fail "the smallest client area is $(atspi window_size.py)"
exit_through_menu
[ "$(setting Left) $(setting Top) $(setting Width) $(setting Height)" = "25 40 350 100" ] ||
    fail "after the second start the settings file holds $(tr -d '\r' <"$settings")"
echo "PASS"
