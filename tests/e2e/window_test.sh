#!/usr/bin/env bash
# Starts the real program on a virtual display, with an environment of the test's own choosing
# and from a folder of its own, checks the window's title and smallest size, takes a
# screenshot, closes the window with Alt+F4 as a user would and expects exit code 0.
set -euo pipefail
program=$1
screenshot=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"

title="Display DOS Environment variables"
work=$(mktemp -d)
trap 'stop_display; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

# A folder name with a dot must not disturb the program.
mkdir -p "$work/app.d/run"
cp "$program" "$work/app.d/Tarvik"
start_display
env -i DISPLAY="$DISPLAY" HOME="$work" XDG_RUNTIME_DIR="$work/app.d/run" LANG=C.UTF-8 \
    'TARVIK_E2E=one two' 'EQUALS=a=b=c' 'EMPTY=' "$work/app.d/Tarvik" >"$work/program.log" 2>&1 &
pid=$!

window=$(wait_for_window "$title" 20) || fail "no window titled '$title'"
[ "$(xdotool getwindowname "$window")" = "$title" ] || fail "wrong title"

# Ask for a tiny window; the frame, title bar included, must stop at 350 x 100.
xdotool windowsize "$window" 40 20
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left right top bottom <<<"$extents"
outer_width=$((WIDTH + left + right))
outer_height=$((HEIGHT + top + bottom))
[ "$outer_width" -eq 350 ] && [ "$outer_height" -eq 100 ] ||
    fail "smallest window is ${outer_width} x ${outer_height}, not 350 x 100"
xdotool windowsize "$window" 640 400
sleep 0.5

import -window root "$screenshot"
echo "screenshot: $screenshot"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait_for_exit "$pid" 20 || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after Alt+F4"

# The frame's place and size on the screen: "LEFT TOP WIDTH HEIGHT".
outer_bounds() {
    local info x y width height left right top bottom
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/.*Width: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
saved_bounds() {
    local key
    for key in Left Top Width Height; do
        sed -n "s/^$key=//p" "$work/app.d/Tarvik.ini" | tr -d '\r'
    done | paste -sd ' '
}

# A second start comes back exactly where and as large as the first left off: the frame is
# neither added again nor moved by its title bar.
saved=$(saved_bounds)
env -i DISPLAY="$DISPLAY" HOME="$work" XDG_RUNTIME_DIR="$work/app.d/run" LANG=C.UTF-8 \
    "$work/app.d/Tarvik" >"$work/program.log" 2>&1 &
pid=$!
window=$(wait_for_window "$title" 20) || fail "no window on the second start"
sleep 0.5
[ "$(outer_bounds "$window")" = "$saved" ] ||
    fail "the second start shows the frame at $(outer_bounds "$window"), not at the saved $saved"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait_for_exit "$pid" 20 || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after Alt+F4"
[ "$(saved_bounds)" = "$saved" ] || fail "the second close saved $(saved_bounds), not $saved"

# Twice the pixel density: the same window, toolbar pictures scaled by whole pixels.
rm -f "$work/app.d/Tarvik.ini"
env -i DISPLAY="$DISPLAY" HOME="$work" XDG_RUNTIME_DIR="$work/app.d/run" LANG=C.UTF-8 \
    QT_SCALE_FACTOR=2 "$work/app.d/Tarvik" >"$work/program.log" 2>&1 &
pid=$!
window=$(wait_for_window "$title" 20) || fail "no window at scale factor 2"
sleep 0.5
import -window root "${screenshot%.png}-2x.png"
echo "screenshot: ${screenshot%.png}-2x.png"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait_for_exit "$pid" 20 || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after Alt+F4 at scale factor 2"
echo "PASS"
