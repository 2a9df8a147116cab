#!/usr/bin/env bash
# The program is killed (kill -9) while it saves a large settings file at close, at moments
# spread over the save, several times. After each kill the file is whole: the notes another tool
# keeps in it are there byte for byte and all thirteen keys are there. One more run that closes
# normally then leaves nothing beside the file: no temporary file of a killed save outlives it.
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"
source "$here/settings_file.sh"

kills=30
title="Display DOS Environment variables"
work=$(mktemp -d)
app=$work/app
settings=$app/Tarvik.ini
cleanup() {
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

mkdir -p "$app" "$work/elsewhere" "$work/home"
cp "$program" "$app/Tarvik"
large_settings_file 1 >"$work/notes.ini"
notes_size=$(stat -c %s "$work/notes.ini")
cp "$work/notes.ini" "$settings"

# Starts the copy from an unrelated folder and asks it to close (Alt+X, File > Exit) once its
# window shows; sets pid.
start_and_close() {
    (cd "$work/elsewhere" && exec env -i DISPLAY="$DISPLAY" HOME="$work/home" \
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 "$app/Tarvik") >"$work/program.log" 2>&1 &
    pid=$!
    local window
    window=$(wait_for_window "$title" 20) || fail "no window titled '$title'"
    xdotool key --window "$window" alt+x
}

# Fails unless the settings file holds the notes and all thirteen keys.
expect_whole() {
    cmp -s -n "$notes_size" "$settings" "$work/notes.ini" || fail "$1: the notes are not whole"
    tail -c +$((notes_size + 1)) "$settings" >"$work/saved.ini"
    [ -z "$(missing_keys "$work/saved.ini")" ] ||
        fail "$1: keys missing: $(missing_keys "$work/saved.ini" | paste -sd ' ')"
}

start_display

# A first save, whole, which also shows how long a save takes here.
started=$(date +%s%N)
start_and_close
asked=$(date +%s%N)
status=0
wait_for_exit "$pid" 60 || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after the first close"
save_ms=$((($(date +%s%N) - asked) / 1000000))
[ "$save_ms" -gt 0 ] || save_ms=1
echo "a save takes about $save_ms ms (start to close: $(((asked - started) / 1000000)) ms)"
expect_whole "first save"

RANDOM=7
for kill in $(seq "$kills"); do
    start_and_close
    sleep "$(awk -v ms=$((RANDOM % save_ms)) 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    expect_whole "kill $kill"
done
echo "$kills kills; temporary files left meanwhile: $(leftover_temporaries "$settings" | wc -l)"

start_and_close
status=0
wait_for_exit "$pid" 60 || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after the last close"
expect_whole "last save"
leftovers=$(leftover_temporaries "$settings")
[ -z "$leftovers" ] || fail "left beside the settings file: $(paste -sd ' ' <<<"$leftovers")"
[ "$(ls -A "$app" | paste -sd ' ')" = "Tarvik Tarvik.ini" ] ||
    fail "the folder holds $(ls -A "$app" | paste -sd ' ')"
echo "PASS"
