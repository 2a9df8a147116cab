# Shell functions for a Wayland compositor (weston) on machines without a screen. Source it;
# start_compositor exports WAYLAND_DISPLAY (and XDG_RUNTIME_DIR, where the socket lives, when the
# environment names none); stop_compositor ends what start_compositor started and removes what
# it made.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Starts weston with its log in $1; fails when its socket does not appear within 10 seconds.
# It renders into memory (pixman), so that a screenshot shows what clients draw. The further
# arguments are weston's options for its output; without them it runs headless at 1024 x 768
# and offers its debugging protocols, weston-screenshooter's among them. It gets DISPLAY when
# that is set, for its X11 backend.
start_compositor() {
    local log=$1
    shift
    [ $# -gt 0 ] || set -- --backend=headless-backend.so --width=1024 --height=768 --debug
    ensure_runtime_dir
    WAYLAND_DISPLAY="tarvik-$$"
    export WAYLAND_DISPLAY
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" ${DISPLAY:+DISPLAY="$DISPLAY"} \
        weston --socket="$WAYLAND_DISPLAY" --no-config --use-pixman --idle-time=0 \
        --log="$log" "$@" >/dev/null 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "weston did not start" >&2
    return 1
}

# Ends weston (its shell and keyboard clients go with it). Safe under set -e, also when weston
# has ended already.
stop_compositor() {
    end_process "${WESTON_PID:-}"
    remove_runtime_dir
    WESTON_PID=""
}

# Saves a screenshot of the whole output as $1; fails when weston takes none.
take_screenshot() {
    local target=$1 folder
    folder=$(mktemp -d)
    (cd "$folder" && weston-screenshooter >/dev/null 2>&1) &&
        mv "$folder"/wayland-screenshot-*.png "$target" 2>/dev/null
    local status=$?
    rm -rf "$folder"
    return $status
}
