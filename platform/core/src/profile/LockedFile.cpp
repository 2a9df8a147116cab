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

// How long a lock's holder may leave the file unchanged before it counts as hung. A writer allows
// for a large file on a slow disk; a reader only needs the lock to keep clear of a file rewritten
// in place, and the program reads many values at start, so it gives up soon.
constexpr Clock::duration kReadPatience = std::chrono::seconds(1);
constexpr Clock::duration kWritePatience = std::chrono::seconds(10);
constexpr Clock::duration kFirstPause = std::chrono::microseconds(200);
constexpr Clock::duration kLongestPause = std::chrono::milliseconds(10);

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameState(const std::optional<struct stat>& a, const std::optional<struct stat>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return SameFile(*a, *b) && a->st_size == b->st_size && a->st_mtim.tv_sec == b->st_mtim.tv_sec &&
           a->st_mtim.tv_nsec == b->st_mtim.tv_nsec;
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
    return !st || S_ISREG(st->st_mode);
}

enum class Attempt { Held, Busy, Unsupported };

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

// Polls for a lock, pausing a little longer each time, for as long as the file keeps changing.
class LockedFile::Patience {
public:
    explicit Patience(Clock::duration limit) : limit_(limit), deadline_(Clock::now() + limit) {}

    // Waits before the next try; false once the file has stayed unchanged for the limit.
    bool Pause() {
        if (Clock::now() >= deadline_) {
            return false;
        }
        std::this_thread::sleep_for(pause_);
        pause_ = std::min(pause_ * 2, kLongestPause);
        return true;
    }

    // A file seen to change has a holder at work: the limit starts again.
    void Observe(const std::optional<struct stat>& state) {
        if (!SameState(state, seen_)) {
            seen_ = state;
            deadline_ = Clock::now() + limit_;
        }
    }

private:
    Clock::duration limit_;
    Clock::time_point deadline_;
    Clock::duration pause_ = kFirstPause;
    std::optional<struct stat> seen_;
};

LockedFile::LockedFile(Descriptor fd, bool created)
    : status_(Status::Refused), fd_(std::move(fd)), created_(created) {
    if (::fstat(fd_.get(), &info_) == 0 && S_ISREG(info_.st_mode)) {
        status_ = Status::Open;
    }
}

LockedFile LockedFile::ForReading(const std::string& path) {
    return Open(path, false);
}

LockedFile LockedFile::ForWriting(const std::string& path) {
    return Open(path, true);
}

LockedFile LockedFile::Open(const std::string& path, bool forWriting) {
    Patience patience(forWriting ? kWritePatience : kReadPatience);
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
                return forWriting ? LockedFile(Status::Refused) : std::move(file);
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
    for (int tries = 0; tries < kTries; ++tries) {
        Descriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (fd.get() >= 0) {
            return LockedFile(std::move(fd), false);
        }
        if (errno != ENOENT) {
            return LockedFile(Status::Refused);
        }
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
                const std::optional<struct stat> now = StatOf(path);
                return now && SameFile(*now, info_) ? Outcome::Locked : Outcome::Replaced;
            }
            case Attempt::Unsupported:
                return Outcome::Unsupported;
            case Attempt::Busy:
                break;
        }
        if (!patience.Pause()) {
            return Outcome::TimedOut;
        }
        const std::optional<struct stat> now = StatOf(path);
        patience.Observe(now);
        if (!now || !SameFile(*now, info_)) {
            return Outcome::Replaced;
        }
    }
}

}  // namespace vcl::detail
