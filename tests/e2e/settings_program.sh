# Shell functions that read back where a copy of the program shows its frame and what it saves
# beside it. Source it after e2e.sh; the functions work on the program that launch_window
# started last (pid, window).
source "$here/window_frame.sh"
source "$here/settings_file.sh"

# The four numbers of the [Position] section of settings file $1, as "left top width height".
saved_bounds() {
    echo "$(ini_value "$1" Position Left) $(ini_value "$1" Position Top)" \
        "$(ini_value "$1" Position Width) $(ini_value "$1" Position Height)"
}

close_program() {
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    expect_exit_zero "after Alt+F4"
}

# Prints where the outer frame of the window comes to rest, elsewhere than "$1" when that is
# given: the same frame read twice in a row, each time once the program and the window manager
# have handled all that came before (await_handled); after 50 readings, the last.
await_settled_frame() {
    local frame last=${1:-}
    for _ in $(seq 50); do
        await_handled "$window"
        frame=$(outer_frame_of "$window") || fail "no outer frame"
        [ "$frame" != "${1:-}" ] && [ "$frame" = "$last" ] && break
        last=$frame
    done
    echo "$frame"
}

# Fails unless settings file $1 holds the bounds "$2"; $3 names the case.
expect_saved() {
    [ "$(saved_bounds "$1")" = "$2" ] || fail "$3: the file holds $(saved_bounds "$1"), not $2"
}
