#!/usr/bin/env bash
# A settings file that a group shares: Tarvik.ini owned by user 4321 and group 1234, mode 0664,
# with a second hard link elsewhere, in a folder the group may write. Another member of the group
# (user 1234) runs the program and closes it. The file must stay the file it was: the same
# inode, owner, group, mode and link count, the new values seen through both names, its
# hand-written line kept, nothing else left in the folder and no error box. Only root can run the
# program as other users; elsewhere the test is skipped (exit code 77).
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_file.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: only root can run the program as another user"
    exit 77
fi
owner=4321 member=1234 group=1234
chmod 755 "$work"

app=$work/shared
settings=$app/Tarvik.ini
copy_program "$program" "$app"
printf '%s\r\n' "; written by hand" "[Position]" "Left=100" "Top=80" "Width=520" "Height=340" \
    "[Options]" "Sorted=1" >"$settings"
chown "$owner:$group" "$app" "$settings"
chmod 775 "$app"
chmod 664 "$settings"
ln "$settings" "$work/second-name.ini"
identity() { stat -c 'inode %i, %u:%g, mode %a, %h links' "$settings"; }
before=$(identity)

start_x
home=$(mktemp -d "$work/home.XXXXXX")
chown "$member" "$home"
chmod 700 "$home"
launch_window HOME="$home" XDG_RUNTIME_DIR="$home" \
    setpriv --reuid="$member" --regid="$member" --groups="$group" "$app/Tarvik"

# Block order (Ctrl+S), then Alt+F4: the save must go through, without an error box.
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
sleep 0.3
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    ! xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 ||
        fail "the close showed an error box"
    sleep 0.1
done
expect_exit_zero "after Alt+F4" 1

after=$(identity)
echo "before the save: $before"
echo "after the save:  $after"
[ "$after" = "$before" ] || fail "the file is another file now: $after, not $before"
for name in "$settings" "$work/second-name.ini"; do
    [ "$(ini_value "$name" Options Sorted)" = 0 ] ||
        fail "$name reads Sorted=$(ini_value "$name" Options Sorted), not the saved 0"
    [ -z "$(missing_keys "$name")" ] || fail "keys missing in $name: $(missing_keys "$name")"
done
[ "$(head -n1 "$settings")" = $'; written by hand\r' ] || fail "the first line is gone"
[ "$(ls -A "$app" | paste -sd ' ')" = "Tarvik Tarvik.ini" ] ||
    fail "the folder holds $(ls -A "$app" | paste -sd ' ')"
echo "PASS"
