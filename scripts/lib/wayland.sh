# Shell functions for a headless Wayland compositor (weston) on machines without a screen.
# Source it; start_compositor exports WAYLAND_DISPLAY and a private XDG_RUNTIME_DIR, where the
# socket lives; stop_compositor ends what start_compositor started.

# Starts weston with its log in $1; fails when its socket does not appear within 10 seconds.
# It renders into memory (pixman), so that a screenshot shows what clients draw, and offers
# its debugging protocols, weston-screenshooter's among them.
start_compositor() {
    local log=$1
    XDG_RUNTIME_DIR=$(mktemp -d)
    WAYLAND_DISPLAY="tarvik-$$"
    export XDG_RUNTIME_DIR WAYLAND_DISPLAY
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
        weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config \
        --use-pixman --width=1024 --height=768 --idle-time=0 --debug --log="$log" \
        >/dev/null 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "weston did not start" >&2
    return 1
}

# Ends weston (its shell and keyboard clients go with it) and removes the runtime folder. Safe
# under set -e, also when weston has ended already.
stop_compositor() {
    if [ -n "${WESTON_PID:-}" ]; then
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
    fi
    if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
        rm -rf "$XDG_RUNTIME_DIR"
    fi
    WESTON_PID="" XDG_RUNTIME_DIR=""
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
