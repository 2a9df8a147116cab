#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the program. Without a display it starts it on a
# virtual one instead, saves a screenshot, prints its path and closes the program again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" program
"$root/scripts/build.sh" --program Tarvik
program="$root/build/src/Tarvik"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

source "$root/scripts/lib/display.sh"
# The screenshot run starts a copy of the program in a folder of its own: the settings file that
# it saves on closing, with a place worked out for the virtual screen, goes with that folder and
# never reaches the user's own runs, which read the file beside build/src/Tarvik.
folder=$(mktemp -d)
cleanup() {
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    stop_display
    rm -rf "$folder"
}
trap cleanup EXIT
cp "$program" "$folder/Tarvik"
start_display
"$folder/Tarvik" &
pid=$!
window=$(wait_for_window "Display DOS Environment variables") || {
    echo "the window did not appear" >&2
    exit 1
}
sleep 0.5
mkdir -p "$root/build/screenshots"
shot="$root/build/screenshots/tarvik-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
echo "$shot"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
if ! wait_for_exit "$pid" 20; then
    echo "the program did not close" >&2
    exit 1
fi
pid=""
