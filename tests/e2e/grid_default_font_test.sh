#!/usr/bin/env bash
# The grid's text in the default font (Arial, which fontconfig finds as Liberation Sans) on the
# real program. The focused row's dotted frame changes no pixel of its text: the underscores of
# "AWS_CA_BUNDLE" stay whole (the row seen with the focus and again once another window has
# it). A long right-to-left value shows at its left edge what a short one of the same letters
# shows: 1,500 alefs and then bet, gimel, dalet read from right to left, so dalet, gimel, bet
# stand first.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
source "$here/grid_cells.sh"

copy_program "$program" "$work/app"
printf '[Position]\r\nLeft=0\r\nTop=0\r\nWidth=800\r\nHeight=600\r\n' >"$work/app/Tarvik.ini"

start_x
start_accessibility

alef=$'\xd7\x90' tail=$'\xd7\x91\xd7\x92\xd7\x93'
alefs=$(printf "$alef%.0s" $(seq 1500))
# Sorted, AWS_CA_BUNDLE comes first: the row highlighted at the start, with the focus.
launch_window "AWS_CA_BUNDLE=/etc/ssl/certs/ca_bundle.pem" "LONG_RTL=$alefs$tail" \
    "SHORT_RTL=$alef$alef$alef$tail" "$work/app/Tarvik"
read_cells "$work/cells.txt"
sleep 0.5
import -window root "$work/focused.png"
cp "$work/focused.png" "$screenshot"

# Another window takes the focus; the grid keeps its highlight and loses the frame.
xmessage -geometry +820+680 elsewhere >/dev/null 2>&1 &
at_exit end_process $! KILL
cell_image "$work/cells.txt" "$work/focused.png" AWS_CA_BUNDLE 0 "$work/focused-0.png"
for _ in $(seq 100); do
    sleep 0.1
    import -window root "$work/unfocused.png"
    cell_image "$work/cells.txt" "$work/unfocused.png" AWS_CA_BUNDLE 0 "$work/unfocused-0.png"
    cmp -s <(convert "$work/focused-0.png" rgb:-) <(convert "$work/unfocused-0.png" rgb:-) || break
done

for col in 0 1; do
    for state in focused unfocused; do
        cell_image "$work/cells.txt" "$work/$state.png" AWS_CA_BUNDLE "$col" \
            "$work/$state-$col.png"
    done
    result=$(/usr/bin/python3 "$here/cell_pixels.py" framed-ink "$work/focused-$col.png" \
        "$work/unfocused-$col.png" 2>&1) || fail "AWS_CA_BUNDLE, column $col: $result"
done

cell_image "$work/cells.txt" "$work/focused.png" SHORT_RTL 1 "$work/short.png" 300
cell_image "$work/cells.txt" "$work/focused.png" LONG_RTL 1 "$work/long.png" 300
result=$(/usr/bin/python3 "$here/cell_pixels.py" same-start "$work/short.png" "$work/long.png" \
    2>&1) || fail "the long right-to-left value against the short one: $result"
echo "PASS"
