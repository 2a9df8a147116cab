#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace bench {

// A client of an X display that sees top-level windows being mapped. With no window manager the
// server reports each map of a child of the root window, as it happens, to a client that
// listens for the root's substructure. A window manager maps a client's window inside a frame
// of its own, which the root does not report; so every window created on the root is also
// watched for its own map, and asked whether it was mapped before the watch began: on a loaded
// machine the window manager may map a window before the watcher has read of its creation.
class MapWatcher {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to display (a DISPLAY value) and starts listening. Throws std::runtime_error when
    // it cannot connect or listen.
    explicit MapWatcher(const std::string& display);
    ~MapWatcher();
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    struct Map {
        std::uint32_t window = 0;
        Clock::time_point at;  // when its MapNotify was read, or it was found mapped
    };

    // Waits for a top-level window of process pid (by its _NET_WM_PID) to be mapped; maps of other
    // windows, override-redirect ones included, are passed over. pid must be a child not yet
    // reaped. Throws std::runtime_error when the process ends first, when deadline passes, or when
    // the connection breaks.
    Map AwaitMapOf(pid_t pid, Clock::time_point deadline);

    // The window's _NET_WM_NAME; empty when it has none.
    std::string Title(std::uint32_t window);

private:
    std::uint32_t Atom(const char* name);
    std::uint32_t WindowPid(std::uint32_t window);
    bool IsMapOf(pid_t pid, const void* event);
    void WatchCreated(const void* event);
    std::optional<Map> MappedBeforeWatched(pid_t pid);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t pidAtom_ = 0;
    std::uint32_t nameAtom_ = 0;
    std::uint32_t utf8Atom_ = 0;
    // Windows watched whose state when the watch began is still to be read: the window and the
    // sequence number of the request for its attributes.
    struct Unconfirmed {
        std::uint32_t window;
        unsigned int request;
    };
    std::vector<Unconfirmed> unconfirmed_;
};

}  // namespace bench
