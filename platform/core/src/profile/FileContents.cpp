#include "FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "TempFiles.h"

namespace vcl::detail {
namespace {

bool ReadAll(int fd, std::string& bytes, std::size_t sizeHint) {
    bytes.resize(std::max<std::size_t>(sizeHint + 1, 4096));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            bytes.resize(used);
            return true;
        }
        used += static_cast<std::size_t>(n);
    }
}

// Writes bytes from the start of the file, wherever the descriptor's offset stands.
bool WriteAll(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

bool ReadWhole(const LockedFile& file, std::string& bytes) {
    return ReadAll(file.fd(), bytes, static_cast<std::size_t>(file.info().st_size));
}

// path with its symbolic links followed to the last one, or nullopt for a loop. The result is
// path itself when it is no link, or when nothing is there (a new file goes there).
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows in one path
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = path.parent_path() / target;  // an absolute target replaces the whole
    }
    return std::nullopt;
}

// Whether a new file in the old one's place could be the same file to its users: no other name
// keeps the old bytes, and the caller may give a file the old one's owner.
bool MayReplace(const struct stat& old) {
    return old.st_nlink == 1 && (::geteuid() == old.st_uid || ::geteuid() == 0);
}

bool SameOwnerAndMode(const struct stat& a, const struct stat& b) {
    return a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
           (a.st_mode & 07777) == (b.st_mode & 07777);
}

// Gives the file fd the old file's owner, group and permission bits; false unless it has them
// all now (a group the caller is no member of, a set-group-ID bit the kernel dropped).
bool TakeOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return false;
    }
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // After fchown, which clears the set-user-ID and set-group-ID bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0 &&
           SameOwnerAndMode(now, old);
}

// A temporary file that already carries the old file's owner, group and mode; nullopt where the
// file must be rewritten in place.
std::optional<TempFile> ReplacementFor(const std::filesystem::path& target,
                                       const struct stat& old) {
    if (!MayReplace(old)) {
        return std::nullopt;
    }
    std::optional<TempFile> temp = CreateTempFile(target);
    if (temp && !TakeOwnerAndMode(temp->fd.get(), old)) {
        ::unlink(temp->path.c_str());
        return std::nullopt;
    }
    return temp;
}

// Makes the rename itself durable; not every file system can, so a failure is not an error.
void SyncFolder(const std::filesystem::path& folder) {
    const Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

bool ReplaceWith(TempFile temp, const std::filesystem::path& target, std::string_view bytes) {
    const bool written = WriteAll(temp.fd.get(), bytes) && ::fsync(temp.fd.get()) == 0;
    if (!temp.fd.Close() || !written || ::rename(temp.path.c_str(), target.c_str()) != 0) {
        ::unlink(temp.path.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

// Room for a longer file, so that a full disk refuses it before a byte changes. A file system
// that cannot reserve leaves it to the write.
bool Reserve(int fd, off_t from, off_t length) {
    return ::fallocate(fd, 0, from, length) == 0 || errno == EOPNOTSUPP;
}

// The new bytes over the old ones, then the file cut to their length; a failure puts the old
// bytes back as far as the disk lets it.
bool RewriteInPlace(int fd, std::string_view old, std::string_view bytes) {
    const auto oldSize = static_cast<off_t>(old.size());
    const auto newSize = static_cast<off_t>(bytes.size());
    if (newSize > oldSize && !Reserve(fd, oldSize, newSize - oldSize)) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
        return false;
    }
    if (WriteAll(fd, bytes) && ::ftruncate(fd, newSize) == 0 && ::fsync(fd) == 0) {
        return true;
    }
    if (WriteAll(fd, old)) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
        ::fsync(fd);
    }
    return false;
}

bool Store(const LockedFile& file, const std::filesystem::path& target, std::string_view old,
           std::string_view bytes) {
    if (file.locked()) {
        RemoveLeftTemporaries(target);
    }
    std::optional<TempFile> temp = ReplacementFor(target, file.info());
    if (!temp) {
        return RewriteInPlace(file.fd(), old, bytes);
    }
    return ReplaceWith(std::move(*temp), target, bytes);
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, LockedFile::Wait& wait) {
    const LockedFile file = LockedFile::ForReading(path, wait);
    switch (file.status()) {
        case LockedFile::Status::Open:
            break;
        case LockedFile::Status::Missing:
            return {FileBytes::Status::Missing, {}};
        case LockedFile::Status::Busy:
            return {FileBytes::Status::Busy, {}};
        case LockedFile::Status::Refused:
            return {FileBytes::Status::Unreadable, {}};
    }
    FileBytes contents{FileBytes::Status::Unreadable, {}};
    if (ReadWhole(file, contents.bytes)) {
        contents.status = FileBytes::Status::Read;
    }
    return contents;
}

bool UpdateFileContents(const std::string& path, const FileChange& change, LockedFile::Wait& wait) {
    const std::optional<std::filesystem::path> target = FollowLinks(path);
    if (!target) {
        return false;
    }
    const LockedFile file = LockedFile::ForWriting(target->string(), wait);
    if (file.status() != LockedFile::Status::Open) {
        return false;
    }
    std::string old;
    std::optional<std::string> bytes;
    const bool done =
        ReadWhole(file, old) && (bytes = change(old)) && Store(file, *target, old, *bytes);
    if (!done && file.created()) {
        ::unlink(target->c_str());  // still the file this call created: the lock is held
    }
    return done;
}

}  // namespace vcl::detail
