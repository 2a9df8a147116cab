#!/usr/bin/env bash
# Starts the real program on a virtual display, with an environment of the test's own choosing
# and from a folder of its own, checks the window's title and smallest size, takes a
# screenshot, closes the window with Alt+F4 as a user would and expects exit code 0.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_program.sh"

# A folder name with a dot must not disturb the program.
copy_program "$program" "$work/app.d"
mkdir "$work/app.d/run"
start_x
launch_window XDG_RUNTIME_DIR="$work/app.d/run" 'TARVIK_E2E=one two' 'EQUALS=a=b=c' 'EMPTY=' \
    "$work/app.d/Tarvik"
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
expect_exit_zero "after Alt+F4"

# A second start comes back exactly where and as large as the first left off: the frame is
# neither added again nor moved by its title bar.
settings=$work/app.d/Tarvik.ini
saved=$(saved_bounds "$settings")
launch XDG_RUNTIME_DIR="$work/app.d/run" "$work/app.d/Tarvik"
window=$(wait_for_window "$title" 20) || fail "no window on the second start"
sleep 0.5
frame=$(outer_frame_of "$window") || fail "no outer frame on the second start"
[ "$frame" = "$saved" ] ||
    fail "the second start shows the frame at $frame, not at the saved $saved"
close_program
expect_saved "$settings" "$saved" "the second close"

# Twice the pixel density: the same window, toolbar pictures scaled by whole pixels.
rm -f "$work/app.d/Tarvik.ini"
launch XDG_RUNTIME_DIR="$work/app.d/run" QT_SCALE_FACTOR=2 "$work/app.d/Tarvik"
window=$(wait_for_window "$title" 20) || fail "no window at scale factor 2"
sleep 0.5
import -window root "${screenshot%.png}-2x.png"
echo "screenshot: ${screenshot%.png}-2x.png"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
expect_exit_zero "after Alt+F4 at scale factor 2"
echo "PASS"
