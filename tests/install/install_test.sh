#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install build --prefix ~/.local` does
# for one user, and checks what the desktop finds there: the program in bin/, a valid menu entry
# in share/applications that starts the installed program by its full path and names the icon,
# and the icon in the hicolor theme at 32 and 256 pixels. Then starts the installed program from
# another folder and closes it: its settings file is bin/Tarvik.ini, beside it.
set -euo pipefail
cmake=$1
build=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"

work=$(mktemp -d)
trap 'stop_display; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A home folder whose name holds a space, as some do.
prefix="$work/home folder/.local"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
program=$prefix/bin/Tarvik
entry=$prefix/share/applications/Tarvik.desktop
expected_files="$prefix/bin/Tarvik
$prefix/share/applications/Tarvik.desktop
$prefix/share/icons/hicolor/256x256/apps/tarvik.png
$prefix/share/icons/hicolor/32x32/apps/tarvik.png"
[ "$(find "$prefix" -type f | sort)" = "$expected_files" ] ||
    fail "installed: $(find "$prefix" -type f | sort | paste -sd ' ')"
[ -x "$program" ] || fail "the installed program cannot be run"

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
entry_value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(entry_value Exec)" = "\"$program\"" ] || fail "the entry starts $(entry_value Exec)"
[ "$(entry_value Icon)" = "tarvik" ] || fail "the entry's icon is $(entry_value Icon)"
for size in 32 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tarvik.png
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] ||
        fail "$icon is $(identify -format '%m %wx%h' "$icon")"
done

# The installed program keeps its settings beside itself, whatever the working folder.
mkdir "$work/elsewhere"
start_display
(cd "$work/elsewhere" && exec env -i DISPLAY="$DISPLAY" HOME="$work" \
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 "$program") >"$work/program.log" 2>&1 &
pid=$!
window=$(wait_for_window "Display DOS Environment variables" 20) || fail "no window"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait_for_exit "$pid" 20 || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after Alt+F4"
grep -q '^\[Position\]' "$prefix/bin/Tarvik.ini" || fail "no settings in $prefix/bin/Tarvik.ini"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the program wrote into its working folder"
echo "PASS"
