#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LockedFile.h"

// Whole-file reads and updates for the profile functions, safe against other processes that read
// and write the same file through them at the same time. Each call holds a lock on the file (see
// LockedFile.h) for as long as it works on it: a shared one to read, an exclusive one across an
// update's read and write, so that one process's update never undoes another's. A lock that
// another process holds is waited for as long as the caller's wait allows, and no longer.
namespace vcl::detail {

struct FileBytes {
    enum class Status { Read, Missing, Unreadable, Busy };
    Status status = Status::Missing;
    std::string bytes;  // the file's bytes when Read
};

// The bytes of the regular file at path (symbolic links followed), never half of an update in
// progress: a write under way is waited for as wait allows. Missing when nothing is there;
// Unreadable for a directory, a FIFO, a device, a file without read permission or a read error;
// Busy when another process still holds the file's exclusive lock once wait is used up. Opens no
// FIFO or device; keeps no descriptor open.
FileBytes ReadFileBytes(const std::string& path, LockedFile::Wait& wait);

// The new contents for a file's current bytes (empty for a file that is not there), or nullopt
// to leave the file as it is.
using FileChange = std::function<std::optional<std::string>(std::string_view bytes)>;

// Reads the file at path and writes change's result in its place, creating the file when it is
// missing, all under the file's exclusive lock; a write under way elsewhere is waited for as wait
// allows.
// The file is replaced atomically where that keeps it the same file to its users: the folder
// takes new files, the file has no other name (hard link), and the new file can be given its
// owner, group and permission bits. The new bytes then go to a temporary file beside it, which
// is flushed to disk and renamed over it, so that a crash, a kill or a full disk leaves either
// the old file or the new one, whole (a file being created may be left empty, which reads as no
// file); the next update removes what a killed writer left beside it. Anywhere else it is
// rewritten in place: the new bytes over the old, then cut to length and flushed; a longer
// file's space is reserved first, so that a full disk refuses it unchanged, but a crash in the
// middle leaves it torn. Either way an existing file keeps its owner, group, permission bits and
// links; a new one is the caller's, with 0666 less the umask. When path is a symbolic link, the
// file it points to is written and the link stays.
// Returns false, leaving everything as it was, when change gives nullopt, when the file is there
// but not a regular file the caller may read and write (its own permissions and immutable flag
// count, not just the folder's), when it is missing and cannot be created, when another process
// still holds its lock once wait is used up, or when a write, flush or rename fails.
bool UpdateFileContents(const std::string& path, const FileChange& change, LockedFile::Wait& wait);

}  // namespace vcl::detail
