#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP sent to the running program ask its main window to close, as
# Alt+F4 does: the settings are saved and the program ends with exit code 0, also with the About
# box or the font dialog open, which close first. A signal the program was started with ignored
# (nohup) stays ignored. With a settings file that cannot be written the error box comes once:
# Cancel keeps the program running and OK ends it, and while the box is up the first signal
# asks nothing more and the next one answers the box as OK does, so that the program ends with
# exit code 0, unsaved. $1 is the program, copied into a folder of each case's own.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_file.sh"

# Makes folder $1 with a copy of the program and a settings file in block order.
prepare() {
    copy_program "$program" "$1"
    printf '%s\r\n' "[Position]" "Left=60" "Top=50" "Width=500" "Height=300" "[Options]" \
        "Sorted=0" >"$1/Tarvik.ini"
}

# Starts the copy in folder $1 with the signals as a terminal leaves them, the further arguments
# being env's options for them (a shell's background job has SIGINT ignored).
start_program() {
    local folder=$1
    shift
    launch_window env --default-signal=TERM,INT,HUP "$@" "$folder/Tarvik"
    xdotool windowactivate --sync "$window"
}

# The Sorted command switched the order on: the close query saved it with the rest.
expect_saved() {
    grep -q $'^Sorted=1\r$' "$1/Tarvik.ini" || fail "$2: the changed order was not saved"
    grep -q $'^\\[Font\\]\r$' "$1/Tarvik.ini" || fail "$2: the settings were not saved"
}

error_boxes() {
    xdotool search --onlyvisible --name '^Error$' 2>/dev/null | wc -l
}

start_x

# Each signal, on its own and with a modal dialog open: the key that opens it and its title.
while read -r signal key dialog; do
    name=$signal
    [ "$key" = - ] || name=$signal-$key
    prepare "$work/$name"
    start_program "$work/$name"
    xdotool key --clearmodifiers ctrl+s
    if [ "$key" != - ]; then
        xdotool key --clearmodifiers "$key"
        await_window "$dialog" 10 >/dev/null || fail "$name: no dialog titled '$dialog'"
    fi
    kill -s "$signal" "$pid"
    expect_exit_zero "after SIG$signal ($name)"
    expect_saved "$work/$name" "$name"
done <<'CASES'
TERM - -
INT - -
HUP - -
TERM F1 About
INT ctrl+f Font
CASES

# Started with SIGHUP ignored, as nohup starts it: a hang-up changes nothing, SIGTERM closes.
prepare "$work/nohup"
start_program "$work/nohup" --ignore-signal=HUP
xdotool key --clearmodifiers ctrl+s
kill -s HUP "$pid"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "an ignored SIGHUP ended the program"
kill -s TERM "$pid"
expect_exit_zero "after SIGTERM that followed an ignored SIGHUP"
expect_saved "$work/nohup" "SIGTERM after an ignored SIGHUP"

# A settings file that cannot be written: folder $1 with the program and such a file, and the
# program started there.
start_refused() {
    prepare "$1"
    cp "$1/Tarvik.ini" "$1/before.ini"
    refuse_saves "$1/Tarvik.ini"
    start_program "$1"
}

# Fails unless the refused settings file in folder $1 is as it was.
expect_unsaved() {
    if [ "$SAVES_REFUSED_BY" = immutable ]; then
        cmp -s "$1/Tarvik.ini" "$1/before.ini" || fail "$2: the refused file changed"
    else
        [ -d "$1/Tarvik.ini" ] || fail "$2: the refused file changed"
    fi
}

app=$work/refused
start_refused "$app"

# While the error box of Alt+F4 asks, a signal adds no second box; Cancel keeps the program.
xdotool key --clearmodifiers alt+F4
box=$(wait_for_window Error 10) || fail "no error box after Alt+F4"
kill -s TERM "$pid" 2>/dev/null || fail "the program ended before SIGTERM"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "one signal ended the error box of Alt+F4"
[ "$(error_boxes)" -eq 1 ] || fail "$(error_boxes) error boxes after the signal"
xdotool windowactivate --sync "$box" key --clearmodifiers Escape
sleep 1
[ "$(error_boxes)" -eq 0 ] || fail "an error box is shown after Cancel"
kill -0 "$pid" 2>/dev/null || fail "the program ended on Cancel"
xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "the main window is gone"

# A signal asks as Alt+F4 asks: Cancel keeps the program running, OK ends it.
kill -s TERM "$pid"
box=$(wait_for_window Error 10) || fail "no error box after SIGTERM"
xdotool windowactivate --sync "$box" key --clearmodifiers Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended on Cancel after SIGTERM"
kill -s TERM "$pid"
box=$(wait_for_window Error 10) || fail "no error box after a second SIGTERM"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
expect_exit_zero "after OK in the error box of SIGTERM"
expect_unsaved "$app" "OK"

# Nobody at the error box: the request that follows the one it asks for answers it as OK does.
# Each case: what asks first (a signal, or alt+F4 followed by a signal that only joins it), then
# the signal that answers.
while read -r first second; do
    name=$first-$second
    app=$work/unattended-$name
    start_refused "$app"
    if [ "$first" = alt+F4 ]; then
        xdotool key --clearmodifiers alt+F4
        wait_for_window Error 10 >/dev/null || fail "$name: no error box after Alt+F4"
        kill -s TERM "$pid"
    else
        kill -s "$first" "$pid"
        wait_for_window Error 10 >/dev/null || fail "$name: no error box after SIG$first"
    fi
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$name: the program ended before the second request"
    kill -s "$second" "$pid"
    expect_exit_zero "after SIG$second while the error box asked ($name)" 10
    expect_unsaved "$app" "$name"
done <<'CASES'
TERM TERM
INT HUP
HUP INT
alt+F4 INT
CASES
echo "PASS"
