#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Calls visit(std::string_view) for each string of raw block bytes, in block order: each string
// is the bytes up to its NUL (or to the end of bytes), and the first empty string ends the block
// (so bytes whose first byte is NUL hold none).
template <class F>
void ForEachEnvironmentString(std::string_view bytes, F&& visit) {
    while (!bytes.empty() && bytes.front() != '\0') {
        const std::string_view s = bytes.substr(0, bytes.find('\0'));
        visit(s);
        bytes.remove_prefix(std::min(bytes.size(), s.size() + 1));
    }
}

// An environment block as GetEnvironmentStringsA gives it: NUL-terminated strings, ended by an
// empty string. Its strings are views into bytes that Owner() keeps alive, so that what refers
// to them can outlive the block without copying them.
class EnvironmentBlock {
public:
    // Takes raw block bytes as they are, also without a final terminator.
    explicit EnvironmentBlock(std::string bytes);

    // This process's environment as exec handed it over, in its order. Variables unset or set
    // since then do not count: the toolkit's platform plugins remove some they consume (such as
    // DESKTOP_STARTUP_ID) while the application object is built. On Linux these are the very
    // bytes exec left in the process, not a copy: they live as long as the process, and Owner()
    // is null. Where the system cannot tell the original block, a copy of environ as it is now.
    // An empty string among the process's strings holds no variable and is left out, so the
    // strings after it are all there.
    static EnvironmentBlock FromProcess();

    // A block holding strings in order. An empty string ends the block and a NUL inside a string
    // splits it, exactly as in raw bytes.
    static EnvironmentBlock FromStrings(const std::vector<std::string>& strings);

    // The bytes that hold the block's strings, each with its NUL; ForEachEnvironmentString reads
    // the strings from them.
    std::string_view Bytes() const noexcept { return bytes_; }

    // The block's strings in order (see ForEachEnvironmentString), as views into Bytes().
    std::vector<std::string_view> Strings() const;

    // Keeps Bytes() alive for whoever holds a copy, also after the block is gone. Null when the
    // bytes live as long as the process.
    const std::shared_ptr<const void>& Owner() const noexcept { return owner_; }

private:
    EnvironmentBlock(std::string_view bytes, std::shared_ptr<const void> owner);

    std::string_view bytes_;
    std::shared_ptr<const void> owner_;
};

// Where the main window gets its block from, so tests can hand one in.
using EnvironmentSource = std::function<EnvironmentBlock()>;

// A source that returns EnvironmentBlock::FromProcess() each time it is called.
EnvironmentSource ProcessEnvironment();

}  // namespace vcl
