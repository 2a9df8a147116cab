#!/usr/bin/env bash
# The toolbar on the real program under a dark desktop theme: GTK's Adwaita dark through Qt's
# gtk3 platform theme (qt6-gtk-platformtheme). The Sorted button pressed in (the settings file's
# Sorted=1) and raised again by Ctrl+S, each seen on the screen: around its glyph, a quarter of
# its pixels or more differ by a contrast ratio of 1.8 or more between the two.
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"

copy_program "$program" "$work/app"
printf '[Options]\r\nToolbar=1\r\nHints=1\r\nSorted=1\r\n' >"$work/app/Tarvik.ini"
start_x
start_accessibility
# GTK would put a second, empty application named Tarvik on the accessibility bus.
launch_window QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark NO_AT_BRIDGE=1 "$work/app/Tarvik"
xdotool windowactivate --sync "$window"

# The Sorted button's picture on the screen as a PPM file $2, once a screen reader finds it $1
# (down or up), within ten seconds.
shoot_sorted() {
    local box="" state=""
    for _ in $(seq 20); do
        box=$(/usr/bin/python3 "$here/toolbar_buttons.py" Tarvik "$title" | grep ' Sorted list$') ||
            fail "no Sorted button on the toolbar"
        read -r x y w h state _ <<<"$box"
        [ "$state" = "$1" ] && break
        sleep 0.5
    done
    [ "$state" = "$1" ] || fail "the Sorted button stays $state"
    sleep 0.3
    import -window root "$work/shot.png"
    convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "ppm:$2"
}

shoot_sorted down "$work/down.ppm"
cp "$work/shot.png" "$screenshot"
xdotool key --clearmodifiers ctrl+s
shoot_sorted up "$work/up.ppm"

/usr/bin/python3 "$here/bevel_contrast.py" "$work/up.ppm" "$work/down.ppm" >"$work/contrast.txt"
read -r _ face <<<"$(grep '^face_luminance' "$work/contrast.txt")"
read -r _ standing compared <<<"$(grep '^standing_out' "$work/contrast.txt")"
# Adwaita dark's button face is #323232, of luminance 0.03; Fusion's light one is 0.86.
python3 -c "import sys; sys.exit(0 if $face < 0.2 else 1)" ||
    fail "the button face has luminance $face: the dark theme did not take effect"
[ $((standing * 4)) -ge "$compared" ] ||
    fail "down and up differ clearly in only $standing of $compared pixels round the glyph"
echo "PASS"
