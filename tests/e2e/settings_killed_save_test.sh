#!/usr/bin/env bash
# The program is killed (kill -9) while it saves a large settings file at close, at moments
# spread over the save, several times. After each kill the file is whole: the notes another tool
# keeps in it are there byte for byte and all thirteen keys are there. Nothing is ever written
# into the settings file itself, which a save replaces whole: a kill while a value's length
# changes would tear a file rewritten in place. One more run that closes normally then leaves
# nothing beside the file: no temporary file of a killed save outlives it.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/settings_file.sh"

kills=30
app=$work/app
settings=$app/Tarvik.ini
copy_program "$program" "$app"
large_settings_file 1 >"$work/notes.ini"
notes_size=$(stat -c %s "$work/notes.ini")
cp "$work/notes.ini" "$settings"

# Starts the copy from an unrelated folder and asks it to close (Alt+X, File > Exit) once its
# window shows; sets pid.
start_and_close() {
    launch_window "$app/Tarvik"
    xdotool key --window "$window" alt+x
}

# Fails unless the settings file holds the notes and all thirteen keys.
expect_whole() {
    cmp -s -n "$notes_size" "$settings" "$work/notes.ini" || fail "$1: the notes are not whole"
    tail -c +$((notes_size + 1)) "$settings" >"$work/saved.ini"
    [ -z "$(missing_keys "$work/saved.ini")" ] ||
        fail "$1: keys missing: $(missing_keys "$work/saved.ini" | paste -sd ' ')"
}

start_x

# A first save, whole, which also shows how long a save takes here. What it writes into the
# settings file itself is counted meanwhile.
/usr/bin/python3 "$here/file_writes.py" "$app" "$(basename "$settings")" >"$work/writes.txt" &
writes_pid=$!
at_exit end_process "$writes_pid"
for _ in $(seq 100); do
    grep -q ready "$work/writes.txt" && break
    sleep 0.1
done
grep -q ready "$work/writes.txt" || fail "the file writes cannot be watched: $(cat "$work/writes.txt")"
started=$(date +%s%N)
start_and_close
asked=$(date +%s%N)
expect_exit_zero "after the first close" 60
save_ms=$((($(date +%s%N) - asked) / 1000000))
[ "$save_ms" -gt 0 ] || save_ms=1
echo "a save takes about $save_ms ms (start to close: $(((asked - started) / 1000000)) ms)"
expect_whole "first save"
kill -s TERM "$writes_pid"
wait "$writes_pid" || true
writes=$(tail -n1 "$work/writes.txt")
[ "$writes" = 0 ] || fail "the save wrote $writes times into the settings file itself"

RANDOM=7
for kill in $(seq "$kills"); do
    start_and_close
    sleep "$(awk -v ms=$((RANDOM % save_ms)) 'BEGIN { printf "%.3f", ms / 1000 }')"
    end_process "$pid" KILL
    expect_whole "kill $kill"
done
echo "$kills kills; temporary files left meanwhile: $(leftover_temporaries "$settings" | wc -l)"

start_and_close
expect_exit_zero "after the last close" 60
expect_whole "last save"
leftovers=$(leftover_temporaries "$settings")
[ -z "$leftovers" ] || fail "left beside the settings file: $(paste -sd ' ' <<<"$leftovers")"
[ "$(ls -A "$app" | paste -sd ' ')" = "Tarvik Tarvik.ini" ] ||
    fail "the folder holds $(ls -A "$app" | paste -sd ' ')"
echo "PASS"
