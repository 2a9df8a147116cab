#!/usr/bin/env bash
# Another program holds an exclusive lock (flock) on Tarvik.ini, as a backup or sync tool may.
# The window must show at once all the same (one short wait for the whole file, where a wait for
# each of the thirteen values takes 13 s), and a close must answer within a few seconds with the
# error box naming the file (where the save stalls the window for 10 s). Cancel keeps the window;
# once the lock is gone, the next close saves all thirteen keys and the program ends.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_file.sh"

app=$work/app
settings=$app/Tarvik.ini
copy_program "$program" "$app"
printf '%s\r\n' "[Position]" "Left=100" "Top=80" "Width=520" "Height=340" "ColSplit=150" \
    "[Font]" "Name=DejaVu Sans" "Size=10" "Color=0" "Bold=0" "Italic=0" \
    "[Options]" "Toolbar=1" "Hints=1" "Sorted=0" >"$settings"

# Holds the file's exclusive lock in a process of its own until it is ended; sets holder.
hold_lock() {
    /usr/bin/python3 -c '
import fcntl, sys, time
f = open(sys.argv[1], "r+")
fcntl.flock(f, fcntl.LOCK_EX)
print("locked", flush=True)
time.sleep(3600)' "$settings" >"$work/holder.log" 2>&1 &
    holder=$!
    at_exit end_process "$holder" KILL
    for _ in $(seq 100); do
        grep -q locked "$work/holder.log" && return 0
        sleep 0.05
    done
    fail "the lock holder did not start"
}

start_x
start_accessibility
hold_lock
launch "$app/Tarvik"
# Bounds far beyond what the program needs and far below what a stall takes.
window=$(wait_for_window "$title" 8) ||
    fail "no window within 8 s while another program holds the settings file's lock"

current_case="close while the lock is held"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
dialog=$(wait_for_window "Error" 6) || fail "no error box within 6 s of Alt+F4"
seen=$(/usr/bin/python3 "$here/read_dialog.py" Tarvik Error) || fail "the box cannot be read"
[ "$seen" = "text: Unable to write to $settings"$'\n'"button: OK"$'\n'"button: Cancel" ] ||
    fail "the box reads: $seen"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the program ended on Cancel"

current_case="close once the lock is gone"
end_process "$holder" KILL
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
expect_exit_zero "after Alt+F4 with the lock gone" 10
[ -z "$(missing_keys "$settings")" ] || fail "keys missing: $(missing_keys "$settings")"
echo "PASS"
