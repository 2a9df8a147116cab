/*
 * Finds the path of the running program and changes file extensions. A path handed in through
 * SetModuleFileName takes precedence over the link in /proc, which is otherwise read anew at each
 * call.
 */
#include "vcl/ModulePath.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "vcl/Exception.h"

namespace vcl {

namespace {

// Empty means that no path was handed in, so setting an empty one brings /proc/self/exe back into
// use.
std::string& HandedInPath() {
    static std::string path;
    return path;
}

}  // namespace

void SetModuleFileName(std::string path) {
    HandedInPath() = std::move(path);
}

std::string ModuleFileName() {
    if (!HandedInPath().empty()) {
        return HandedInPath();
    }
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) {
            throw Exception(std::string("Cannot read the program's path from /proc/self/exe: ") +
                            std::strerror(errno));
        }
        // readlink truncates silently; a result that fills the buffer may have been cut.
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        // A path of exactly 256 bytes fills the first buffer and is read again with 512.
        path.resize(path.size() * 2);
    }
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const std::size_t separator = path.rfind('/');
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::size_t dot = path.rfind('.');
    // A dot counts only within the last component: "/a.d/prog" has its dot at 2 and its name at 5,
    // so ".ini" is appended whole. In "/x/.rc" the dot starts the name, and the result is
    // "/x/.ini".
    const std::size_t stem = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
    std::string result(path.substr(0, stem));
    result.append(ext);
    return result;
}

}  // namespace vcl
