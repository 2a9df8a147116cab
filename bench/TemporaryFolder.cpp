/*
 * Makes a uniquely named folder with mkdtemp and keeps its path, so that the destructor can remove
 * the whole tree.
 */
#include "TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace bench {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const char* dir = std::getenv("TMPDIR");
    std::string name =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + name + ": " + std::strerror(errno));
    }
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload reports a failure without throwing, so cleanup cannot throw from the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
