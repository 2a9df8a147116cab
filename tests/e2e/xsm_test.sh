#!/usr/bin/env bash
# The program in a session of xsm, the X Window System's own session manager, which starts it
# from the session's start-up file. When xsm dies (killed, as a crash ends it), the program runs
# on without it, idle; its next close saves the settings, and it ends with exit code 0. $1 is
# the program, copied into a folder of the test's own.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/processor_time.sh"
show_on_failure xsm "$work/xsm.log"

app=$work/app
copy_program "$program" "$app"
printf '%s\r\n' "[Position]" "Left=60" "Top=50" "Width=500" "Height=300" "[Options]" \
    "Sorted=0" >"$app/Tarvik.ini"
# xsm starts each line of the file in the background through the shell; this one keeps the
# program's output and, once it ends, its exit code.
cat >"$app/start.sh" <<EOF
#!/bin/sh
"$app/Tarvik" >"$work/program.log" 2>&1
echo \$? >"$app/exit-code.new"
mv "$app/exit-code.new" "$app/exit-code"
EOF
chmod +x "$app/start.sh"
echo "$app/start.sh" >"$HOME/.xsmstartup"

start_x
program_env
(cd "$work/elsewhere" && exec env -i "${PROGRAM_ENV[@]}" PATH=/usr/bin:/bin xsm) \
    >"$work/xsm.log" 2>&1 &
xsm_pid=$!
at_exit end_process "$xsm_pid" KILL
window=$(wait_for_window "$title" 20) || fail "xsm started no window titled '$title'"
pid=$(xdotool getwindowpid "$window")
at_exit end_process "$pid" KILL
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^SESSION_MANAGER=' ||
    fail "xsm started the program without a session manager to connect to"
sleep 1

kill -KILL "$xsm_pid"
wait "$xsm_pid" 2>/dev/null || true
sleep 1
[ ! -e "$app/exit-code" ] ||
    fail "the program ended with the session manager, exit code $(<"$app/exit-code")"
expect_idle "$pid" "after xsm's death"

xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s alt+F4
for _ in $(seq 100); do
    [ -e "$app/exit-code" ] && break
    sleep 0.1
done
[ -e "$app/exit-code" ] || fail "the program runs on after Alt+F4"
[ "$(<"$app/exit-code")" -eq 0 ] || fail "exit code $(<"$app/exit-code") after Alt+F4"
grep -q $'^Sorted=1\r$' "$app/Tarvik.ini" || fail "the close after xsm's death saved no order"
grep -q $'^\\[Font\\]\r$' "$app/Tarvik.ini" || fail "the close after xsm's death saved nothing"
echo "PASS"
