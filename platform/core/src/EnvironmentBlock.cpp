#include "vcl/EnvironmentBlock.h"

#include <unistd.h>

namespace vcl {

EnvironmentBlock::EnvironmentBlock(std::string bytes) : bytes_(std::move(bytes)) {
    bytes_.append(2, '\0');
}

EnvironmentBlock EnvironmentBlock::FromProcess() {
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
