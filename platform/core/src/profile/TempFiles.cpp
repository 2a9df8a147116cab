/*
 * Makes and clears the numbered temporary files beside a target. Creation and cleanup both build
 * their names from Prefix(), so the cleanup matches what creation makes; changing the name in one
 * place alone would leave files behind. Neither function throws for a failed system call: creation
 * returns nullopt, and cleanup passes over the failure.
 */
#include "TempFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <random>
#include <string>
#include <string_view>

namespace vcl::detail {
namespace {

constexpr std::string_view kSuffix = ".tmp";

std::string Prefix(const std::filesystem::path& target) {
    std::string prefix(1, '.');
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

// Whether name is ".NAME.N.tmp" for the prefix ".NAME.".
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    // What is left must be longer than the suffix, so that at least one digit stands before it.
    // For target "a", ".a.tmp" passes both tests above, but only "tmp" is left after ".a.", and
    // the name is refused.
    if (name.size() <= kSuffix.size()) {
        return false;
    }
    name.remove_suffix(kSuffix.size());
    return std::ranges::all_of(name, [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<TempFile> CreateTempFile(const std::filesystem::path& target) {
    // One generator per thread, seeded at its first use, needs no lock.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string prefix = Prefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempFile temp{target.parent_path() /
                          (prefix + std::to_string(random() % 1000000000u) + std::string(kSuffix)),
                      Descriptor()};
        // O_EXCL makes open fail with EEXIST instead of opening a file that is there already; the
        // loop then draws another number.
        temp.fd = Descriptor(
            ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (temp.fd.get() >= 0) {
            return temp;
        }
        // Another name would not cure other errors, such as a missing folder. errno is still that
        // of open: the Descriptor swapped out holds -1, so its destructor calls no close.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void RemoveLeftTemporaries(const std::filesystem::path& target) {
    // A bare file name has an empty parent path, which cannot be listed; "." names the same
    // folder.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = Prefix(target);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // unlink, not remove: a folder of that name is none of ours.
        if (IsTemporaryName(entry->path().filename().string(), prefix)) {
            ::unlink(entry->path().c_str());
        }
    }
}

}  // namespace vcl::detail
