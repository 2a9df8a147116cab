#include "FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>

namespace vcl::detail {
namespace {

// Closes a descriptor when it goes out of scope, unless Close() did already.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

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

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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

// Whether a file at target may be replaced; fills existing when there is one.
bool MayReplace(const std::filesystem::path& target, std::optional<struct stat>& existing) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        return errno == ENOENT;
    }
    // Renaming over the file needs only the folder's permission; the user's say over the file
    // itself is its own write permission (and the immutable flag, which stops even root).
    if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    existing = st;
    return true;
}

struct TempFile {
    std::filesystem::path path;
    int fd = -1;
};

// A new file beside target, named after it and hidden. New files get 0666 less the umask, which
// the kernel applies; the temporary of an existing file starts private and takes its mode later.
std::optional<TempFile> CreateTempFile(const std::filesystem::path& target, bool replacing) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path folder = target.parent_path();
    const std::string stem = "." + target.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempFile temp{folder / (stem + std::to_string(random() % 1000000000u) + ".tmp")};
        temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         replacing ? 0600 : 0666);
        if (temp.fd >= 0) {
            return temp;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool TakeOwnerAndMode(int fd, const struct stat& original) {
    if (original.st_uid != ::geteuid() || original.st_gid != ::getegid()) {
        // Only root may give a file away; others keep their own ownership.
        [[maybe_unused]] const int ignored = ::fchown(fd, original.st_uid, original.st_gid);
    }
    return ::fchmod(fd, original.st_mode & 07777) == 0;
}

// Makes the rename itself durable; not every file system can, so a failure is not an error.
void SyncFolder(const std::filesystem::path& folder) {
    const Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

bool FillTempFile(const TempFile& temp, std::string_view bytes,
                  const std::optional<struct stat>& existing) {
    Descriptor fd(temp.fd);
    const bool written = WriteAll(fd.get(), bytes) &&
                         (!existing || TakeOwnerAndMode(fd.get(), *existing)) &&
                         ::fsync(fd.get()) == 0;
    return fd.Close() && written;
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        return {errno == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::Unreadable, {}};
    }
    struct stat st {};
    FileBytes file{FileBytes::Status::Unreadable, {}};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        ReadAll(fd.get(), file.bytes, static_cast<std::size_t>(st.st_size))) {
        file.status = FileBytes::Status::Read;
    }
    return file;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::optional<std::filesystem::path> target = FollowLinks(path);
    std::optional<struct stat> existing;
    if (!target || !MayReplace(*target, existing)) {
        return false;
    }
    const std::optional<TempFile> temp = CreateTempFile(*target, existing.has_value());
    if (!temp) {
        return false;
    }
    if (!FillTempFile(*temp, bytes, existing) ||
        ::rename(temp->path.c_str(), target->c_str()) != 0) {
        ::unlink(temp->path.c_str());
        return false;
    }
    SyncFolder(target->parent_path());
    return true;
}

}  // namespace vcl::detail
