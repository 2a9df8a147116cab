# Shell functions that run a copy of the program beside a settings file and read back what it
# shows and saves. Source it after scripts/lib/display.sh and window_frame.sh, from a script that
# defines work (its temporary folder, holding the folders elsewhere and home) and fail.

title="Display DOS Environment variables"

# The value of key $3 in section [$2] of settings file $1, without a carriage return.
ini_value() {
    awk -v section="[$2]" -v key="$3" '
        { sub(/\r$/, "") }
        /^\[/ { inside = ($0 == section); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# The four numbers of the [Position] section of settings file $1, as "left top width height".
saved_bounds() {
    echo "$(ini_value "$1" Position Left) $(ini_value "$1" Position Top)" \
        "$(ini_value "$1" Position Width) $(ini_value "$1" Position Height)"
}

# Starts the copy in folder $1 from the unrelated folder $work/elsewhere, with an environment
# of its own; sets PROGRAM_PID and WINDOW (the client window's id).
start_program() {
    (cd "$work/elsewhere" && exec env -i DISPLAY="$DISPLAY" HOME="$work/home" \
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 "$1/Tarvik") >"$work/program.log" 2>&1 &
    PROGRAM_PID=$!
    WINDOW=$(wait_for_window "$title" 20) || fail "no window titled '$title'"
}

close_program() {
    xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+F4
    local status=0
    wait_for_exit "$PROGRAM_PID" 20 || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after Alt+F4"
}

# Waits up to five seconds for the outer frame of WINDOW to hold still, elsewhere than "$1"
# when that is given; prints where it came to rest.
await_settled_frame() {
    local frame last=${1:-}
    for _ in $(seq 50); do
        sleep 0.1
        frame=$(outer_frame_of "$WINDOW") || fail "no outer frame"
        [ "$frame" != "${1:-}" ] && [ "$frame" = "$last" ] && break
        last=$frame
    done
    echo "$frame"
}

# Fails unless settings file $1 holds the bounds "$2"; $3 names the case.
expect_saved() {
    [ "$(saved_bounds "$1")" = "$2" ] || fail "$3: the file holds $(saved_bounds "$1"), not $2"
}
