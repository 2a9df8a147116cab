#!/usr/bin/env bash
# Message boxes under a real window manager: the error box of a refused save (the real program,
# beside a settings file it cannot write) and the plain message of a mail link that cannot be
# opened (the About box over the real main window, with no handler and no browser). Each box's
# whole frame, title bar included, must come up centred on the screen to within a pixel, at the
# size it shows with; and its caption must be drawn whole: the window manager draws on the
# box's title bar what it draws on that of a much wider window of the same title. A screenshot
# of the plain message is saved to $3.
set -euo pipefail
program=$1
host=$2
screenshot=$3
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/window_frame.sh"
source "$here/settings_file.sh"

# Fails unless the outer frame of window $1 is centred on the 1024 x 768 screen.
expect_centred() {
    local left top width height
    read -r left top width height <<<"$(outer_frame_of "$1")" || fail "$2: no outer frame"
    local centre_left=$(((1024 - width) / 2)) centre_top=$(((768 - height) / 2))
    [ $((left - centre_left)) -ge -1 ] && [ $((left - centre_left)) -le 1 ] &&
        [ $((top - centre_top)) -ge -1 ] && [ $((top - centre_top)) -le 1 ] ||
        fail "$2: the frame ($width x $height) is at $left,$top, not centred at $centre_left,$centre_top"
}

# Saves the title bar of the frame around window $1, which must be active, to PPM file $2.
grab_title_bar() {
    local left top width height extents
    for _ in $(seq 50); do
        [ "$(xdotool getactivewindow)" = "$1" ] && break
        sleep 0.1
    done
    [ "$(xdotool getactivewindow)" = "$1" ] || fail "window $1 does not become active"
    sleep 0.3
    read -r left top width height <<<"$(outer_frame_of "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    read -r _ _ title_bar _ <<<"$extents"
    import -window root -crop "${width}x${title_bar}+${left}+${top}" +repage -depth 8 "$2"
}

# Fails unless the window manager drew the caption of box $1 whole: against a window 300 pixels
# wider, titled the same, mapped while the box waits.
expect_caption_whole() {
    local box=$1 caption width reference
    caption=$(xdotool getwindowname "$box")
    xdotool mousemove 0 767
    grab_title_bar "$box" "$work/box-title.ppm"
    width=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
    xev -name "$caption" -geometry "$((width + 300))x40+0+0" >/dev/null 2>&1 &
    reference_pid=$!
    at_exit end_process "$reference_pid"
    for _ in $(seq 50); do
        reference=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null |
            grep -vx -e "$box" -e "${main:-none}" | head -n1) || true
        [ -n "$reference" ] && break
        sleep 0.1
    done
    [ -n "$reference" ] || fail "$2: no reference window"
    grab_title_bar "$reference" "$work/reference-title.ppm"
    end_process "$reference_pid"
    /usr/bin/python3 "$here/title_drawn_whole.py" "$work/box-title.ppm" \
        "$work/reference-title.ppm" || fail "$2: the window manager cut the caption '$caption'"
}

start_x

# The error box of a refused save.
app=$work/app
settings=$app/Tarvik.ini
copy_program "$program" "$app"
printf '%s\n' "[Position]" "Left=40" "Top=30" "Width=520" "Height=340" >"$settings"
refuse_saves "$settings"
launch "$app/Tarvik"
main=$(wait_for_window "$title" 20) || fail "no main window"
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
error=$(wait_for_window "Error" 10) || fail "no error box after Alt+F4"
sleep 0.5
expect_centred "$error" "the error box"
expect_caption_whole "$error" "the error box"
xdotool windowactivate --sync "$error" key --clearmodifiers Return
expect_exit_zero "after OK"

# Starts the About box host with no handler and no browser, clicks the mail link and checks
# the plain message that comes, labelled $1; saves a screenshot of it when $2 is given.
check_plain_message() {
    mkdir -p "$work/data" "$work/config"
    launch PATH=/usr/bin:/bin BROWSER=false XDG_DATA_HOME="$work/data" \
        XDG_DATA_DIRS="$work/data" XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" "$work/host/about_box_host" 1
    main=$(wait_for_window "$title" 20) || fail "no main window of the About box host"
    local box message="" left top width height
    box=$(wait_for_window "About" 20) || fail "no About box"
    sleep 0.5
    xdotool mousemove --window "$box" 148 165 click 1
    for _ in $(seq 100); do
        message=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null |
            grep -vx "$main" | head -n1) || true
        [ -n "$message" ] && break
        sleep 0.1
    done
    [ -n "$message" ] || fail "$1: no message box after a click on the mail link"
    sleep 0.5
    expect_centred "$message" "$1"
    if [ -n "${2:-}" ]; then
        read -r left top width height <<<"$(outer_frame_of "$message")"
        import -window root -crop "${width}x${height}+${left}+${top}" +repage "$2"
        echo "screenshot: $2"
    fi
    expect_caption_whole "$message" "$1"
    xdotool windowactivate --sync "$message" key --clearmodifiers Return
    sleep 0.5
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    expect_exit_zero "after $1"
}

# The plain message of a mail link that the desktop cannot open.
copy_program "$host" "$work/host"
check_plain_message "the plain message" "$screenshot"

# The same where the window manager does not announce frames before mapping: the box is centred
# once it is on the screen.
/usr/bin/python3 "$here/withdraw_wm_support.py" _NET_REQUEST_FRAME_EXTENTS
check_plain_message "the plain message without an announced frame"
echo "PASS"
