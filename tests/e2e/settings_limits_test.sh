#!/usr/bin/env bash
# Settings files whose position and size go beyond what the window system gives, or that leave
# a coordinate out, under a real window manager. A size beyond the screen, in the file or asked
# by another program later, gives a frame of the screen's size, and the program's memory stays
# bounded; a position beyond the 16 bits that X11 holds becomes the place the window really
# gets, whichever number beyond it the file holds; any other position is held against nothing,
# also partly off the screen; a coordinate left out puts the frame on that axis where the window
# manager puts a window of the same size without a file, and the frame shows there from its
# first map. In every case the program closes and the file it writes holds the frame that the X
# server shows. A screenshot of the largest window is saved to $2.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_program.sh"

# A generous bound on the memory the program ever holds; a window as large as the screen needs
# a tenth of it.
memory_bound_kb=$((256 * 1024))

# Runs the copy for case $1 with the [Position] lines "$2" (separated by \n; no settings file
# when empty). Sets FRAME to where the frame came to rest, SHOWN to every frame it showed (one a
# line) and EXTENTS to the frame's "left right top bottom". Fails unless the program's memory
# stays bounded, it closes, and the file it writes holds FRAME.
run_case() {
    local label=$1 peak frame_id
    if [ -n "$2" ]; then
        printf '[Position]\n%b\n' "$2" >"$work/app/Tarvik.ini"
    else
        rm -f "$work/app/Tarvik.ini"
    fi
    watch_frames
    launch_window "$work/app/Tarvik"
    FRAME=$(await_settled_frame)
    echo "$label: the frame is at $FRAME"
    frame_id=$(frame_window_of "$window")
    EXTENTS=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    if [ "${3:-}" = "resized from outside" ]; then
        # Another program asks for far more than the screen: the window system's limit holds.
        xdotool windowsize "$window" 30000 20000
        FRAME=$(await_settled_frame "$FRAME")
        echo "$label: then at $FRAME"
    fi
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    [ "$peak" -le "$memory_bound_kb" ] || fail "$label: the program came to hold $peak kB"
    if [ "${3:-}" = screenshot ]; then
        import -window root "$screenshot"
        echo "screenshot: $screenshot"
    fi
    close_program
    stop_frame_watch
    SHOWN=$(frame_bounds_shown "$work/frames.log" "$frame_id" | sort -u)
    expect_saved "$work/app/Tarvik.ini" "$FRAME" "$label"
}

expect_frame() {
    [ "$FRAME" = "$2" ] || fail "$1: the frame is at $FRAME, not $2"
}

expect_size() {
    [ "$(cut -d' ' -f3- <<<"$FRAME")" = "$2" ] || fail "$1: the frame is $FRAME, not $2 in size"
}

expect_shown_only_there() {
    [ "$SHOWN" = "$FRAME" ] ||
        fail "$1: the frame showed at $(paste -sd '|' <<<"$SHOWN"), not only at $FRAME"
}

copy_program "$program" "$work/app"
start_x
read -r screen_width screen_height <<<"$(xwininfo -root |
    awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')"
# The window manager announces its work area a little after it has claimed the screen.
for _ in $(seq 50); do
    area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4)
    [ -n "$area" ] && break
    sleep 0.1
done
read -r area_left area_top area_width area_height <<<"$area"
[ -n "$area_height" ] || fail "the window manager announces no work area"

# Without a file the window manager places the window: openbox centres it on the work area, as
# the program expects a new window to be placed. A coordinate left out keeps that place.
run_case "no settings file" ""
read -r placed_left placed_top width height <<<"$FRAME"
read -r frame_left frame_right frame_top frame_bottom <<<"$EXTENTS"
[ "$placed_left" -ge "$area_left" ] && [ "$placed_top" -ge "$area_top" ] &&
    [ $((placed_left + width)) -le $((area_left + area_width)) ] &&
    [ $((placed_top + height)) -le $((area_top + area_height)) ] ||
    fail "the window manager placed the window off the work area: $FRAME"

