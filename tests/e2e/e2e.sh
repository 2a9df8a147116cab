# The opening and the closing that the end-to-end scripts share. Source it right after
# `set -euo pipefail`. It gives:
# - here, this folder, with the scripts' helpers; title, the main window's title;
# - work, the script's temporary folder, removed at exit, with home (HOME, the script's and the
#   program's), elsewhere (where the program starts from), runtime (XDG_RUNTIME_DIR) and tmp
#   (TMPDIR): nothing of the caller's display, buses or home is reached, and nothing is written
#   beside the scripts;
# - at_exit, to register a clean-up; at exit they run in reverse order, and HUP, INT and TERM
#   end the script with their usual status through them;
# - fail, which prints its message, headed by current_case when that is set, and the logs;
# - start_x, start_wayland, start_accessibility, for what the program runs on;
# - copy_program, launch, launch_window, expect_exit_zero and make_immutable, for the program;
#   await_window and await_handled, to act on a window only once its program has handled what
#   came before (a sleep instead is too short on a busy machine).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/display.sh"
source "$here/../../scripts/lib/wayland.sh"
source "$here/../../scripts/lib/accessibility.sh"

title="Display DOS Environment variables"

cleanups=()
# Registers the command "$@" to run at exit, before those registered earlier.
at_exit() {
    cleanups+=("$(printf '%q ' "$@")")
}

# Each clean-up runs whole whatever it meets, and no signal cuts them short.
run_cleanups() {
    local i
    trap '' HUP INT TERM
    for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do
        eval "${cleanups[i]}" || true
    done
}
trap run_cleanups EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

work=$(realpath "$(mktemp -d)")
at_exit rm -rf "$work"
mkdir -p "$work/home" "$work/elsewhere" "$work/tmp"
mkdir -m 700 "$work/runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME \
    XDG_CACHE_HOME XDG_STATE_HOME
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
# The Python helpers here import each other; their bytecode would go into this source folder.
export PYTHONDONTWRITEBYTECODE=1

failure_logs=()
# Has fail show file $2, or its last $3 lines, each line headed by "$1: ".
show_on_failure() {
    failure_logs+=("$(printf '%q ' "$@")")
}

show_log() {
    [ -f "$2" ] || return 0
    if [ -n "${3:-}" ]; then tail -n "$3" "$2"; else cat "$2"; fi | sed "s/^/$1: /" >&2
}

# The program's log as fail shows it: its own lines in full, and of the Wayland messages that
# WAYLAND_DEBUG logs only the last. A script whose program logs much may show less.
show_program_log() {
    [ -f "$work/program.log" ] || return 0
    grep -v '^\[' "$work/program.log" | sed 's/^/program: /' >&2 || true
    grep '^\[' "$work/program.log" | tail -n 30 | sed 's/^/wayland: /' >&2 || true
}

fail() {
    local log
    echo "FAIL${current_case:+ ($current_case)}: $*" >&2
    show_program_log
    for log in "${failure_logs[@]}"; do
        eval "show_log $log"
    done
    exit 1
}

# A virtual X display with a window manager, ended at exit; the arguments are the window
# manager's command (openbox when there are none).
start_x() {
    at_exit stop_display
    start_display "$@" || fail "no X display"
}

# A Wayland compositor with its log in $work/weston.log, ended at exit; the arguments are
# start_compositor's options for its output.
start_wayland() {
    at_exit stop_compositor
    show_on_failure weston "$work/weston.log" 20
    start_compositor "$work/weston.log" "$@" || fail "no compositor"
}

# A session bus with the accessibility bus on it, ended at exit.
start_accessibility() {
    at_exit stop_accessibility_bus
    start_accessibility_bus
}

# Copies program $1 into folder $2, made when missing: a copy of its own, where its settings
# file goes.
copy_program() {
    mkdir -p "$2"
    cp "$1" "$2/"
}

# Sets PROGRAM_ENV to the environment a launched program starts with, NAME=VALUE words: the
# display it runs on (the compositor's while one runs, else the X display), the accessibility
# bus while one runs, the home and runtime folders and LANG=C.UTF-8.
program_env() {
    PROGRAM_ENV=()
    if [ -n "${WESTON_PID:-}" ]; then
        PROGRAM_ENV+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    elif [ -n "${DISPLAY:-}" ]; then
        PROGRAM_ENV+=(DISPLAY="$DISPLAY")
    fi
    [ -z "${BUS_LAUNCHER_PID:-}" ] ||
        PROGRAM_ENV+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    PROGRAM_ENV+=(HOME="$work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8)
    [ -z "${WESTON_PID:-}" ] || PROGRAM_ENV+=(QT_QPA_PLATFORM=wayland)
    [ -z "${BUS_LAUNCHER_PID:-}" ] || PROGRAM_ENV+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

# Starts "$@" in the background from $work/elsewhere, through `env -i` with PROGRAM_ENV before
# the words of "$@": NAME=VALUE words, which add to it or override it, then the command and its
# arguments. Its output goes to PROGRAM_LOG ($work/program.log when not set). Sets pid; the
# process is killed at exit if it still runs.
launch() {
    program_env
    (cd "$work/elsewhere" && exec env -i "${PROGRAM_ENV[@]}" "$@") \
        >"${PROGRAM_LOG:-$work/program.log}" 2>&1 &
    pid=$!
    at_exit end_process "$pid" KILL
}

# Returns once the program that owns window $1 has handled what it was sent so far, and the
# window manager what the program asked of it (await_handled.py): keys, moves and readings that
# follow meet the window as the program has made it, not as it first comes up. Fails when
# either stops answering.
await_handled() {
    /usr/bin/python3 "$here/await_handled.py" "$1" || fail "window $1 is not handled"
}

# Prints the id of the visible window titled exactly $1 once its program has handled its
# showing (await_handled), waiting up to $2 seconds (20 when not given) for it to show.
await_window() {
    local id
    id=$(wait_for_window "$1" "${2:-20}") || return 1
    await_handled "$id"
    echo "$id"
}

# Launches "$@" and waits up to 20 seconds for its main window, and for the program to have
# handled its showing; sets pid and window.
launch_window() {
    launch "$@"
    window=$(await_window "$title" 20) || fail "no window titled '$title'"
}

# Waits up to $2 seconds (20 when not given) for the launched program to end, and fails unless
# it ends with exit code 0; "$1" says after what.
expect_exit_zero() {
    local status=0
    wait_for_exit "$pid" "${2:-20}" || status=$?
    pid=""
    [ "$status" -ne 124 ] || fail "the program runs on $1"
    [ "$status" -eq 0 ] || fail "exit code $status $1"
}

# Sets the immutable flag (chattr +i, which stops root as well) on $1 until exit; fails where
# the file system or the process cannot set it.
make_immutable() {
    chattr +i "$1" 2>/dev/null || return 1
    at_exit chattr -i "$1"
}
