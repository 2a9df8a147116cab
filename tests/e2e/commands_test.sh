#!/usr/bin/env bash
# Drives the real program with real keys on a virtual display: moves the highlight, copies the
# line and reads the clipboard's exact bytes, switches the order and copies again, opens the
# font dialog and presses Apply, and leaves with Alt+X, expecting exit code 0.
set -euo pipefail
program=$1
shots=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
mkdir -p "$shots"
copy_program "$program" "$work/bin"

# The block order ends with ZED, b and A; sorted, the grid begins with A and b and ends with ZED.
start_x
launch_window 'ZED=last=really' 'b=two words' 'A=1' "$work/bin/Tarvik"
xdotool windowactivate --sync "$window"

# Presses keys and returns once the program has handled them.
key() {
    xdotool key --clearmodifiers "$@"
    await_handled "$window"
}
clipboard() { xclip -o -selection clipboard -t text/plain | od -An -c | tr -s ' '; }
expect_clipboard() {
    local want
    want=$(printf '%s\r\n' "$1" | od -An -c | tr -s ' ')
    [ "$(clipboard)" = "$want" ] || fail "clipboard holds '$(clipboard)', not '$want'"
}

# Sorted: A, b, HOME..., then ZED last. Home, Down: the second row.
key Home Down ctrl+c
expect_clipboard "b=two words"
key End ctrl+c
expect_clipboard "ZED=last=really"

# Block order: ZED first. The highlight keeps its row number.
key ctrl+s ctrl+c
expect_clipboard "A=1"
key Home ctrl+c
expect_clipboard "DISPLAY=$DISPLAY"

# The font dialog opens, Apply works while it stays open, Esc leaves it.
key ctrl+f
dialog=$(await_window "Font" 10) || fail "no font dialog titled exactly 'Font'"
xdotool windowactivate --sync "$dialog"
import -window root "$shots/font-dialog.png"
# A size of 16 points, applied; Esc then cancels, which keeps what Apply did.
key alt+s ctrl+a
xdotool type --delay 50 16
key alt+a
# Qt clicks a button for its access key a tenth of a second after it pressed it down.
sleep 0.2
await_handled "$window"
xdotool search --onlyvisible --name "^Font\$" >/dev/null || fail "Apply closed the dialog"
key Escape
! xdotool search --onlyvisible --name "^Font\$" >/dev/null 2>&1 || fail "Esc left the dialog open"

# F1 shows the About box, titled as it is and nothing more; Enter ends it.
key F1
dialog=$(await_window "About" 10) || fail "no About box titled exactly 'About'"
xdotool windowactivate --sync "$dialog"
import -window root "$shots/about-box.png"
key Return
! xdotool search --onlyvisible --name "^About\$" >/dev/null 2>&1 || fail "Enter left the About box open"

# The Options menu, as the user opens it.
key alt+o
import -window root "$shots/options-menu.png"
key Escape Escape

xdotool key --clearmodifiers alt+x
expect_exit_zero "after Alt+X"
# Alt+X closed through the close query, which saved the applied font and the order.
grep -q $'^Size=16\r$' "$work/bin/Tarvik.ini" || fail "the applied font size was not saved"
grep -q $'^Sorted=0\r$' "$work/bin/Tarvik.ini" || fail "the block order was not saved"
echo "PASS"