# A lone coordinate: the other one keeps the window manager's place.
run_case "Left alone" "Left=100"
expect_frame "Left alone" "100 $placed_top $width $height"
expect_shown_only_there "Left alone"
run_case "Top alone" "Top=100"
expect_frame "Top alone" "$placed_left 100 $width $height"
expect_shown_only_there "Top alone"
run_case "a save cut short after Left" "Left=-20\nTo"
expect_frame "a save cut short after Left" "-20 $placed_top $width $height"
# With the size in the file, the coordinate left out is that of a window of that size.
run_case "the size alone" "Width=600\nHeight=400"
read -r sized_left sized_top _ _ <<<"$FRAME"
run_case "Left with the size" "Left=100\nWidth=600\nHeight=400"
expect_frame "Left with the size" "100 $sized_top 600 400"
expect_shown_only_there "Left with the size"
run_case "Top with the size" "Top=100\nWidth=600\nHeight=400"
expect_frame "Top with the size" "$sized_left 100 600 400"
expect_shown_only_there "Top with the size"

# A position is held against nothing: the frame goes there, also where a window that was never
# placed has its client area, and partly off the screen.
corner="-$frame_left -$frame_top $width $height"
run_case "the frame around the screen's corner" "Left=-$frame_left\nTop=-$frame_top"
expect_frame "the frame around the screen's corner" "$corner"
expect_shown_only_there "the frame around the screen's corner"
run_case "partly off the screen" "Left=-20\nTop=30\nWidth=500\nHeight=300"
expect_frame "partly off the screen" "-20 30 500 300"
expect_shown_only_there "partly off the screen"

# Sizes beyond the screen: a frame of the screen's size, from the first map on, and the same
# again from the file saved.
largest="$screen_width $screen_height"
run_case "the largest numbers" "Width=2147483647\nHeight=2147483647" screenshot
expect_size "the largest numbers" "$largest"
expect_shown_only_there "the largest numbers"
read -r left top _ _ <<<"$FRAME"
run_case "again from the file saved" "Left=$left\nTop=$top\nWidth=${largest% *}\nHeight=${largest#* }"
expect_frame "again from the file saved" "$left $top $largest"
run_case "100000 x 60000, placed" "Left=10\nTop=10\nWidth=100000\nHeight=60000"
expect_frame "100000 x 60000, placed" "10 10 $largest"
run_case "99999 x 99999, partly off the screen" "Left=-20\nTop=30\nWidth=99999\nHeight=99999"
expect_frame "99999 x 99999, partly off the screen" "-20 30 $largest"
expect_shown_only_there "99999 x 99999, partly off the screen"
# Another program asks a window for a size far beyond the screen: a frame of the screen's size,
# as a file would give, wherever the window manager then puts it.
run_case "resized from outside" "Left=10\nTop=10\nWidth=500\nHeight=300" "resized from outside"
expect_size "resized from outside" "$largest"
run_case "the most negative size" "Width=-2147483648\nHeight=0"
expect_size "the most negative size" "350 100"

# Positions beyond 16 bits: the window goes where the window manager lets it, with the size
# the file gives, and the file gets that place. Every number beyond the lowest coordinate gives
# the place that the lowest gives, one less than it too.
for axis in Left Top; do
    [ "$axis" = Left ] && other=Top || other=Left
    run_case "$axis=-32767" "$axis=-32767\n$other=100\nWidth=500\nHeight=300"
    lowest=$FRAME
    read -r lowest_left lowest_top _ _ <<<"$lowest"
    [ "$axis" = Left ] && coordinate=$lowest_left || coordinate=$lowest_top
    [ "$coordinate" -lt 0 ] || fail "$axis=-32767: the frame is at $lowest, not off the screen"
    for beyond in -32768 -40000; do
        run_case "$axis=$beyond" "$axis=$beyond\n$other=100\nWidth=500\nHeight=300"
        expect_frame "$axis=$beyond" "$lowest"
    done
done
for position in "Left=100000\nTop=50" "Left=-100000\nTop=50" "Left=50\nTop=2147483647" \
    "Left=-2147483648\nTop=-2147483648"; do
    run_case "$position" "$position\nWidth=500\nHeight=300"
    expect_size "$position" "500 300"
done
echo "PASS"
