#pragma once

#include <filesystem>
#include <string>

namespace bench {

// A new, empty folder (mode 0700) under TMPDIR, or /tmp when that is unset; removed with all it
// holds when this object goes. Throws std::runtime_error when it cannot be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bench
