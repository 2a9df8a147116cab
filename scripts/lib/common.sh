# Shell functions that the other libraries here share. Source it.

# Ends process $1 with signal $2 (TERM when not given) and waits for it, when it is still a
# child of this shell: a process that has ended already, or whose id has gone to a process of
# another parent, is left alone, and one that ends by the signal is no failure. Safe under set -e.
end_process() {
    local process=${1:-} signal=${2:-TERM} parent
    [ -n "$process" ] || return 0
    # The parent's id is the second field after the command's name, which ends with ")".
    parent=$(sed 's/.*) //' "/proc/$process/stat" 2>/dev/null | cut -d' ' -f2) || true
    [ "$parent" = "$BASHPID" ] || return 0
    kill -s "$signal" "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
}

# Makes a private XDG_RUNTIME_DIR when the environment names none; remove_runtime_dir removes
# the folder this made, and no other.
ensure_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        OWN_RUNTIME_DIR=$XDG_RUNTIME_DIR
        export XDG_RUNTIME_DIR
    fi
}

remove_runtime_dir() {
    if [ -n "${OWN_RUNTIME_DIR:-}" ]; then
        rm -rf "$OWN_RUNTIME_DIR"
        [ "${XDG_RUNTIME_DIR:-}" != "$OWN_RUNTIME_DIR" ] || unset XDG_RUNTIME_DIR
    fi
    OWN_RUNTIME_DIR=""
}
