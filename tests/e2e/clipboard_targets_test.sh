#!/usr/bin/env bash
# Copies lines of the real program with Ctrl+C on a virtual display and reads the clipboard as
# other X clients do: each target through xclip, compared byte for byte; the text Tk
# (python3-tk) pastes; and Compound Text decoded by Xlib. Under an ISO-8859-1 locale,
# generated for the test, and under UTF-8, with bytes that are no text and a line too large for
# one X request (sent in pieces, INCR); then after another client has taken the clipboard, and
# after the program has ended, with and without a clipboard manager to hand the line to.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
copy_program "$program" "$work/bin"
mkdir "$work/locales"
localedef -i de_DE -f ISO-8859-1 "$work/locales/de_DE.ISO-8859-1" ||
    fail "the locale de_DE.ISO-8859-1 cannot be generated"
start_x

# The program and every reader run in the same environment, the locale's included.
in_locale() {
    program_env
    env -i "${PROGRAM_ENV[@]}" LOCPATH="$work/locales" LANG="$locale" "$@"
}

# Starts the program under locale $1 with the environment lines that follow; $pid is the
# program's own process.
start_program() {
    locale=$1
    shift
    launch_window LOCPATH="$work/locales" LANG="$locale" "$@" "$work/bin/Tarvik"
    xdotool windowactivate --sync "$window"
}

end_program() {
    xdotool key --clearmodifiers alt+x
    expect_exit_zero "after Alt+X"
}

# Highlights grid row $1 (1 is the first line) and copies it with Ctrl+C; returns once the
# program has handled the keys.
copy_row() {
    xdotool key --clearmodifiers Home
    for _ in $(seq 2 "$1"); do xdotool key --clearmodifiers Down; done
    xdotool key --clearmodifiers ctrl+c
    await_handled "$window"
}

read_target() {
    timeout 20 xclip -selection clipboard -t "$1" -o
}

# Prints at most the first 48 bytes of file $1 for a message.
show() {
    head -c 48 "$1" | od -An -c | tr -s ' \n' ' '
    echo "($(wc -c <"$1") bytes)"
}

# The bytes in file $2 are the bytes in file $3, else the test fails naming $1.
expect_file() {
    cmp -s "$2" "$3" || fail "$1 holds $(show "$2"), not $(show "$3")"
}

# Target $1 holds exactly the bytes $2.
expect_target() {
    read_target "$1" >"$work/read" || fail "no $1 on the clipboard"
    printf '%s' "$2" >"$work/want"
    expect_file "$1" "$work/read" "$work/want"
}

# The clipboard offers exactly the targets that follow, in any order.
expect_targets() {
    read_target TARGETS | sort >"$work/read" || fail "no TARGETS on the clipboard"
    printf '%s\n' "$@" | sort >"$work/want"
    diff "$work/want" "$work/read" >&2 || fail "TARGETS differ (< expected, > offered)"
}

# Tk pastes exactly the UTF-8 text $1.
expect_tk_paste() {
    in_locale timeout 20 /usr/bin/python3 -B "$here/clipboard_text.py" tk UTF8_STRING >"$work/read" ||
        fail "Tk cannot paste the clipboard"
    printf '%s' "$1" >"$work/want"
    expect_file "what Tk pastes" "$work/read" "$work/want"
}

# Target $1, decoded by Xlib as encoding $2, is the UTF-8 text $3.
expect_xlib_text() {
    read_target "$1" >"$work/encoded" || fail "no $1 on the clipboard"
    in_locale /usr/bin/python3 -B "$here/clipboard_text.py" xlib "$2" <"$work/encoded" >"$work/read" ||
        fail "Xlib cannot read $1 as $2"
    printf '%s' "$3" >"$work/want"
    expect_file "$1 as Xlib reads it" "$work/read" "$work/want"
}

all_targets=(TARGETS TIMESTAMP MULTIPLE text/plain "text/plain;charset=utf-8" UTF8_STRING STRING
    TEXT COMPOUND_TEXT)

# ISO-8859-1: every byte is a character. Row 1 holds the Latin-1 bytes of "Ã©", which are also
# the UTF-8 bytes of "é": only a right UTF8_STRING tells the two apart.
start_program de_DE.ISO-8859-1 $'CAF\xc9=1' $'A=\xc3\xa9'
copy_row 2
expect_targets "${all_targets[@]}"
expect_target text/plain $'CAF\xc9=1\r\n'
expect_target "text/plain;charset=utf-8" $'CAF\xc3\x89=1\r\n'
expect_target UTF8_STRING $'CAF\xc3\x89=1\r\n'
expect_target STRING $'CAF\xc9=1\r\n'
expect_target TEXT $'CAF\xc9=1\r\n'
# Compound Text has no carriage return.
expect_target COMPOUND_TEXT $'CAF\xc9=1\n'
# xclip shows the INTEGER in decimal.
grep -qxE '[1-9][0-9]*' <(read_target TIMESTAMP) || fail "TIMESTAMP is not the time of the copy"
expect_tk_paste $'CAF\xc3\x89=1\r\n'
# MULTIPLE: each pair converted as on its own; a target not offered gets None back.
in_locale timeout 20 /usr/bin/python3 "$here/clipboard_requestor.py" multiple UTF8_STRING \
    STRING NOT_OFFERED TEXT >"$work/read" || fail "MULTIPLE was not answered"
