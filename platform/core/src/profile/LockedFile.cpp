/*
 * Opens a regular file and takes a flock lock on it, polling until the lock is had or the caller's
 * wait runs out. Open drives the work: it opens the path, then Lock tries the lock and checks that
 * the path still names the same file; a replaced file sends it round again. One Patience spans all
 * the rounds, so reopening never renews the wait. Where locks are not supported, the file is
 * returned open with locked_ false.
 */
#include "LockedFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

namespace vcl::detail {
namespace {

using Clock = std::chrono::steady_clock;

// The pauses double from 0.2 ms through 0.4, 0.8, 1.6, 3.2 and 6.4, then stay at 10 ms.
constexpr Clock::duration kFirstPause = std::chrono::microseconds(200);
constexpr Clock::duration kLongestPause = std::chrono::milliseconds(10);

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<struct stat> StatOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return st;
}

// Opening a device may act on it (a tape rewinds, a watchdog starts), so only a regular file, or
// nothing, is opened; O_NONBLOCK covers a FIFO that takes the file's place in between.
bool MayOpen(const std::string& path) {
    const std::optional<struct stat> st = StatOf(path);
    // A failed stat lets the open go ahead, so that its errno tells a missing file from a refused
    // one.
    return !st || S_ISREG(st->st_mode);
}

enum class Attempt { Held, Busy, Unsupported };

// A signal only repeats the try. An error other than a lock held elsewhere counts as no lock
// support, and the caller goes on unlocked.
Attempt TryLock(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            return Attempt::Held;
        }
        if (errno != EINTR) {
            return errno == EWOULDBLOCK ? Attempt::Busy : Attempt::Unsupported;
        }
    }
}

}  // namespace

// Polls for a lock, pausing a little longer each time, until the caller's wait is used up; what
// it waited comes off that wait when it goes.
class LockedFile::Patience {
public:
    explicit Patience(Wait& wait) : wait_(wait), start_(Clock::now()), deadline_(start_ + wait) {}
    ~Patience() {
        if (paused_) {
            // Capped at what is left, since a sleep may overrun the deadline and the wait must not
            // go below zero.
            wait_ -= std::min(wait_, Clock::now() - start_);
        }
    }
    Patience(const Patience&) = delete;
    Patience& operator=(const Patience&) = delete;

    // Waits before the next try; false once the wait is used up.
    bool Pause() {
        const Clock::time_point now = Clock::now();
        if (now >= deadline_) {
            return false;
        }
        paused_ = true;
        // The last sleep is cut to end at the deadline and still returns true, so the lock gets
        // one final try.
        std::this_thread::sleep_for(std::min(pause_, deadline_ - now));
        pause_ = std::min(pause_ * 2, kLongestPause);
        return true;
    }

private:
    Wait& wait_;
    Clock::time_point start_;
    Clock::time_point deadline_;
    Clock::duration pause_ = kFirstPause;
    bool paused_ = false;
};

// Checks the descriptor, not the path, so it judges what was really opened even if the path
// changed after MayOpen.
LockedFile::LockedFile(Descriptor fd, bool created)
    : status_(Status::Refused), fd_(std::move(fd)), created_(created) {
    if (::fstat(fd_.get(), &info_) == 0 && S_ISREG(info_.st_mode)) {
        status_ = Status::Open;
    }
}

LockedFile LockedFile::ForReading(const std::string& path, Wait& wait) {
    return Open(path, false, wait);
}

LockedFile LockedFile::ForWriting(const std::string& path, Wait& wait) {
    return Open(path, true, wait);
}

LockedFile LockedFile::Open(const std::string& path, bool forWriting, Wait& wait) {
    Patience patience(wait);
    for (;;) {
        LockedFile file = forWriting ? OpenForWriting(path) : OpenForReading(path);
        if (file.status_ != Status::Open) {
            return file;
        }
        switch (file.Lock(path, forWriting ? LOCK_EX : LOCK_SH, patience)) {
            case Outcome::Locked:
            case Outcome::Unsupported:
                return file;
            case Outcome::TimedOut:
                return LockedFile(Status::Busy);
            case Outcome::Replaced:
                break;  // open what the path names now
        }
    }
}

LockedFile LockedFile::OpenForReading(const std::string& path) {
    if (!MayOpen(path)) {
        return LockedFile(Status::Refused);
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        return LockedFile(errno == ENOENT ? Status::Missing : Status::Refused);
    }
    return LockedFile(std::move(fd), false);
}

LockedFile LockedFile::OpenForWriting(const std::string& path) {
    if (!MayOpen(path)) {
        return LockedFile(Status::Refused);
    }
    constexpr int kTries = 100;  // the file may come and go between the two opens
    // A symbolic link to nothing uses up the tries: the first open finds no target, and O_EXCL
    // then fails on the link itself.
    for (int tries = 0; tries < kTries; ++tries) {
        Descriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (fd.get() >= 0) {
            return LockedFile(std::move(fd), false);
        }
        if (errno != ENOENT) {
            return LockedFile(Status::Refused);
        }
        // O_EXCL fails with EEXIST when another process was quicker, so created_ is set only when
        // this call made the file.
        Descriptor created(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (created.get() >= 0) {
            return LockedFile(std::move(created), true);
        }
        if (errno != EEXIST) {
            return LockedFile(Status::Refused);
        }
    }
    return LockedFile(Status::Refused);
}

LockedFile::Outcome LockedFile::Lock(const std::string& path, int operation, Patience& patience) {
    for (;;) {
        switch (TryLock(fd_.get(), operation)) {
            case Attempt::Held: {
                locked_ = true;
                // A writer may have renamed a new file over the path before the lock came, and a
                // lock on the old one would guard nothing. info_ is read again because the last
                // holder may have changed the file's size in place.
                const std::optional<struct stat> now = StatOf(path);
                if (!now || !SameFile(*now, info_) || ::fstat(fd_.get(), &info_) != 0) {
                    return Outcome::Replaced;
                }
                return Outcome::Locked;
            }
            case Attempt::Unsupported:
                return Outcome::Unsupported;
            case Attempt::Busy:
                break;
        }
        if (!patience.Pause()) {
            return Outcome::TimedOut;
        }
        // A file already replaced is given up here, without waiting for its holder to let go.
        const std::optional<struct stat> now = StatOf(path);
        if (!now || !SameFile(*now, info_)) {
            return Outcome::Replaced;
        }
    }
}

}  // namespace vcl::detail
