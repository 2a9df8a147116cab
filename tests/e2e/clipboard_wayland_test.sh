#!/usr/bin/env bash
# Copies lines of the real program on Wayland and reads the clipboard as other programs do: a
# Wayland client (wl-paste) for each offered type, and an X client (xclip) through the
# compositor's Xwayland. The compositor (weston) runs in a window of a virtual X display, which
# gives it a seat with a keyboard, so that Ctrl+C is a real key press.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
copy_program "$program" "$work/bin"

start_x
start_wayland --backend=x11-backend.so --width=800 --height=600 --xwayland
for _ in $(seq 200); do
    compositor=$(xdotool search --onlyvisible --class "Weston Compositor" 2>/dev/null | head -n1) &&
        [ -n "$compositor" ] && break
    sleep 0.1
done
[ -n "$compositor" ] || fail "no compositor window"
for _ in $(seq 100); do
    grep -q "xserver listening" "$work/weston.log" && break
    sleep 0.1
done
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
[ -n "$xwayland" ] || fail "the compositor offers no Xwayland"

wayland_env() {
    env -i WAYLAND_DISPLAY="$WAYLAND_DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$@"
}

# Starts the program under locale $1 with the line $2, which is the grid's first row, and waits
# until its surface has the keyboard focus; $pid is the program's own process. The Wayland
# messages it sends and gets (WAYLAND_DEBUG) go to its log.
start_program() {
    launch WAYLAND_DEBUG=1 LANG="$1" "$2" "$work/bin/Tarvik"
    for _ in $(seq 200); do
        grep -q 'wl_keyboard@[0-9]*\.enter(' "$work/program.log" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "the program's surface never got the keyboard focus"
}

end_program() {
    end_process "$pid"
    pid=""
}

# True once the program, after line $1 of its log, has set the selection and the compositor has
# made it the seat's: the compositor keeps a copy of the last selection after its owner ends, so
# that a clipboard that offers something may still be the previous program's.
selection_taken() {
    tail -n +"$(($1 + 1))" "$work/program.log" | awk '
        /-> wl_data_device@[0-9]+\.set_selection\(wl_data_source@/ { set = 1 }
        set && / wl_data_device@[0-9]+\.selection\(wl_data_offer@/ { found = 1; exit }
        END { exit !found }'
}

# True when the program got a key after line $1 of its log.
keys_received() {
    tail -n +"$(($1 + 1))" "$work/program.log" | grep -q ' wl_keyboard@[0-9]*\.key('
}

# Presses Home and Ctrl+C until the program gets them (a key that never reaches its surface is
# pressed again, up to five times), then waits for the selection it sets; keys it got without
# setting one are a fault.
copy_first_row() {
    local logged
    for _ in $(seq 5); do
        logged=$(wc -l <"$work/program.log")
        xdotool windowactivate --sync "$compositor"
        xdotool key --clearmodifiers Home ctrl+c
        for _ in $(seq 100); do
            selection_taken "$logged" && return 0
            sleep 0.1
        done
        ! keys_received "$logged" || fail "Ctrl+C set no selection"
    done
    fail "the keys never reached the program"
}

show() {
    head -c 48 "$1" | od -An -c | tr -s ' \n' ' '
    echo "($(wc -c <"$1") bytes)"
}

# The command that follows $1 and $2 prints exactly the bytes $2, else the test fails naming $1.
expect_output() {
    local name=$1 want=$2
    shift 2
    "$@" >"$work/read" 2>"$work/error" || fail "no $name: $(cat "$work/error")"
    printf '%s' "$want" >"$work/want"
    cmp -s "$work/read" "$work/want" || fail "$name holds $(show "$work/read"), not $(show "$work/want")"
}

wayland_type() {
    wayland_env timeout 20 wl-paste --no-newline --type "$1"
}

x_target() {
    env -i DISPLAY="$xwayland" timeout 20 xclip -selection clipboard -t "$1" -o
}

expect_types() {
    wayland_env timeout 20 wl-paste --list-types | sort >"$work/read" ||
        fail "wl-paste lists no types"
    printf '%s\n' "$@" | sort >"$work/want"
    diff "$work/want" "$work/read" >&2 || fail "the offered types differ (< expected, > offered)"
}

# ISO-8859-1: every byte is text. Wayland's text/plain is UTF-8 text; X clients get it from
# the compositor as UTF8_STRING.
start_program de_DE.ISO-8859-1 $'CAF\xc9=1'
copy_first_row
expect_types text/plain "text/plain;charset=utf-8"
expect_output "Wayland's text/plain" $'CAF\xc3\x89=1\r\n' wayland_type text/plain
expect_output "Wayland's text/plain;charset=utf-8" $'CAF\xc3\x89=1\r\n' \
    wayland_type "text/plain;charset=utf-8"
expect_output "Xwayland's UTF8_STRING" $'CAF\xc3\x89=1\r\n' x_target UTF8_STRING
end_program

# Bytes that are no text in the codeset: no Unicode form (the toolkit's Wayland clipboard would
# add one holding the bytes as they are), and text/plain is the text the grid shows, never the
# bytes read as UTF-8. In GBK, a lead byte that begins no character; in UTF-8, a byte 0xFF.
start_program C.UTF-8 $'A=\xff'
copy_first_row
expect_types text/plain
expect_output "Wayland's text/plain" $'A=\xef\xbf\xbd\r\n' wayland_type text/plain
end_program

start_program zh_CN.GBK $'A=\xc4\xe3\xba\xc3\xc4'
copy_first_row
expect_types text/plain
expect_output "Wayland's text/plain" $'A=\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbf\xbd\r\n' \
    wayland_type text/plain
end_program
echo "PASS"
