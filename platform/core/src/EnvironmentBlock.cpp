#include "vcl/EnvironmentBlock.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace vcl {

EnvironmentBlock::EnvironmentBlock(std::string bytes) : bytes_(std::move(bytes)) {
    bytes_.append(2, '\0');
}

namespace {

// The kernel keeps the strings exec received, unchanged by later setenv or unsetenv.
std::optional<std::string> OriginalBlock() {
#ifdef __linux__
    std::ifstream file("/proc/self/environ", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.is_open() && !file.bad()) {
        return bytes;
    }
#endif
    return std::nullopt;
}

}  // namespace

EnvironmentBlock EnvironmentBlock::FromProcess() {
    if (std::optional<std::string> original = OriginalBlock()) {
        return EnvironmentBlock(std::move(*original));
    }
    std::string bytes;
    // environ never holds an empty string, but one would end a raw block, so stop there too.
    for (char** entry = environ; *entry != nullptr && **entry != '\0'; ++entry) {
        bytes.append(*entry);
        bytes.push_back('\0');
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
