/*
 * Carries a signal out of its handler through a pipe: noteSignal writes a byte, and a socket
 * notifier on the read end has the event loop call Drain, which empties the pipe and emits
 * requested(). The pipe is open before the constructor installs a handler and until the destructor
 * has put the old ones back.
 */
#include "TerminationRequests.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace vcl {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t signalWriteEnd = -1;

// Only async-signal-safe work: one byte into the pipe. A full pipe already holds a request.
void noteSignal(int) {
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

bool makePipe(int& readEnd, int& writeEnd) {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        // Non-blocking at both ends: the handler must not hang on a full pipe, and Drain's loop
        // ends when read() fails on an empty one.
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

}  // namespace

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent) {
    if (!makePipe(readEnd_, writeEnd_)) {
        return;
    }
    signalWriteEnd = writeEnd_;
    auto* notifier = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationRequests::Drain);

    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        struct sigaction previous = {};
        // With a null action this call just asks, so an ignored signal never gets the handler,
        // even briefly.
        if (sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;
        }
        if (sigaction(number, &action, nullptr) == 0) {
            replaced_.emplace_back(number, previous);
        }
    }
}

TerminationRequests::~TerminationRequests() {
    for (const auto& [number, previous] : replaced_) {
        sigaction(number, &previous, nullptr);
    }
    signalWriteEnd = -1;
    if (readEnd_ >= 0) {
        close(writeEnd_);
        close(readEnd_);
    }
}

// Signals that came together make one request.
void TerminationRequests::Drain() {
    char bytes[64];
    while (read(readEnd_, bytes, sizeof(bytes)) > 0) {
    }
    emit requested();
}

}  // namespace vcl
