#!/usr/bin/env bash
# The About box's two links through the desktop's own opener, xdg-open, without a desktop
# environment: a private XDG data folder registers desktop entries for x-scheme-handler/mailto
# and x-scheme-handler/https (mimeapps.list) whose programs record the argument they get. Each
# link must reach its handler as one argument, byte for byte, and show no message. When
# the handler fails, when none is registered, and when there is no xdg-open on PATH, each link
# shows its message instead and the About box stays. BROWSER names a program that fails, so
# that no web browser of the machine is ever tried.
set -euo pipefail
host=$1
email=$2
web=$3
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"

current_case="setting up"
# What each handler must get: the mail link as one text, the scheme, a colon, one blank, the
# address and the subject, none of it encoded; the page as a URI, made here with Python's own
# percent-encoding, which keeps the URI delimiters it has (a host outside ASCII is the form
# tests' business).
mail_uri="mailto: $email?subject=About Tarvik v1.1"
web_uri=$(/usr/bin/python3 - "$web" <<'EOF'
import sys
from urllib.parse import quote

print(quote(sys.argv[1], safe=":/?#[]@!$&'()*+,;=%~"))
EOF
)

# A handler program: records its arguments, NUL-terminated, in $work/got/NAME, then exits with
# the status in $work/handler-status.
mkdir -p "$work/bin" "$work/got" "$work/no-programs"
cat >"$work/bin/record" <<EOF
#!/bin/sh
name=\$1
shift
printf '%s\0' "\$@" >"$work/got/\$name"
exit "\$(cat "$work/handler-status")"
EOF
chmod +x "$work/bin/record"

# Writes a data folder $1 with the two desktop entries and, unless $2 is "unregistered", the
# mimeapps.list that makes them the defaults.
make_data_folder() {
    mkdir -p "$1/applications"
    for kind in mail web; do
        cat >"$1/applications/tarvik-test-$kind.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recording $kind handler
Exec=$work/bin/record $kind %u
EOF
    done
    [ "$2" = unregistered ] && return 0
    cat >"$1/applications/mimeapps.list" <<EOF
[Default Applications]
x-scheme-handler/mailto=tarvik-test-mail.desktop
x-scheme-handler/https=tarvik-test-web.desktop
x-scheme-handler/http=tarvik-test-web.desktop
EOF
}

# Starts the About box host with data folder $1 and PATH $2; sets pid, main and box.
start_host() {
    rm -f "$work/got/"*
    launch PATH="$2" XDG_DATA_HOME="$1" XDG_DATA_DIRS="$1" XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" BROWSER=false "$work/app/about_box_host" 1
    main=$(wait_for_window "$title" 20) || fail "no main window"
    box=$(wait_for_window "About" 20) || fail "no About box"
    sleep 0.5
}

end_host() {
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    expect_exit_zero "after the About box"
}

# The visible windows titled like the main window, other than the main window: message boxes.
messages() {
    xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | grep -vx "$main" || true
}

# Clicks the middle of the About box's line $1 (Email or URL).
click_link() {
    local y
    case $1 in
        Email) y=165 ;;
        URL) y=183 ;;
    esac
    xdotool mousemove --window "$box" 148 "$y" click 1
}

# Fails unless handler $1 got exactly one argument, the bytes of $2.
expect_handed() {
    for _ in $(seq 50); do
        [ -f "$work/got/$1" ] && break
        sleep 0.1
    done
    [ -f "$work/got/$1" ] || fail "the $1 handler was never started"
    printf '%s\0' "$2" >"$work/expected"
    cmp -s "$work/got/$1" "$work/expected" ||
        fail "the $1 handler got $(tr '\0' '|' <"$work/got/$1"), not $2|"
}

expect_no_message() {
    sleep 1
    [ -z "$(messages)" ] || fail "a message box came"
}

# Waits for the message reading $1, then closes it; the About box must still be there.
expect_message() {
    /usr/bin/python3 "$here/about_box.py" about_box_host message "$1" || fail "no message '$1'"
    local message
    message=$(messages | head -n1)
    [ -n "$message" ] || fail "the message '$1' is not titled '$title'"
    xdotool windowactivate --sync "$message" key --clearmodifiers Return
    for _ in $(seq 50); do
        [ -z "$(messages)" ] && break
        sleep 0.1
    done
    [ -z "$(messages)" ] || fail "the message '$1' did not close"
    xdotool search --onlyvisible --name "^About\$" >/dev/null || fail "the About box closed"
}

copy_program "$host" "$work/app"
start_x
start_accessibility
make_data_folder "$work/registered" registered
make_data_folder "$work/unregistered" unregistered

current_case="registered handlers"
echo 0 >"$work/handler-status"
start_host "$work/registered" /usr/bin:/bin
click_link Email
expect_handed mail "$mail_uri"
expect_no_message
click_link URL
expect_handed web "$web_uri"
expect_no_message
end_host

current_case="handlers that fail"
echo 1 >"$work/handler-status"
start_host "$work/registered" /usr/bin:/bin
click_link Email
expect_handed mail "$mail_uri"
expect_message "failed to create e-mail"
click_link URL
expect_handed web "$web_uri"
expect_message "failed to launch web browser"
end_host

current_case="no handler registered"
echo 0 >"$work/handler-status"
start_host "$work/unregistered" /usr/bin:/bin
click_link Email
expect_message "failed to create e-mail"
click_link URL
expect_message "failed to launch web browser"
[ -z "$(ls "$work/got")" ] || fail "a handler that is not registered was started"
end_host

current_case="no xdg-open"
start_host "$work/registered" "$work/no-programs"
click_link Email
expect_message "failed to create e-mail"
click_link URL
expect_message "failed to launch web browser"
[ -z "$(ls "$work/got")" ] || fail "a handler was started without xdg-open"
end_host

echo "PASS"
