#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// A process's environment as one run of bytes: NUL-terminated strings one after another, ended
// by an empty string or by the end of the bytes. Its strings are views into bytes that Owner()
// keeps alive, so that what refers to them can outlive the block without copying them.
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

    // The block's strings in order, as views of its bytes: each string is the bytes up to its NUL
    // (or to the end of the bytes), and the first empty string ends the block (so bytes whose
    // first byte is NUL hold none).
    std::vector<std::string_view> Strings() const;

    // Keeps the strings' bytes alive for whoever holds a copy, also after the block is gone.
    // Null when the bytes live as long as the process.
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
