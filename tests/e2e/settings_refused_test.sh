#!/usr/bin/env bash
# A settings file that cannot be written: every close request shows the error box, titled
# "Error" and naming the file's full path. Esc (Cancel) keeps the main window open and the box
# goes; the next Alt+F4 asks again; Enter (OK) closes the program, with exit code 0. The file is
# made immutable (chattr +i); where the file system or the user may not do that, a folder takes
# the file's place instead. A screenshot of the box is saved to $2.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_file.sh"

app=$work/app
settings=$app/Tarvik.ini
copy_program "$program" "$app"
printf '%s\n' "[Position]" "Left=100" "Top=80" "Width=520" "Height=340" >"$settings"
cp "$settings" "$work/before.ini"
refuse_saves "$settings"
if [ "$SAVES_REFUSED_BY" = immutable ]; then
    echo "the settings file is immutable (chattr +i)"
else
    echo "chattr +i is not possible here: a folder stands in the settings file's place"
fi

start_x
start_accessibility
launch_window "$app/Tarvik"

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
expect_exit_zero "after OK"
if [ "$SAVES_REFUSED_BY" = immutable ]; then
    cmp -s "$settings" "$work/before.ini" || fail "the immutable file changed"
else
    [ -d "$settings" ] || fail "the folder in the file's place is gone"
fi
echo "PASS"
