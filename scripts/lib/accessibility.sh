# Shell functions for the buses a screen reader talks over: a D-Bus session bus and, on it, the
# AT-SPI accessibility bus. Source it; start_accessibility_bus exports DBUS_SESSION_BUS_ADDRESS,
# stop_accessibility_bus ends what start_accessibility_bus started.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

start_accessibility_bus() {
    eval "$(dbus-launch --sh-syntax)"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    BUS_LAUNCHER_PID=$!
}

# Safe under set -e: what has ended already, or ends with a signal's status, is no failure.
stop_accessibility_bus() {
    end_process "${BUS_LAUNCHER_PID:-}"
    # dbus-launch leaves the bus to run on its own: it is no child of this shell.
    if [ -n "${DBUS_SESSION_BUS_PID:-}" ]; then
        kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
    fi
    BUS_LAUNCHER_PID="" DBUS_SESSION_BUS_PID=""
}
