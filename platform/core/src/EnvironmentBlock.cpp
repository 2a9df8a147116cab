#include "vcl/EnvironmentBlock.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace vcl {

EnvironmentBlock::EnvironmentBlock(std::string bytes) : bytes_(std::move(bytes)) {
    bytes_.append(2, '\0');
}

namespace {

// The environment is an array of strings, not a block: exec accepts an empty string among
// them, which holds no variable. Left in, it would end the block before the strings after it.
void AppendString(std::string& bytes, std::string_view s) {
    if (!s.empty()) {
        bytes.append(s);
        bytes.push_back('\0');
    }
}

// The kernel keeps the strings exec received, unchanged by later setenv or unsetenv.
std::optional<std::string> OriginalBlock() {
#ifdef __linux__
    std::ifstream file("/proc/self/environ", std::ios::binary);
    const std::string strings((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(strings.size());
    for (std::size_t start = 0; start < strings.size();) {
        const std::size_t end = std::min(strings.find('\0', start), strings.size());
        AppendString(bytes, std::string_view(strings).substr(start, end - start));
        start = end + 1;
    }
    return bytes;
#else
    return std::nullopt;
#endif
}

}  // namespace

EnvironmentBlock EnvironmentBlock::FromProcess() {
    if (std::optional<std::string> original = OriginalBlock()) {
        return EnvironmentBlock(std::move(*original));
    }
    std::string bytes;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        AppendString(bytes, *entry);
    }
    return EnvironmentBlock(std::move(bytes));
}

EnvironmentBlock EnvironmentBlock::FromStrings(const std::vector<std::string>& strings) {
    std::string bytes;
    for (const std::string& s : strings) {
        bytes.append(s);
        bytes.push_back('\0');
    }
    return EnvironmentBlock(std::move(bytes));
}

std::vector<std::string_view> EnvironmentBlock::Strings() const {
    std::vector<std::string_view> strings;
    ForEachEnvironmentString(Data(), [&](std::string_view s) { strings.push_back(s); });
    return strings;
}

EnvironmentSource ProcessEnvironment() {
    return [] { return EnvironmentBlock::FromProcess(); };
}

}  // namespace vcl
