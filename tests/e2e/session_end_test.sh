#!/usr/bin/env bash
# The end of the session under a real XSMP session manager ($2, the tests' own, on libSM): the
# manager's question runs the close query, which writes the settings file; once the manager
# confirms the end (Die) the program ends with exit code 0 and no second close query: the file is
# not written again, and no error box comes after the end. Where the manager lets the program
# neither interact nor report errors, the question saves all the same and asks nobody. With a
# file that cannot be written, Cancel in the error box cancels the end and the program runs on;
# OK lets the session end, and so does the question that may ask nobody, which reports the save
# as failed. When the manager dies, also while the error box of its question asks, the program
# runs on without it, idle, until its own close. $1 is the program, copied into a folder of each
# case's own.
set -euo pipefail
program=$1
manager=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_file.sh"
source "$here/processor_time.sh"
show_on_failure manager "$work/manager.log"

# The manager reads its commands from a pipe held open on descriptor 7; what it reports goes to
# manager.log, read line by line with next_report.
start_manager() {
    rm -f "$work/manager.in" "$work/manager.log"
    mkfifo "$work/manager.in"
    "$manager" <"$work/manager.in" >"$work/manager.log" 2>&1 &
    manager_pid=$!
    at_exit stop_manager
    exec 7>"$work/manager.in"
    reports=0
    next_report || fail "the session manager did not start"
    [[ "$report" == SESSION_MANAGER=local/* ]] || fail "the session manager reports '$report'"
    session_manager=${report#SESSION_MANAGER=}
}

stop_manager() {
    if [ -n "${manager_pid:-}" ]; then
        exec 7>&-
        wait "$manager_pid" 2>/dev/null || true
    fi
    manager_pid=""
}

tell_manager() {
    echo "$*" >&7
}

# Sets report to the manager's next report, waiting up to ten seconds for it.
next_report() {
    for _ in $(seq 100); do
        if [ "$(wc -l <"$work/manager.log")" -gt "$reports" ]; then
            reports=$((reports + 1))
            report=$(sed -n "${reports}p" "$work/manager.log")
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Fails unless the manager's next reports are the lines given, in this order.
expect_reports() {
    local want
    for want in "$@"; do
        next_report || fail "the manager reported nothing, not '$want'"
        [ "$report" = "$want" ] || fail "the manager reported '$report', not '$want'"
    done
}

# Starts the copy in folder $1 under the manager, and waits until it has registered.
start_program() {
    launch_window SESSION_MANAGER="$session_manager" "$1/Tarvik"
    expect_reports registered
}

error_box_shown() {
    xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n1
}

# After Die: the program ends with exit code 0 within ten seconds, and no error box comes.
expect_end_without_question() {
    local status
    for _ in $(seq 100); do
        [ -z "$(error_box_shown)" ] || fail "$1: an error box came after the end of the session"
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            pid=""
            [ "$status" -eq 0 ] || fail "$1: exit code $status after the end of the session"
            return 0
        fi
        sleep 0.1
    done
    fail "$1: the program runs on after the end of the session"
}

# A settings file the user wrote by hand, which every save completes with the keys it lacks.
by_hand() {
    printf '%s\r\n' "[Position]" "Left=60" "Top=50" "Width=500" "Height=300" "[Options]" \
        "Sorted=0" >"$1"
}

start_x
start_manager

# Each interaction style the question may allow, and what the program says to the manager.
while IFS='|' read -r style answer; do
    app=$work/$style
    settings=$app/Tarvik.ini
    copy_program "$program" "$app"
    by_hand "$settings"
    start_program "$app"

    tell_manager save-yourself 1 "$style"
    read -r -a expected <<<"$answer"
    expect_reports "${expected[@]//_/ }" "save-yourself-done success"
    kill -0 "$pid" 2>/dev/null || fail "$style: the question ended the program"
    grep -q $'^\\[Font\\]\r$' "$settings" || fail "$style: the question saved no settings"
    grep -q $'^Sorted=0\r$' "$settings" || fail "$style: the question saved another order"

    # The user changes the file before the session ends: the end must not write it again.
    sed -i 's/^Sorted=0/Sorted=1/' "$settings"
    cp "$settings" "$work/changed.ini"
    tell_manager die
    expect_end_without_question "$style"
    expect_reports closed
    cmp -s "$settings" "$work/changed.ini" || fail "$style: the end of the session wrote the file again"
done <<'CASES'
any|interact-request_normal interact-done_continue
errors|interact-request_error interact-done_continue
none|
CASES

# A settings file that cannot be written: made immutable, or where that cannot be, a folder in
# its place.
app=$work/refused
settings=$app/Tarvik.ini
copy_program "$program" "$app"
by_hand "$settings"
refuse_saves "$settings"
start_program "$app"

# Cancel (Esc) in the error box: the end is cancelled, the program runs on with its window.
tell_manager save-yourself 1 any
expect_reports "interact-request normal"
dialog=$(wait_for_window Error 10) || fail "no error box at the question"
sleep 0.3
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
expect_reports "interact-done cancel" shutdown-cancelled "save-yourself-done failure"
sleep 0.5
[ -z "$(error_box_shown)" ] || fail "Cancel left the error box open"
kill -0 "$pid" 2>/dev/null || fail "the program ended on Cancel"
xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "the main window is gone on Cancel"

# The next question asks again; OK lets the session end, and the end asks nothing more.
tell_manager save-yourself 1 any
expect_reports "interact-request normal"
dialog=$(wait_for_window Error 10) || fail "no error box at the second question"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
expect_reports "interact-done continue" "save-yourself-done success"
tell_manager die
expect_end_without_question "the refused file"
expect_reports closed

# A question that may ask nobody: the failed save shows no box, is reported as failed, and
# lets the session end (no cancel comes before the report, nor between it and the end).
start_program "$app"
tell_manager save-yourself 1 none
expect_reports "save-yourself-done failure"
sleep 0.5
[ -z "$(error_box_shown)" ] || fail "an error box came at a question that may ask nobody"
tell_manager die
expect_end_without_question "the refused file, asking nobody"
expect_reports closed

# Kills the manager, as a crash ends it; fails should the program end with it.
kill_manager() {
    local status=0
    kill -KILL "$manager_pid"
    stop_manager
    sleep 1
    kill -0 "$pid" 2>/dev/null && return 0
    wait "$pid" || status=$?
    pid=""
    fail "$1: the program ended with the session manager, exit code $status"
}

# The manager dies: the program runs on, idle, and its next close saves the settings as always.
app=$work/orphaned
settings=$app/Tarvik.ini
copy_program "$program" "$app"
by_hand "$settings"
start_program "$app"
kill_manager "idle"
expect_idle "$pid" "after the session manager's death"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s alt+F4
expect_exit_zero "closed after the session manager's death"
grep -q $'^Sorted=1\r$' "$settings" || fail "the close after the manager's death saved no order"
grep -q $'^\\[Font\\]\r$' "$settings" || fail "the close after the manager's death saved nothing"

# The manager dies while the error box of its question asks: the box stays the user's, OK ends
# the question alone, and the program runs on until its own close.
app=$work/orphaned-asking
copy_program "$program" "$app"
by_hand "$app/Tarvik.ini"
refuse_saves "$app/Tarvik.ini"
start_manager
start_program "$app"
tell_manager save-yourself 1 any
expect_reports "interact-request normal"
dialog=$(wait_for_window Error 10) || fail "no error box at the question"
kill_manager "asking"
[ -n "$(error_box_shown)" ] || fail "the error box went with the session manager"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "OK at the question of a dead session manager ended the program"
expect_idle "$pid" "after OK at the question of a dead session manager"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
dialog=$(wait_for_window Error 10) || fail "no error box at the close after the manager's death"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
expect_exit_zero "closed after the session manager's death at its question"
echo "PASS"
