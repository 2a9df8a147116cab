#pragma once

#include <string>
#include <string_view>

// Whole-file reads and atomic whole-file replacement, for the profile functions.
namespace vcl::detail {

struct FileBytes {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // the file's bytes when Read
};

// The bytes of the regular file at path (symbolic links followed). Missing when nothing is there;
// Unreadable for a directory, a FIFO, a device, a file without read permission or a read error.
// Never blocks on a FIFO or a device; keeps no descriptor open.
FileBytes ReadFileBytes(const std::string& path);

// Replaces the file at path with bytes, or creates it: writes a new file in the same folder,
// flushes it to disk and renames it over the old one, so that a crash or a full disk leaves
// either the old file or the new one, whole. An existing file keeps its permission bits (and its
// owner where the caller may set it); a new one gets 0666 less the umask. When path is a symbolic
// link, the file it points to is replaced and the link stays.
// Returns false, leaving everything as it was, when the file is there but not a regular file the
// caller may write (its own permission and immutable flag count, not just the folder's), when the
// folder takes no new file, or when any write, flush or rename fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace vcl::detail
