#!/usr/bin/env bash
# Two instances of the program share one settings file: one copy of the binary, started twice.
# Each window gets a frame and options of its own, then both are closed at the same moment (their
# close requests at most a tenth of a second apart), many times over. Every time, both close, the
# notes another tool keeps in the file stay byte for byte, all thirteen keys are there, and the
# frame's keys hold the values of one window or the other.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/window_frame.sh"
source "$here/settings_file.sh"
show_on_failure program-a "$work/program-a.log"
show_on_failure program-b "$work/program-b.log"

rounds=20
app=$work/app
settings=$app/Tarvik.ini
copy_program "$program" "$app"
large_settings_file 1 >"$work/notes.ini"
notes_size=$(stat -c %s "$work/notes.ini")

# Starts the copy as instance $1, its output in program-$1.log; sets pid.
start_instance() {
    PROGRAM_LOG=$work/program-$1.log launch "$app/Tarvik"
}

# The main window of process $1, once it shows.
window_of() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "^$title\$" 2>/dev/null |
            head -n1) || true
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}

# Fails unless key $1 (section/key) of the saved keys holds "$2" or "$3".
expect_one_of() {
    local value
    value=$(ini_value "$work/saved.ini" "${1%/*}" "${1#*/}") || fail "$1 is missing"
    [ "$value" = "$2" ] || [ "$value" = "$3" ] || fail "$1 holds '$value', neither '$2' nor '$3'"
}

start_x
for round in $(seq "$rounds"); do
    current_case="round $round"
    cp "$work/notes.ini" "$settings"
    start_instance a
    pid_a=$pid
    start_instance b
    pid_b=$pid
    window_a=$(window_of "$pid_a") || fail "the first instance shows no window"
    window_b=$(window_of "$pid_b") || fail "the second instance shows no window"

    # Frames of their own; the first lists in block order, the second hides its toolbar.
    xdotool windowmove "$window_a" 20 30 windowsize "$window_a" 480 300
    xdotool windowmove "$window_b" 400 250 windowsize "$window_b" 520 360
    xdotool windowactivate --sync "$window_a" key --clearmodifiers ctrl+s
    xdotool windowactivate --sync "$window_b" key --clearmodifiers alt+o
    sleep 0.2
    xdotool key --clearmodifiers t
    sleep 0.2
    read -r left_a top_a width_a height_a <<<"$(outer_frame_of "$window_a")"
    read -r left_b top_b width_b height_b <<<"$(outer_frame_of "$window_b")"
    [ "$width_a" != "$width_b" ] && [ "$left_a" != "$left_b" ] ||
        fail "the frames do not differ: $left_a $top_a $width_a $height_a"

    # Both close boxes clicked at once: within a tenth of a second, in steps that put the two
    # saves a key or two apart as well as side by side.
    apart=$(awk -v r="$round" 'BEGIN { printf "%.2f", (r % 3) * 0.05 }')
    /usr/bin/python3 "$here/close_windows.py" "$apart" "$window_a" "$window_b"
    for pid in "$pid_a" "$pid_b"; do
        expect_exit_zero "after closing at once with the other instance" 60
    done

    cmp -s -n "$notes_size" "$settings" "$work/notes.ini" || fail "the notes changed"
    # The program's sections follow the notes.
    tail -c +$((notes_size + 1)) "$settings" >"$work/saved.ini"
    missing=$(missing_keys "$work/saved.ini")
    [ -z "$missing" ] || fail "keys missing after both closed: $(paste -sd ' ' <<<"$missing")"
    expect_one_of Position/Left "$left_a" "$left_b"
    expect_one_of Position/Top "$top_a" "$top_b"
    expect_one_of Position/Width "$width_a" "$width_b"
    expect_one_of Position/Height "$height_a" "$height_b"
    expect_one_of Options/Sorted 0 1
    expect_one_of Options/Toolbar 1 0
done
echo "$rounds rounds: both instances closed at once, all thirteen keys kept every time"
echo "PASS"
