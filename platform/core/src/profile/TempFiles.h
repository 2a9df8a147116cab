#pragma once

#include <filesystem>
#include <optional>

#include "system/Descriptor.h"

// Temporary files beside a file, for replacing it whole. Each is named ".NAME.N.tmp" after the
// file NAME it stands in for, N a random number. A writer makes one only while it holds the
// file's exclusive lock (LockedFile.h), and renames or removes it before it lets the lock go; so
// the next writer to hold the lock takes any it finds for the leftover of a writer that was
// killed.
namespace vcl::detail {

struct TempFile {
    std::filesystem::path path;
    Descriptor fd;  // open for writing
};

// A new, empty file beside target that its owner alone may read and write; nullopt when the
// folder takes no new file.
std::optional<TempFile> CreateTempFile(const std::filesystem::path& target);

// Removes the temporary files of target that killed writers left. Only a caller that holds
// target's exclusive lock may call it; what cannot be removed stays.
void RemoveLeftTemporaries(const std::filesystem::path& target);

}  // namespace vcl::detail
