#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Calls visit(std::string_view) for each string of a raw block, in block order: each string is
// the bytes up to its NUL, and the first empty string ends the block (so a block whose first
// byte is NUL has none). block must end with an empty string.
template <class F>
void ForEachEnvironmentString(const char* block, F&& visit) {
    for (const char* p = block; *p != '\0';) {
        const std::string_view s(p);
        visit(s);
        p += s.size() + 1;
    }
}

// An environment block as GetEnvironmentStringsA gives it: NUL-terminated strings, ended by an
// empty string.
class EnvironmentBlock {
public:
    // Takes raw block bytes as they are; two NULs are appended so a reader always finds the end,
    // even when bytes lack their own terminator.
    explicit EnvironmentBlock(std::string bytes);

    // This process's environment as exec handed it over, in its order. Variables unset or set
    // since then do not count: the toolkit's platform plugins remove some they consume (such as
    // DESKTOP_STARTUP_ID) while the application object is built. Where the system cannot tell
    // the original block, a copy of environ as it is now. An empty string among the process's
    // strings holds no variable and is left out, so the strings after it are all there.
    static EnvironmentBlock FromProcess();

    // A block holding strings in order. An empty string ends the block and a NUL inside a string
    // splits it, exactly as in raw bytes.
    static EnvironmentBlock FromStrings(const std::vector<std::string>& strings);

    // The first byte of the block; valid while this object lives.
    const char* Data() const noexcept { return bytes_.data(); }

    // The block's strings in order (see ForEachEnvironmentString); views into this object.
    std::vector<std::string_view> Strings() const;

private:
    std::string bytes_;
};

// Where the main window gets its block from, so tests can hand one in.
using EnvironmentSource = std::function<EnvironmentBlock()>;

// A source that returns EnvironmentBlock::FromProcess() each time it is called.
EnvironmentSource ProcessEnvironment();

}  // namespace vcl
