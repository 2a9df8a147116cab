#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install build --prefix ~/.local` does
# for one user, and checks what the desktop finds there: the program in bin/, a valid menu entry
# in share/applications that starts the installed program by its full path and names the icon,
# the icon in the hicolor theme (the 32-pixel bitmap, the drawing, and its renders at 48 and 256
# pixels), and valid AppStream metainfo that names the menu entry, the program and pictures of
# docs/. Then starts the installed program from another folder and closes it: its settings file
# is bin/Tarvik.ini, beside it.
set -euo pipefail
cmake=$1
build=$2
app_id=$3
docs=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../docs" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e.sh"

# A home folder whose name holds a space, as some do.
prefix="$work/home folder/.local"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
program=$prefix/bin/Tarvik
entry=$prefix/share/applications/Tarvik.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
icons=$prefix/share/icons/hicolor
expected_files="$prefix/bin/Tarvik
$prefix/share/applications/Tarvik.desktop
$icons/256x256/apps/tarvik.png
$icons/32x32/apps/tarvik.png
$icons/48x48/apps/tarvik.png
$icons/scalable/apps/tarvik.svg
$metainfo"
[ "$(find "$prefix" -type f | sort)" = "$expected_files" ] ||
    fail "installed: $(find "$prefix" -type f | sort | paste -sd ' ')"
[ -x "$program" ] || fail "the installed program cannot be run"

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
entry_value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(entry_value Exec)" = "\"$program\"" ] || fail "the entry starts $(entry_value Exec)"
[ "$(entry_value Icon)" = "tarvik" ] || fail "the entry's icon is $(entry_value Icon)"
for size in 32 48 256; do
    icon=$icons/${size}x${size}/apps/tarvik.png
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] ||
        fail "$icon is $(identify -format '%m %wx%h' "$icon")"
done
# The larger PNGs are the drawing's renders, not left behind when the drawing changes. Renderers
# differ a little at the edges; a changed drawing moves far more than one pixel in a hundred.
for size in 48 256; do
    rsvg-convert --width "$size" --height "$size" --output "$work/render.png" \
        "$icons/scalable/apps/tarvik.svg" || fail "the drawing does not render at $size pixels"
    differing=$(compare -metric AE -fuzz 10% "$work/render.png" \
        "$icons/${size}x${size}/apps/tarvik.png" null: 2>&1) || true
    [ "$differing" -le $((size * size / 100)) ] 2>/dev/null ||
        fail "the ${size}-pixel icon is not the drawing's render: $differing pixels differ"
done

# The metainfo is valid, named after its id, and the menu entry it launches is installed.
report=$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1) ||
    fail "appstreamcli validate-tree: $report"
# Prints the text of each element the ElementTree path $1 finds in the metainfo, one a line.
metainfo_values() {
    python3 -c 'import sys, xml.etree.ElementTree as tree
for element in tree.parse(sys.argv[1]).getroot().findall(sys.argv[2]):
    print(element.text)' "$metainfo" "$1"
}
[ "$(metainfo_values provides/binary)" = "$(basename "$program")" ] ||
    fail "the metainfo provides $(metainfo_values provides/binary)"
screenshots=$(metainfo_values screenshots/screenshot/image)
[ -n "$screenshots" ] || fail "the metainfo shows no screenshots"
for url in $screenshots; do
    [ -f "$docs/${url##*/}" ] || fail "the screenshot $url is not a picture of docs/"
done

# The installed program keeps its settings beside itself, whatever the working folder.
start_x
launch_window "$program"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
expect_exit_zero "after Alt+F4"
grep -q '^\[Position\]' "$prefix/bin/Tarvik.ini" || fail "no settings in $prefix/bin/Tarvik.ini"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the program wrote into its working folder"
echo "PASS"
