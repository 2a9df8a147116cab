#!/usr/bin/env bash
# Shows the About box over the real main window on a virtual display with an accessibility bus
# and no mail or web handler, and checks it as a user and a screen reader meet it: its place,
# its fixed frame, its lines, both links failing with their messages, Esc, Enter and the close
# box. Saves screenshots of the box and of one message in the given folder.
set -euo pipefail
host=$1
out=$2
copyright=$3
email=$4
web=$5
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/window_frame.sh"

reader() {
    /usr/bin/python3 "$here/about_box.py" about_box_host "$@"
}

# The visible windows titled like the main window, other than the main window: message boxes.
messages() {
    xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | grep -vx "$main" || true
}

wait_for_message() {
    reader message "$1" || fail "no message '$1'"
    message=$(messages | head -n1)
    [ -n "$message" ] || fail "the message '$1' is not captioned '$title'"
}

dismiss_message() {
    xdotool windowactivate --sync "$message" key --clearmodifiers Return
    for _ in $(seq 50); do
        [ -z "$(messages)" ] && return 0
        sleep 0.1
    done
    fail "the message did not close"
}

# The results the host has printed, one a line ("result 1").
results() {
    grep '^result ' "$work/program.log" || true
}

# Waits for the showing that ends with the $1-th result, and checks that result is $2.
expect_result() {
    for _ in $(seq 50); do
        [ "$(results | wc -l)" -ge "$1" ] && break
        sleep 0.1
    done
    [ "$(results | sed -n "${1}p")" = "result $2" ] ||
        fail "showing $1 ended with '$(results | sed -n "${1}p")', not 'result $2'"
}

start_x
start_accessibility

# No desktop environment, no handlers in the data folders and no browser: xdg-open finds
# nothing to open a mail link or a web page with. The host runs from a copy in a folder of its
# own, where the settings file goes when it closes the main window.
mkdir -p "$work/data" "$work/config"
copy_program "$host" "$work/app"
launch PATH=/usr/bin:/bin XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config" "$work/app/about_box_host" 3
main=$(wait_for_window "$title" 20) || fail "no main window"
box=$(wait_for_window "About" 20) || fail "no About box"
sleep 0.5

# Centred on the 1024 x 768 screen, frame included; 298 x 257 inside, and it stays so.
read -r left top width height <<<"$(outer_frame_of "$box")"
centre_left=$(((1024 - width) / 2))
centre_top=$(((768 - height) / 2))
[ $((left - centre_left)) -ge -1 ] && [ $((left - centre_left)) -le 1 ] &&
    [ $((top - centre_top)) -ge -1 ] && [ $((top - centre_top)) -le 1 ] ||
    fail "the first showing's frame is at $left,$top, not centred at $centre_left,$centre_top"
first_place="$left $top"
xdotool windowsize "$box" 400 400
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$WIDTH" -eq 298 ] && [ "$HEIGHT" -eq 257 ] || fail "the box is $WIDTH x $HEIGHT, not 298 x 257"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    if grep -q "_NET_WM_ACTION_$action" <<<"$actions"; then
        fail "the window manager offers $action for the About box"
    fi
done
# The frame's buttons: the Motif hints' decorations hold no minimise (0x20) or maximise (0x40).
decorations=$(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f3)
[ $((decorations & 0x60)) -eq 0 ] || fail "the About box has a minimise or maximise box"

mkdir -p "$out"
import -window root -crop "${width}x${height}+${left}+${top}" +repage "$out/about.png"
echo "screenshot: $out/about.png"

expected="label: $title
label: Tarvik v1.1 - Feb 06 2000
label: Windows 95/NT
label: $copyright
link: $email
link: $web"
read=$(reader lines) || fail "the screen reader cannot read the box"
[ "$read" = "$expected" ] || fail "the screen reader reads
$read
instead of
$expected"

# A click on the mail line, in the middle of the label.
xdotool mousemove --window "$box" 148 165 click 1
wait_for_message "failed to create e-mail"
sleep 0.3
read -r mleft mtop mwidth mheight <<<"$(outer_frame_of "$message")"
import -window root -crop "${mwidth}x${mheight}+${mleft}+${mtop}" +repage "$out/about-message.png"
echo "screenshot: $out/about-message.png"
dismiss_message
xdotool search --onlyvisible --name "^About\$" >/dev/null || fail "the About box closed"

# The web line through the screen reader's press action.
reader press "$web" || fail "the web link cannot be pressed"
wait_for_message "failed to launch web browser"
dismiss_message

# A double-click on the mail line opens once, so one message comes, and only one.
xdotool mousemove --window "$box" 148 165 click --repeat 2 --delay 80 1
wait_for_message "failed to create e-mail"
sleep 1
[ "$(messages | wc -l)" -eq 1 ] || fail "a double-click opened the mail link twice"
dismiss_message
sleep 1
[ -z "$(messages)" ] || fail "a double-click opened the mail link twice"

# Esc does nothing; Enter ends the showing with 1.
xdotool windowactivate --sync "$box" key --clearmodifiers Escape
sleep 0.3
xdotool search --onlyvisible --name "^About\$" >/dev/null || fail "Esc closed the About box"
[ -z "$(results)" ] || fail "Esc ended the showing"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
expect_result 1 1

# The next showing comes up where the last was; moved, and closed with the close box (2)...
box=$(wait_for_window "About" 20) || fail "no second showing"
sleep 0.5
read -r left top width height <<<"$(outer_frame_of "$box")"
[ "$left $top" = "$first_place" ] || fail "the second showing is at $left $top, not $first_place"
xdotool windowmove "$box" 100 80
sleep 0.5
read -r left top width height <<<"$(outer_frame_of "$box")"
moved_place="$left $top"
xdotool windowactivate --sync "$box" key --clearmodifiers alt+F4
expect_result 2 2

# ...the one after comes up at the moved place.
box=$(wait_for_window "About" 20) || fail "no third showing"
sleep 0.5
read -r left top width height <<<"$(outer_frame_of "$box")"
[ "$left $top" = "$moved_place" ] || fail "the third showing is at $left $top, not $moved_place"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
expect_result 3 1

expect_exit_zero "after the last showing"
echo "PASS"
