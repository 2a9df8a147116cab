#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the program. Without a display it starts it on a
# virtual one instead, saves a screenshot, prints its path and closes the program again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Tarvik
program="$root/build/src/Tarvik"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

source "$root/scripts/lib/display.sh"
trap stop_display EXIT
start_display
"$program" &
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
wait_for_exit "$pid" 20
