# Shell functions for a virtual X display with a window manager, for machines without a screen.
# Source it; start_display sets DISPLAY (and XDG_RUNTIME_DIR when the environment names none),
# stop_display ends what start_display started and removes what it made.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The server runs with -noreset: by default it starts over whenever its last client goes, and a
# client that connects meanwhile is cut off; on a busy machine that is often the window manager,
# which connects while the first probe for it is leaving. The arguments are the window manager's
# command; openbox when there are none.
start_display() {
    local fdfile
    ensure_runtime_dir
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    if [ "$DISPLAY" = ":" ]; then
        echo "the X server did not start" >&2
        return 1
    fi
    export DISPLAY
    # The first key sent through XTEST switches the server's keyboard to the XTEST device; a
    # window manager running then reloads its key bindings, and a key that comes meanwhile, such
    # as Alt+F4, goes past them to the window. The switch is made before it starts.
    xdotool key Shift_L
    if [ $# -eq 0 ]; then set -- openbox; fi
    "$@" >/dev/null 2>&1 &
    WM_PID=$!
    # The window manager is ready once it has claimed the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "the window manager did not start" >&2
    return 1
}

# Safe under set -e, also when the window manager or the server has ended already.
stop_display() {
    end_process "${WM_PID:-}"
    end_process "${XVFB_PID:-}"
    remove_runtime_dir
    WM_PID="" XVFB_PID=""
}

# Prints the id of the visible window titled exactly $1, waiting up to $2 seconds for it.
wait_for_window() {
    local title=$1 seconds=${2:-20} id
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for process $1 to end and returns its exit code (124 if it did not end).
wait_for_exit() {
    local pid=$1 seconds=${2:-20}
    for _ in $(seq $((seconds * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            return $?
        fi
        sleep 0.1
    done
    return 124
}
