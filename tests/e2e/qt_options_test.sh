#!/usr/bin/env bash
# The program takes no command-line arguments, so Qt's own options have no effect on it. A copy
# of the program beside a settings file is started first without arguments, then with each of
# Qt's options in turn and with all of them at once; every start must come up on the display
# its environment names, laid out left to right (the Name column left of the Value column, the
# menus from File to Help), with its frame where the settings file says, looking pixel for pixel
# as it does without arguments, with the same window class, and saying the same on its error
# output.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/window_frame.sh"

bounds="100 80 520 340"
app=$work/app

# Starts the copy with the arguments in the array "arguments" and a fresh settings file; waits
# for its window (failing early when the program ends without one), checks its frame and its
# order on the screen, and saves what it looks like, its window class and its error output as
# "$work/$1.*"; then closes it. The frame must have shown at the settings' bounds alone, from
# its first map on.
run() {
    local window="" left top width height frame_id shown
    current_case=${arguments[*]:-no arguments}
    printf '%s\n' "[Position]" "Left=100" "Top=80" "Width=520" "Height=340" >"$app/Tarvik.ini"
    watch_frames
    launch "$app/Tarvik" ${arguments[@]+"${arguments[@]}"}
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended without a window on $DISPLAY"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window titled '$title' on $DISPLAY"
    await_handled "$window"
    xdotool mousemove 0 767
    local frame=""
    for _ in $(seq 50); do
        frame=$(outer_frame_of "$window" 2>/dev/null) || true
        [ "$frame" = "$bounds" ] && break
        sleep 0.1
    done
    [ "$frame" = "$bounds" ] || fail "the frame is at ${frame:-nowhere}, not at $bounds"
    order=$(/usr/bin/python3 "$here/screen_order.py" Tarvik "$title") ||
        fail "the screen reader cannot read the window"
    [ "$order" = $'Name Value\nFile Edit Options Help' ] ||
        fail "from left to right the window shows: $(tr '\n' ';' <<<"$order")"
    sleep 0.5
    read -r left top width height <<<"$frame"
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$work/$1.png"
    xprop -id "$window" WM_CLASS >"$work/$1.class"
    frame_id=$(frame_window_of "$window")
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    expect_exit_zero "after Alt+F4"
    stop_frame_watch
    shown=$(frame_bounds_shown "$work/frames.log" "$frame_id" | sort -u)
    [ "$shown" = "$bounds" ] || fail "the frame showed at $(paste -sd '|' <<<"$shown")"
    cp "$work/program.log" "$work/$1.log"
}

# Fails unless the start saved as $1 looks, is classed and speaks as the start without arguments.
expect_as_without() {
    local differing
    differing=$(compare -metric AE "$work/$1.png" "$work/plain.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "$differing pixels differ from the start without arguments"
    cmp -s "$work/$1.class" "$work/plain.class" ||
        fail "the window class is $(cat "$work/$1.class"), not $(cat "$work/plain.class")"
    cmp -s "$work/$1.log" "$work/plain.log" ||
        fail "the program said: $(cat "$work/$1.log")"
}

copy_program "$program" "$app"
convert -size 32x32 xc:red "$work/red.png"
printf '%s\n' '* { background: red; color: yellow; }' >"$work/red.qss"
start_x
start_accessibility
other_display=":99"
[ "$DISPLAY" != "$other_display" ] || other_display=":98"

arguments=()
run plain

cases=(
    "-reverse"
    "-qwindowgeometry 400x300+10+10"
    "-geometry 400x300+10+10"
    "-display $other_display"
    "--display $other_display"
    "-platform offscreen"
    "-style windows"
    "-stylesheet $work/red.qss"
    "-qwindowtitle Other -title Other"
    "-qwindowicon $work/red.png -icon $work/red.png"
    "-name other"
    "-widgetcount"
    "-reverse -qwindowgeometry 400x300+10+10 -display $other_display -platform offscreen
     -style windows -stylesheet $work/red.qss -session tarvik-session -widgetcount -nograb
     -dograb -sync -name other -title Other -qwindowtitle Other -qwindowicon $work/red.png
     -platformtheme gtk3 -platformpluginpath $work -plugin evdevmouse -testability"
)
for each in "${!cases[@]}"; do
    read -r -d '' -a arguments <<<"${cases[$each]}" || true
    run "case$each"
    expect_as_without "case$each"
done

# Qt's environment variables still choose the platform: offscreen, the program runs on and
# comes to no display.
current_case=QT_QPA_PLATFORM=offscreen
launch QT_QPA_PLATFORM=offscreen "$app/Tarvik"
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended"
! xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || fail "a window came"
echo "PASS"