printf '%s\n' "UTF8_STRING $(printf 'CAF\xc3\x89=1\r\n' | od -An -tx1 | tr -d ' \n')" \
    "STRING $(printf 'CAF\xc9=1\r\n' | od -An -tx1 | tr -d ' \n')" "NOT_OFFERED refused" \
    "TEXT $(printf 'CAF\xc9=1\r\n' | od -An -tx1 | tr -d ' \n')" >"$work/want"
diff "$work/want" "$work/read" >&2 || fail "MULTIPLE differs (< expected, > answered)"
copy_row 1
expect_target text/plain $'A=\xc3\xa9\r\n'
expect_target UTF8_STRING $'A=\xc3\x83\xc2\xa9\r\n'
expect_target STRING $'A=\xc3\xa9\r\n'
expect_tk_paste $'A=\xc3\x83\xc2\xa9\r\n'
end_program

# UTF-8. Row 1 has characters outside ISO-8859-1; row 2 is bytes that are no UTF-8, more of them
# than one X request holds once each is U+FFFD: 131000 bytes of the 128 KiB a line may have.
invalid=$(head -c 131000 /dev/zero | tr '\0' '\377')
replaced=$(printf '\xef\xbf\xbd%.0s' $(seq 131000))
questions=$(head -c 131000 /dev/zero | tr '\0' '?')
start_program C.UTF-8 $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac' "B=$invalid"
copy_row 1
expect_targets "${all_targets[@]}"
expect_target text/plain $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\r\n'
expect_target "text/plain;charset=utf-8" $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\r\n'
expect_target UTF8_STRING $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\r\n'
expect_target STRING $'A=K\xf6ln ? ??\r\n'
expect_xlib_text COMPOUND_TEXT COMPOUND_TEXT $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\n'
# TEXT is Compound Text where ISO-8859-1 would lose characters.
read_target COMPOUND_TEXT >"$work/compound"
read_target TEXT >"$work/read" || fail "no TEXT on the clipboard"
expect_file TEXT "$work/read" "$work/compound"
expect_tk_paste $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\r\n'

copy_row 2
expect_targets TARGETS TIMESTAMP MULTIPLE text/plain UTF8_STRING STRING TEXT COMPOUND_TEXT
expect_target text/plain "B=$invalid"$'\r\n'
expect_target UTF8_STRING "B=$replaced"$'\r\n'
# One X request holds 256 KiB less its header: the UTF8_STRING comes in two pieces.
in_locale timeout 20 /usr/bin/python3 "$here/clipboard_requestor.py" single UTF8_STRING \
    >"$work/read" 2>"$work/pieces" || fail "UTF8_STRING refused: $(cat "$work/pieces")"
[ "$(cat "$work/pieces")" = "INCR, 2 pieces" ] ||
    fail "the UTF8_STRING of $(wc -c <"$work/read") bytes came $(cat "$work/pieces")"
printf '%s' "B=$replaced"$'\r\n' >"$work/want"
expect_file "UTF8_STRING in pieces" "$work/read" "$work/want"
expect_target STRING "B=$questions"$'\r\n'
expect_xlib_text COMPOUND_TEXT COMPOUND_TEXT "B=$replaced"$'\n'
expect_tk_paste "B=$replaced"$'\r\n'

# Another client takes the clipboard; the next Copy takes it back.
printf 'other' | xclip -selection clipboard -i
sleep 0.3
expect_target UTF8_STRING "other"
copy_row 1
expect_target UTF8_STRING $'A=K\xc3\xb6ln \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\r\n'

# Without a clipboard manager the line goes with the program.
end_program
! read_target TARGETS >/dev/null 2>&1 || fail "the clipboard still answers after the program ended"

# With one, the program hands it every form as it ends, the large ones in pieces.
mkdir "$work/saved"
/usr/bin/python3 "$here/clipboard_manager.py" "$work/saved" >"$work/manager.log" 2>&1 &
at_exit end_process $!
for _ in $(seq 100); do
    grep -q ready "$work/manager.log" && break
    sleep 0.1
done
grep -q ready "$work/manager.log" || fail "the clipboard manager did not start: $(cat "$work/manager.log")"
start_program C.UTF-8 "B=$invalid"
copy_row 1
end_program
grep -q saved "$work/manager.log" || fail "the clipboard manager was not asked to save the line"
printf '%s' "B=$replaced"$'\r\n' >"$work/want"
expect_file "the saved UTF8_STRING" "$work/saved/UTF8_STRING" "$work/want"
printf '%s' "B=$invalid"$'\r\n' >"$work/want"
expect_file "the saved text/plain" "$work/saved/text%plain" "$work/want"
expect_target STRING "B=$questions"$'\r\n'
echo "PASS"
