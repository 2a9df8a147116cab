# Shell functions that read a window's outer frame from the X server and record how the window
# manager's frames move. Source it after e2e.sh; they work on the X display that start_x began.

# Prints the id (hexadecimal) of the window manager's frame around client window $1: the
# client's ancestor just below the root window, or the client itself when nothing frames it.
frame_window_of() {
    local id root parent
    id=$(printf '0x%x' "$1")
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while :; do
        parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ {print $4}')
        if [ -z "$parent" ] || [ "$parent" = "$root" ]; then
            echo "$id"
            return 0
        fi
        id=$parent
    done
}

# Prints "left top width height" of window $1 as the X server has it, border included.
window_bounds() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2}
        /Height:/ {h = $2}
        /Border width:/ {b = $3}
        END {print x - b, y - b, w + 2 * b, h + 2 * b}'
}

# Prints "left top width height" of the outer frame around client window $1: the client's own
# bounds grown by the _NET_FRAME_EXTENTS that the window manager announces. Fails when it
# announces none, or when its frame window has other bounds than that.
outer_frame_of() {
    local client=$1 extents left right top bottom x y w h announced frame
    extents=$(xprop -id "$client" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || {
        echo "window $client has no _NET_FRAME_EXTENTS" >&2
        return 1
    }
    read -r left right top bottom <<<"$extents"
    read -r x y w h <<<"$(window_bounds "$client")"
    announced="$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
    frame=$(window_bounds "$(frame_window_of "$client")")
    [ "$announced" = "$frame" ] || {
        echo "the frame window is at $frame, the extents say $announced" >&2
        return 1
    }
    echo "$frame"
}

# Records the creation, configuration, mapping and unmapping of the root window's children (the
# window managers' frames) into file $1, from before this function returns; FRAME_WATCH_PID is
# the recorder.
start_frame_watch() {
    local log=$1
    stdbuf -oL xev -root -event substructure -event property >"$log" 2>/dev/null &
    FRAME_WATCH_PID=$!
    # Recording has begun once a change of a root property of our own shows in the log.
    for _ in $(seq 100); do
        xprop -root -f TARVIK_FRAME_WATCH 8s -set TARVIK_FRAME_WATCH ready
        grep -q TARVIK_FRAME_WATCH "$log" && return 0
        sleep 0.1
    done
    echo "the frame recorder did not start" >&2
    return 1
}

stop_frame_watch() {
    end_process "${FRAME_WATCH_PID:-}"
    FRAME_WATCH_PID=""
}

# Records into $work/frames.log as start_frame_watch does, until stop_frame_watch or the exit.
watch_frames() {
    at_exit stop_frame_watch
    start_frame_watch "$work/frames.log" || fail "no frame recorder"
}

# Prints, from the events recorded in file $1, every "left top width height" that frame $2
# showed on the screen, one a line: the bounds it was mapped with, then each change until it was
# unmapped. Prints nothing when the frame was never mapped.
frame_bounds_shown() {
    awk -v frame="$2" '
        BEGIN { RS = "" }
        {
            if (!match($0, /event 0x[0-9a-f]+, window 0x[0-9a-f]+/)) next
            window = substr($0, RSTART, RLENGTH)
            sub(/.* window /, "", window)
            if (window != frame) next
        }
        $1 == "ConfigureNotify" {
            match($0, /\(-?[0-9]+,-?[0-9]+\), width [0-9]+, height [0-9]+/)
            split(substr($0, RSTART, RLENGTH), v, /[(), a-z]+/)
            match($0, /border_width [0-9]+/)
            b = substr($0, RSTART + 13, RLENGTH - 13)
            bounds = v[2] " " v[3] " " (v[4] + 2 * b) " " (v[5] + 2 * b)
            if (mapped) print bounds
        }
        $1 == "MapNotify" { mapped = 1; print bounds }
        $1 == "UnmapNotify" && mapped { exit }
    ' "$1"
}
