#!/usr/bin/env bash
# The settings file's position and size under a window manager that is slow to frame a window
# (slow_framing_wm.py): the program handles the map while the frame is still half built, and learns
# the frame only later, as a busy window manager would show it. In every case the frame comes
# to rest exactly where the file says, with the window's minimum over the whole frame; a move by
# another program afterwards stays; and the file written at close holds where the frame then is.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_program.sh"

frame_left=4 frame_right=4 frame_top=30 frame_bottom=6
asked="123 77 500 320"
# Where the window manager puts the frame of a window that another program moves to 200, 150.
moved="$((200 - frame_left)) $((150 - frame_top)) 500 320"
minimum="$((350 - frame_left - frame_right)) by $((100 - frame_top - frame_bottom))"

# One run under a window manager that maps the window in a frame of kind $2 and announces the
# real frame later, offering estimates before the map or not ($3); $1 names the case.
run_case() {
    current_case=$1
    local app=$work/$1 frame
    copy_program "$program" "$app"
    printf '%s\n' "[Position]" "Left=123" "Top=77" "Width=500" "Height=320" >"$app/Tarvik.ini"
    start_x /usr/bin/python3 "$here/slow_framing_wm.py" "$2" "$3" \
        "$frame_left" "$frame_right" "$frame_top" "$frame_bottom"
    launch_window "$app/Tarvik"
    frame=$(await_settled_frame)
    [ "$frame" = "$asked" ] || fail "the frame is at $frame, not $asked"
    xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: $minimum\$" ||
        fail "the minimum is not $minimum over the frame:$(xprop -id "$window" WM_NORMAL_HINTS |
            sed -n 's/.*minimum size:/ the client area'"'"'s is/p')"
    xdotool windowmove "$window" 200 150
    frame=$(await_settled_frame "$asked")
    [ "$frame" = "$moved" ] || fail "moved by another program, the frame is at $frame, not $moved"
    /usr/bin/python3 "$here/close_windows.py" 0 "$window"
    expect_exit_zero "after a close request"
    expect_saved "$app/Tarvik.ini" "$moved" "$1"
    stop_display
    current_case=""
}

# The first half is a frame of one pixel, or one of the final size with the window still at its
# corner, reparented and mapped as the window manager comes to the window; or the whole frame,
# mapped once the program has handled all before, and announced after the map.
for half in tiny sized late; do
    run_case "$half frame, estimates offered" "$half" estimates
    run_case "$half frame, no estimates" "$half" no-estimates
done
echo "PASS"
