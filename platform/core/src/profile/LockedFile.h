#pragma once

#include <sys/stat.h>

#include <string>

#include "system/Descriptor.h"

namespace vcl::detail {

// The regular file at a path, open and locked with flock(2) against the other processes that
// read or write it: shared for reading, exclusive for writing. Once the lock is held, the path
// still names the file that is locked; when another writer renamed a new file over it meanwhile,
// the open starts again on the new one. The lock goes with the object.
//
// A lock held elsewhere is waited for as long as its holder keeps changing the file. Once the
// file has stayed as it is for a second (reading) or ten seconds (writing), the holder counts as
// hung: a reader goes on without the lock, a writer is refused. Where the file system has no
// locks, both go on without one.
class LockedFile {
public:
    enum class Status { Open, Missing, Refused };

    // Opens path for reading. Missing when nothing is there; Refused for anything but a regular
    // file the caller may read. Opens no FIFO or device, and never blocks on one.
    static LockedFile ForReading(const std::string& path);

    // Opens path for reading and writing, and creates it, empty and with 0666 less the umask,
    // when nothing is there. Refused for anything but a regular file the caller may read and
    // write (its immutable flag counts), when it cannot be created, or when a hung process holds
    // its lock. Never Missing.
    static LockedFile ForWriting(const std::string& path);

    Status status() const { return status_; }
    int fd() const { return fd_.get(); }
    // The file's status as it was opened.
    const struct stat& info() const { return info_; }
    // Whether this open created the file.
    bool created() const { return created_; }
    // Whether the lock is held: false where the file system has none, and for a reader that
    // waited a hung holder out.
    bool locked() const { return locked_; }

private:
    enum class Outcome { Locked, Replaced, Unsupported, TimedOut };
    class Patience;

    explicit LockedFile(Status status) : status_(status) {}
    LockedFile(Descriptor fd, bool created);
    static LockedFile Open(const std::string& path, bool forWriting);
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
