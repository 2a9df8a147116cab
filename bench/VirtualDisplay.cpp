/*
 * Starts a private Xvfb server and, on request, openbox on it, and ends both when the object goes.
 * The server writes its display number to a pipe, which also signals that it accepts connections.
 * Only then is openbox started, and the constructor waits until it has claimed the screen.
 * Teardown runs in reverse, so the window manager goes before the server it is connected to.
 */
#include "VirtualDisplay.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

constexpr int kReadyTimeoutMs = 10'000;

// Reads the line Xvfb writes to its -displayfd once it accepts connections: the display number.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, kReadyTimeoutMs);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        char c = 0;
        // A timeout, a poll error and end of file all give an empty string, which the constructor
        // takes as failure.
        if (polled <= 0 || read(fd, &c, 1) != 1) {
            return {};
        }
        if (c == '\n') {
            return number;
        }
        number.push_back(c);
    }
}

// Whether a window manager has claimed the screen of display: it then names itself on the root.
bool WindowManagerReady(xcb_connection_t* connection, xcb_window_t root) {
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kCheck - 1, kCheck),
                              nullptr),
        &std::free);
    if (!atom) {
        return false;
    }
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    // A window id is 32 bits, so a set property holds exactly 4 bytes; an absent one has length 0.
    return property && xcb_get_property_value_length(property.get()) == 4;
}

}  // namespace

VirtualDisplay::VirtualDisplay(bool withWindowManager) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    }
    // Only the write end goes to the server.
    fcntl(fds[1], F_SETFD, 0);
    try {
        pid_ = Spawn({"Xvfb",
                      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                       "-nolisten", "tcp"},
                      nullptr,
                      true,
                      true});
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // Without this close the parent would hold the pipe open itself, and an early exit of Xvfb
    // would show only as a timeout, not as end of file.
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        kill(pid_, SIGKILL);
        Reap(pid_);
        throw std::runtime_error("Xvfb did not get ready");
    }
    name_ = ":" + number;
    if (withWindowManager) {
        try {
            StartWindowManager();
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the server
            // must be ended here.
            Terminate(pid_);
            throw;
        }
    }
}

void VirtualDisplay::StartWindowManager() {
    const std::vector<std::string> environment = {"DISPLAY=" + name_, "PATH=/usr/bin:/bin",
                                                  "HOME=/nonexistent"};
    windowManager_ = Spawn({"openbox", {"openbox"}, &environment, true, true});
    xcb_connection_t* connection = xcb_connect(name_.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool ready = false;
    // 10,000 / 10 gives up to 1000 tries with a 10 ms pause after each failed one, so about 10
    // seconds plus the time of the round trips.
    for (int tries = 0; tries < kReadyTimeoutMs / 10 && !ready; ++tries) {
        ready = xcb_connection_has_error(connection) == 0 && WindowManagerReady(connection, root);
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    xcb_disconnect(connection);
    if (!ready) {
        // Only openbox is ended here; the constructor's handler then ends the server.
        Terminate(windowManager_);
        throw std::runtime_error("openbox did not get ready");
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (windowManager_ > 0) {
        Terminate(windowManager_);
    }
    Terminate(pid_);
}

}  // namespace bench
