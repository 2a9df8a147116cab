# Shell functions for the buses a screen reader talks over: a D-Bus session bus and, on it, the
# AT-SPI accessibility bus. Source it; start_accessibility_bus exports DBUS_SESSION_BUS_ADDRESS,
# stop_accessibility_bus ends what start_accessibility_bus started.

start_accessibility_bus() {
    eval "$(dbus-launch --sh-syntax)"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    BUS_LAUNCHER_PID=$!
}

stop_accessibility_bus() {
    [ -n "${BUS_LAUNCHER_PID:-}" ] && kill "$BUS_LAUNCHER_PID" 2>/dev/null && wait "$BUS_LAUNCHER_PID" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    BUS_LAUNCHER_PID="" DBUS_SESSION_BUS_PID=""
    return 0
}
