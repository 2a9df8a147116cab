#!/usr/bin/env bash
# A settings file that cannot be written: every close request shows the error box, titled
# "Error" and naming the file's full path. Esc (Cancel) keeps the main window open and the box
# goes; the next Alt+F4 asks again; Enter (OK) closes the program, with exit code 0. The file is
# made immutable (chattr +i); where the file system or the user may not do that, a folder takes
# the file's place instead. A screenshot of the box is saved to $2.
set -euo pipefail
program=$1
screenshot=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"

title="Display DOS Environment variables"
work=$(mktemp -d)
app=$(realpath "$work")/app
settings=$app/Tarvik.ini
immutable=""
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    # The flag goes first, or the folder could not be removed.
    [ -n "$immutable" ] && chattr -i "$settings"
    [ -n "${bus_launcher:-}" ] && kill "$bus_launcher" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

mkdir -p "$app" "$work/elsewhere"
cp "$program" "$app/Tarvik"
printf '%s\n' "[Position]" "Left=100" "Top=80" "Width=520" "Height=340" >"$settings"
cp "$settings" "$work/before.ini"
if chattr +i "$settings" 2>/dev/null; then
    immutable=1
    echo "the settings file is immutable (chattr +i)"
else
    rm "$settings"
    mkdir "$settings"
    echo "chattr +i is not possible here: a folder stands in the settings file's place"
fi

start_display
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_launcher=$!
(cd "$work/elsewhere" && exec env -i DISPLAY="$DISPLAY" HOME="$work" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app/Tarvik") >"$work/program.log" 2>&1 &
pid=$!
window=$(wait_for_window "$title" 20) || fail "no window titled '$title'"

# Alt+F4 on the main window; the error box must come, titled exactly "Error", with the path.
ask_to_close() {
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    dialog=$(wait_for_window "Error" 10) || fail "no error box after Alt+F4 ($1)"
    [ "$(xdotool getwindowname "$dialog")" = "Error" ] || fail "the box is not titled 'Error'"
    local seen
    seen=$(/usr/bin/python3 "$here/read_dialog.py" Tarvik Error) || fail "the box cannot be read"
    [ "$seen" = "text: Unable to write to $settings"$'\n'"button: OK"$'\n'"button: Cancel" ] ||
        fail "the box ($1) reads: $seen"
}

ask_to_close "first request"
sleep 0.3
import -window root "$screenshot"
echo "screenshot: $screenshot"

# Esc is Cancel: the box goes, the main window stays on the screen and the program runs on.
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 || fail "Esc left the box open"
kill -0 "$pid" 2>/dev/null || fail "the program ended on Cancel"
xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "the main window is gone"

# The next request asks again; Enter is OK and closes the program without the settings.
ask_to_close "second request"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
status=0
wait_for_exit "$pid" 20 || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after OK"
if [ -n "$immutable" ]; then
    cmp -s "$settings" "$work/before.ini" || fail "the immutable file changed"
else
    [ -d "$settings" ] || fail "the folder in the file's place is gone"
fi
echo "PASS"
