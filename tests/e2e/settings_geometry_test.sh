#!/usr/bin/env bash
# The settings file's position and size are the window's outer frame, under a real window
# manager. The program is copied into a folder of its own beside a settings file written by
# hand and started from another folder. The frame must come up exactly where the file says and
# stay there, the file written at close must hold the same values, and three runs in a row must
# neither creep nor grow. A window the user moved and resized saves its new frame. With the size
# alone, or without a file, the window manager places the window and the file gets the frame it
# really has.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_program.sh"

# One run from folder $1 whose frame must show exactly at "$2" from its first map on, and whose
# file must hold the same at close.
run_expecting() {
    local folder=$1 expected=$2 label=$3 frame shown
    watch_frames
    launch_window "$folder/Tarvik"
    frame=$(await_settled_frame)
    [ "$frame" = "$expected" ] || fail "$label: the frame is at $frame, not $expected"
    local frame_id
    frame_id=$(frame_window_of "$window")
    close_program
    stop_frame_watch
    shown=$(frame_bounds_shown "$work/frames.log" "$frame_id" | sort -u)
    [ "$shown" = "$expected" ] ||
        fail "$label: the frame showed at $(echo "$shown" | paste -sd '|'), not only at $expected"
    expect_saved "$folder/Tarvik.ini" "$expected" "$label"
}

for folder in app sized bare unestimated unannounced; do
    copy_program "$program" "$work/$folder"
done
printf '%s\n' "[Position]" "Width=450" "Height=280" >"$work/sized/Tarvik.ini"
printf '%s\n' "; written by hand" "[Position]" "Left=123" "Top=77" "Width=500" "Height=320" \
    "ColSplit=90" "" "[Font]" "Name=DejaVu Sans" "Size=11" "Color=255" "Bold=1" "Italic=0" "" \
    "[Options]" "Toolbar=1" "Hints=0" "Sorted=0" >"$work/app/Tarvik.ini"
cp "$work/app/Tarvik.ini" "$work/by-hand.ini"
cp "$work/app/Tarvik.ini" "$work/unestimated/Tarvik.ini"
cp "$work/app/Tarvik.ini" "$work/unannounced/Tarvik.ini"
start_x

# A file the program did not write: the frame goes exactly there, and comes back unchanged.
run_expecting "$work/app" "123 77 500 320" "first run"
for key in Position/ColSplit Font/Name Font/Size Font/Color Font/Bold Font/Italic \
    Options/Toolbar Options/Hints Options/Sorted; do
    [ "$(ini_value "$work/app/Tarvik.ini" "${key%/*}" "${key#*/}")" = \
        "$(ini_value "$work/by-hand.ini" "${key%/*}" "${key#*/}")" ] ||
        fail "$key reads $(ini_value "$work/app/Tarvik.ini" "${key%/*}" "${key#*/}") after a save"
done
[ ! -e "$work/elsewhere/Tarvik.ini" ] || fail "a settings file appeared in the working folder"
cp "$work/app/Tarvik.ini" "$work/first-save.ini"

# Twice more from the file it wrote: no creep, no growth, the same file.
run_expecting "$work/app" "123 77 500 320" "second run"
run_expecting "$work/app" "123 77 500 320" "third run"
cmp -s "$work/app/Tarvik.ini" "$work/first-save.ini" || fail "a later save wrote another file"

# Moved and resized by the user: the new outer frame is saved.
launch_window "$work/app/Tarvik"
await_settled_frame >/dev/null
xdotool windowmove "$window" 200 150 windowsize "$window" 430 280
moved=$(await_settled_frame "123 77 500 320")
read -r _ _ moved_width moved_height <<<"$moved"
[ "$moved_width" -ne 500 ] && [ "$moved_height" -ne 320 ] || fail "not resized: $moved"
close_program
expect_saved "$work/app/Tarvik.ini" "$moved" "moved and resized"

# The size alone: the window manager chooses the place, the frame takes exactly that size.
launch_window "$work/sized/Tarvik"
sized=$(await_settled_frame)
[ "$(cut -d' ' -f3- <<<"$sized")" = "450 280" ] || fail "a file with the size alone gave $sized"
! xprop -id "$window" WM_NORMAL_HINTS | grep -q "user specified location" ||
    fail "a file with the size alone chose the window's place"
close_program
expect_saved "$work/sized/Tarvik.ini" "$sized" "the size alone"

# No settings file: the window manager places the window, and the file gets its real frame.
launch_window "$work/bare/Tarvik"
placed=$(await_settled_frame)
close_program
[ -f "$work/bare/Tarvik.ini" ] || fail "no settings file written beside the program"
expect_saved "$work/bare/Tarvik.ini" "$placed" "no settings file"

# A window manager that gives no estimate of its frame: the window is framed where its client
# area was asked, and goes into place once, as soon as its frame is known.
/usr/bin/python3 "$here/withdraw_wm_support.py" _NET_REQUEST_FRAME_EXTENTS
! xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS || fail "the estimate is offered"
watch_frames
launch_window "$work/unestimated/Tarvik"
corrected=$(await_settled_frame)
frame_id=$(frame_window_of "$window")
close_program
stop_frame_watch
[ "$corrected" = "123 77 500 320" ] || fail "without an estimate the frame is at $corrected"
shown=$(frame_bounds_shown "$work/frames.log" "$frame_id" | uniq)
[ "$(tail -n1 <<<"$shown")" = "$corrected" ] && [ "$(wc -l <<<"$shown")" -le 2 ] ||
    fail "without an estimate the frame showed at $(paste -sd '|' <<<"$shown")"
expect_saved "$work/unestimated/Tarvik.ini" "123 77 500 320" "no estimate"

# One that announces no window's frame either: the frame the toolkit reads is the window's.
/usr/bin/python3 "$here/withdraw_wm_support.py" _NET_FRAME_EXTENTS
! xprop -root _NET_SUPPORTED | grep -q _NET_FRAME_EXTENTS || fail "frames are announced"
launch_window "$work/unannounced/Tarvik"
unannounced=$(await_settled_frame)
close_program
[ "$unannounced" = "123 77 500 320" ] || fail "with no frame announced the frame is at $unannounced"
expect_saved "$work/unannounced/Tarvik.ini" "123 77 500 320" "no frame announced"
echo "PASS"
