#!/usr/bin/env bash
# A settings file the user may write, in a folder that takes no new files: the close saves it
# all the same, in place. No error box shows, the program ends with exit code 0, and the file,
# still the same file with its permissions, owner and hand-written lines, holds the new frame and
# the new order; nothing else appears in the folder. Two folders like that:
# - an immutable one (chattr +i), which stops root as well; skipped where the file system or the
#   process cannot set the flag;
# - one without write access for the user who runs the program: the user nobody, when this runs
#   as root (whom permissions do not stop), otherwise the user running this.
# A screenshot of an error box that comes all the same is saved to $2.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/window_frame.sh"
source "$here/settings_file.sh"
# The user nobody reaches the folders in it, and the folders without write access go with it.
chmod 755 "$work"
at_exit chmod -R u+w "$work"

# A folder $1 holding the program and a settings file written by hand.
make_app() {
    copy_program "$program" "$1"
    printf '%s\r\n' "; written by hand" "[Position]" "Left=100" "Top=80" "Width=520" \
        "Height=340" >"$1/Tarvik.ini"
}

# Starts the copy in folder $1 as the user given by the command prefix in the rest (none: this
# user), with a home of its own; sets pid and window.
start_program() {
    local app=$1 home
    shift
    home=$(mktemp -d "$work/home.XXXXXX")
    [ $# -eq 0 ] || chown nobody: "$home"
    launch_window HOME="$home" XDG_RUNTIME_DIR="$home" "$@" "$app/Tarvik"
}

# Block order (Ctrl+S), a new frame, then Alt+F4: the program must end without an error box.
change_and_close() {
    xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
    xdotool windowmove "$window" 60 50 windowsize "$window" 470 310
    sleep 0.5
    frame=$(outer_frame_of "$window") || fail "no outer frame"
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then
            import -window root "$screenshot" 2>/dev/null || true
            fail "the close showed an error box"
        fi
        sleep 0.1
    done
    expect_exit_zero "after Alt+F4" 1
}

# Fails unless the settings file in folder $1 is the file it was ($2: inode, mode, owner), with
# its first line and the new values, and the folder holds what it held.
expect_saved_in_place() {
    local settings=$1/Tarvik.ini
    [ "$(stat -c '%i %a %U' "$settings")" = "$2" ] ||
        fail "the file is now $(stat -c '%i %a %U' "$settings"), not $2"
    [ "$(head -n1 "$settings")" = $'; written by hand\r' ] || fail "the first line is gone"
    read -r left top width height <<<"$frame"
    for expected in "Position Left $left" "Position Top $top" "Position Width $width" \
        "Position Height $height" "Options Sorted 0"; do
        read -r section key value <<<"$expected"
        [ "$(ini_value "$settings" "$section" "$key")" = "$value" ] ||
            fail "$key reads '$(ini_value "$settings" "$section" "$key")', not '$value'"
    done
    [ -z "$(missing_keys "$settings")" ] || fail "keys missing: $(missing_keys "$settings")"
    [ "$(ls -A "$1" | paste -sd ' ')" = "Tarvik Tarvik.ini" ] ||
        fail "the folder holds $(ls -A "$1" | paste -sd ' ')"
}

start_x
ran=0

current_case="immutable folder"
make_app "$work/immutable"
before=$(stat -c '%i %a %U' "$work/immutable/Tarvik.ini")
if make_immutable "$work/immutable"; then
    touch "$work/immutable/new" 2>/dev/null && fail "the immutable folder takes new files"
    start_program "$work/immutable"
    change_and_close
    expect_saved_in_place "$work/immutable" "$before"
    chattr -i "$work/immutable"
    ran=$((ran + 1))
    echo "$current_case: saved in place"
else
    echo "$current_case: skipped, chattr +i is not possible here"
fi

current_case="folder without write access"
make_app "$work/closed"
chmod 666 "$work/closed/Tarvik.ini"
chmod 555 "$work/closed"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
before=$(stat -c '%i %a %U' "$work/closed/Tarvik.ini")
start_program "$work/closed" "${as_user[@]}"
change_and_close
expect_saved_in_place "$work/closed" "$before"
ran=$((ran + 1))
echo "$current_case: saved in place"

[ "$ran" -gt 0 ] || fail "no variant ran"
echo "PASS"
