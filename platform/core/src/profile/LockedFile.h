#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "system/Descriptor.h"

namespace vcl::detail {

// The regular file at a path, open and locked with flock(2) against the other processes that
// read or write it: shared for reading, exclusive for writing. Once the lock is held, the path
// still names the file that is locked; when another writer renamed a new file over it meanwhile,
// the open starts again on the new one. The lock goes with the object.
//
// A lock held elsewhere is waited for only as long as the caller's wait allows, however the
// holder works on the file meanwhile; the time waited is taken off the wait, so that calls that
// share one wait no longer, together, than it did at first. Where the file system has no locks,
// the file is opened without one.
class LockedFile {
public:
    using Wait = std::chrono::steady_clock::duration;

    enum class Status { Open, Missing, Refused, Busy };

    // Opens path for reading. Missing when nothing is there; Refused for anything but a regular
    // file the caller may read; Busy when another process still holds its exclusive lock once
    // wait is used up. Opens no FIFO or device, and never blocks on one.
    static LockedFile ForReading(const std::string& path, Wait& wait);

    // Opens path for reading and writing, and creates it, empty and with 0666 less the umask,
    // when nothing is there. Refused for anything but a regular file the caller may read and
    // write (its immutable flag counts), or when it cannot be created; Busy when another process
    // still holds its lock once wait is used up. Never Missing.
    static LockedFile ForWriting(const std::string& path, Wait& wait);

    Status status() const { return status_; }
    int fd() const { return fd_.get(); }
    // The file's status once it was locked (as it was opened where there are no locks).
    const struct stat& info() const { return info_; }
    // Whether this open created the file.
    bool created() const { return created_; }
    // Whether the lock is held: false where the file system has none.
    bool locked() const { return locked_; }

private:
    enum class Outcome { Locked, Replaced, Unsupported, TimedOut };
    class Patience;

    explicit LockedFile(Status status) : status_(status) {}
    LockedFile(Descriptor fd, bool created);
    static LockedFile Open(const std::string& path, bool forWriting, Wait& wait);
    static LockedFile OpenForReading(const std::string& path);
    static LockedFile OpenForWriting(const std::string& path);
    Outcome Lock(const std::string& path, int operation, Patience& patience);

    Status status_;
    Descriptor fd_;
    struct stat info_ {};
    bool created_ = false;
    bool locked_ = false;
};

}  // namespace vcl::detail
