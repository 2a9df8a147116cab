#!/usr/bin/env bash
# The grid's text on the real program, in a face whose line is taller than Arial's: DejaVu Sans
# 12, set in the settings file beside a copy of the program. A screen reader reads a value's
# format characters and noncharacters by the names of their marks. On the screen, a name's
# trailing underscore shows (the name's cell differs from that of the same name without it), and
# a zero-width space shows as a mark ("a<ZWSP>b" differs from "ab").
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/grid_cells.sh"

copy_program "$program" "$work/app"
printf '[Position]\r\nLeft=0\r\nTop=0\r\nWidth=800\r\nHeight=600\r\n[Font]\r\nName=DejaVu Sans\r\nSize=12\r\n' \
    >"$work/app/Tarvik.ini"

start_x
start_accessibility

rlo=$'\xe2\x80\xae' zwsp=$'\xe2\x80\x8b' bom=$'\xef\xbb\xbf' nonchar=$'\xef\xbf\xbe'
launch_window "BIDI=${rlo}override LTR" "ZWSP=a${zwsp}b" "JOINED=ab" "BOM=${bom}x" \
    "NONCHAR=x${nonchar}" "TRAILING_=1" "TRAILING=1" "$work/app/Tarvik"

/usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/grid.txt"
for row in "BIDI | [RLO]override LTR" "ZWSP | a[ZWSP]b" "BOM | [BOM]x" "NONCHAR | x[FFFE]"; do
    grep -qFx -- "$row" "$work/grid.txt" || {
        echo "the screen reader reads:" >&2
        cat "$work/grid.txt" >&2
        fail "no row '$row'"
    }
done

read_cells "$work/cells.txt"
sleep 0.5
import -window root "$work/shot.png"
cp "$work/shot.png" "$screenshot"

# The pixels of cell $2 (0 name, 1 value) of the row named $1, as a file; its path is printed.
cell_image_of() {
    cell_image "$work/cells.txt" "$work/shot.png" "$1" "$2" "$work/$1-$2.png"
    echo "$work/$1-$2.png"
}

# Fails unless cell $2 of rows $1 and $3 differ in at least 4 pixels: what tells them apart shows.
expect_different() {
    local differing
    differing=$(compare -metric AE "$(cell_image_of "$1" "$2")" "$(cell_image_of "$3" "$2")" \
        null: 2>&1 || true)
    [ "${differing%% *}" -ge 4 ] 2>/dev/null ||
        fail "$4: the cells of $1 and $3 differ in '${differing}' pixels"
}
expect_different TRAILING_ 0 TRAILING "a name's trailing underscore"
expect_different ZWSP 1 JOINED "a zero-width space"
echo "PASS"
