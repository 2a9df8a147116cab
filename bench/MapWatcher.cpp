/*
 * Finds out when a given process shows a window, over one xcb connection to the X server. The
 * constructor subscribes to the root's events and looks up the atoms that the property reads need.
 * AwaitMapOf then loops: it drains events, from which WatchCreated sets up watches and IsMapOf
 * picks the wanted map, asks MappedBeforeWatched about windows whose state is still open, and
 * sleeps in poll. unconfirmed_ links the steps: WatchCreated adds entries, MappedBeforeWatched
 * removes each once it is answered.
 */
#include "MapWatcher.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// xcb hands out replies and events that the caller frees.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// Owns a descriptor that polls as readable once the process ends, so one poll can wait for the X
// socket and the process together.
class PidFd {
public:
    // Through syscall(): glibc 2.36's <sys/pidfd.h> lacks C linkage in C++.
    explicit PidFd(pid_t pid) : fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {
        if (fd_ < 0) {
            throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
        }
    }
    ~PidFd() { close(fd_); }
    PidFd(const PidFd&) = delete;
    PidFd& operator=(const PidFd&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

MapWatcher::MapWatcher(const std::string& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        // The destructor does not run when the constructor throws, so each failure path
        // disconnects by itself; xcb wants this even for a connection that failed.
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to X display " + display);
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    Owned<xcb_generic_error_t> error(xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot listen for windows on X display " + display);
    }
    pidAtom_ = Atom("_NET_WM_PID");
    nameAtom_ = Atom("_NET_WM_NAME");
    utf8Atom_ = Atom("UTF8_STRING");
}

MapWatcher::~MapWatcher() {
    xcb_disconnect(connection_);
}

std::uint32_t MapWatcher::Atom(const char* name) {
    // The 0 has the server create a name it does not know yet, so the atom is valid even before
    // any program has used it.
    Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

std::uint32_t MapWatcher::WindowPid(std::uint32_t window) {
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A missing property or one of another type yields a value of length 0, and a destroyed window
    // no reply; 0 then matches no child's pid.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
        return 0;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

bool MapWatcher::IsMapOf(pid_t pid, const void* generic) {
    const auto* event = static_cast<const xcb_generic_event_t*>(generic);
    // The top bit marks events sent by another client: 147 (0x93) and 19 both read as type 19, a
    // MapNotify.
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) {
        return false;
    }
    const auto* map = static_cast<const xcb_map_notify_event_t*>(generic);
    // The event comes through the root's subscription or the window's own. WindowPid stands last
    // because it waits for a server round trip.
    return (map->event == root_ || map->event == map->window) && map->override_redirect == 0 &&
           WindowPid(map->window) == static_cast<std::uint32_t>(pid);
}

void MapWatcher::WatchCreated(const void* generic) {
    const auto* event = static_cast<const xcb_generic_event_t*>(generic);
    if ((event->response_type & 0x7F) != XCB_CREATE_NOTIFY) {
        return;
    }
    const auto* created = static_cast<const xcb_create_notify_event_t*>(generic);
    if (created->parent == root_ && created->override_redirect == 0) {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Watch first, ask second: in the other order, a map between the two requests would go
        // unnoticed. If the window is gone, the error arrives as an event of type 0, which both
        // filters ignore.
        xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
        unconfirmed_.push_back(
            {created->window, xcb_get_window_attributes(connection_, created->window).sequence});
        // Without the flush, the requests could sit in xcb's buffer while poll waits for their
        // answers.
        xcb_flush(connection_);
    }
}

// The server answers in order: a window that the answer finds unmapped reports its map later.
std::optional<MapWatcher::Map> MapWatcher::MappedBeforeWatched(pid_t pid) {
    for (auto watched = unconfirmed_.begin(); watched != unconfirmed_.end();) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // 0 means no answer has arrived yet, so the entry stays for a later pass.
        if (xcb_poll_for_reply(connection_, watched->request, &reply, &error) == 0) {
            ++watched;
            continue;
        }
        const Owned<xcb_get_window_attributes_reply_t> attributes(
            static_cast<xcb_get_window_attributes_reply_t*>(reply));
        std::free(error);  // the window is gone already
        // Copied first, since erase invalidates the entry.
        const std::uint32_t window = watched->window;
        watched = unconfirmed_.erase(watched);
        if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED &&
            WindowPid(window) == static_cast<std::uint32_t>(pid)) {
            return Map{window, Clock::now()};
        }
    }
    return std::nullopt;
}

MapWatcher::Map MapWatcher::AwaitMapOf(pid_t pid, Clock::time_point deadline) {
    const PidFd process(pid);
    for (;;) {
        while (Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            // Taken before the calls below, so that IsMapOf's round trip does not add to the
            // measured time.
            const Clock::time_point at = Clock::now();
            WatchCreated(event.get());
            if (IsMapOf(pid, event.get())) {
                return {reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window, at};
            }
        }
        if (const std::optional<Map> map = MappedBeforeWatched(pid)) {
            return *map;
        }
        if (xcb_connection_has_error(connection_) != 0) {
            throw std::runtime_error("the connection to the X display broke");
        }
        // Rounded up: with 0.4 ms left this gives 1, where rounding down would give 0 and end the
        // wait early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            throw std::runtime_error("no window was mapped in time");
        }
        pollfd ready[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0},
                           {process.Fd(), POLLIN, 0}};
        // An interrupted poll only starts another pass, which works out the time left afresh.
        if (poll(ready, 2, static_cast<int>(left)) < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        // When both descriptors are ready, the process's end wins over unread events.
        if ((ready[1].revents & POLLIN) != 0) {
            throw std::runtime_error("the program ended before it showed a window");
        }
    }
}

std::string MapWatcher::Title(std::uint32_t window) {
    // The length counts 4-byte units, so a title is cut after 4096 bytes.
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, nameAtom_, utf8Atom_, 0, 1024),
        nullptr));
    if (!reply) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace bench
