#include "VirtualDisplay.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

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
        if (polled <= 0 || read(fd, &c, 1) != 1) {
            return {};
        }
        if (c == '\n') {
            return number;
        }
        number.push_back(c);
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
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
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        kill(pid_, SIGKILL);
        Reap(pid_);
        throw std::runtime_error("Xvfb did not get ready");
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    Terminate(pid_);
}

}  // namespace bench
