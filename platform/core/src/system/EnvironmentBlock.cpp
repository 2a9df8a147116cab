#include "vcl/EnvironmentBlock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "Descriptor.h"

namespace vcl {

EnvironmentBlock::EnvironmentBlock(std::string bytes) {
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    bytes_ = *owned;
    owner_ = std::move(owned);
}

EnvironmentBlock::EnvironmentBlock(std::string_view bytes, std::shared_ptr<const void> owner)
    : bytes_(bytes), owner_(std::move(owner)) {}

namespace {

// Calls visit for each string of bytes, as Strings() takes them apart.
template <class F>
void ForEachString(std::string_view bytes, F&& visit) {
    while (!bytes.empty() && bytes.front() != '\0') {
        const std::string_view s = bytes.substr(0, bytes.find('\0'));
        visit(s);
        bytes.remove_prefix(std::min(bytes.size(), s.size() + 1));
    }
}

// The environment is an array of strings, not a block: exec accepts an empty string among
// them, which holds no variable. Left in, it would end the block before the strings after it.
void AppendString(std::string& bytes, std::string_view s) {
    if (!s.empty()) {
        bytes.append(s);
        bytes.push_back('\0');
    }
}

#ifdef __linux__

// The whole of a small file of the proc file system, read with the system's calls: a start
// has no use for the stream library's locale set-up.
std::string ProcFile(const char* path) {
    const detail::Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    std::string bytes;
    if (file.get() < 0) {
        return bytes;
    }
    char buffer[1024];
    for (ssize_t n; (n = ::read(file.get(), buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno != EINTR) {
            return {};
        }
        bytes.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    return bytes;
}

// The next field of fields, separated by blanks, taken off its front.
std::string_view NextField(std::string_view& fields) {
    const std::size_t start = std::min(fields.find_first_not_of(' '), fields.size());
    const std::size_t end = std::min(fields.find(' ', start), fields.size());
    const std::string_view field = fields.substr(start, end - start);
    fields.remove_prefix(end);
    return field;
}

// Where exec put the strings in this process's memory: fields 50 and 51 of /proc/self/stat,
// counted after the command name, which may itself hold spaces and parentheses.
std::optional<std::string_view> ExecArea() {
    const std::string stat = ProcFile("/proc/self/stat");
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) {
        return std::nullopt;
    }
    std::string_view fields = std::string_view(stat).substr(name + 1);
    for (int n = 3; n < 50; ++n) {
        NextField(fields);
    }
    unsigned long long bounds[2] = {0, 0};
    for (unsigned long long& bound : bounds) {
        const std::string_view field = NextField(fields);
        if (std::from_chars(field.data(), field.data() + field.size(), bound).ec != std::errc()) {
            return std::nullopt;
        }
    }
    const auto [start, end] = bounds;
    if (start == 0 || end < start) {
        return std::nullopt;  // an older kernel, or one that shows no addresses
    }
    return std::string_view(reinterpret_cast<const char*>(start), end - start);
}

// The area as a block: every string ends with its NUL and none is empty.
bool IsPlainBlock(std::string_view area) {
    return area.empty() || (area.front() != '\0' && area.back() == '\0' &&
                            area.find(std::string_view("\0\0", 2)) == std::string_view::npos);
}

// The kernel keeps the strings exec received, unchanged by later setenv or unsetenv.
std::optional<std::string> OriginalBlockCopy() {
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
}

#endif

}  // namespace

EnvironmentBlock EnvironmentBlock::FromProcess() {
#ifdef __linux__
    // The strings stay where exec put them for the life of the process; unsetenv changes only
    // the array that points to them. They are used in place unless empty ones must be dropped.
    if (const std::optional<std::string_view> area = ExecArea(); area && IsPlainBlock(*area)) {
        return EnvironmentBlock(*area, nullptr);
    }
    if (std::optional<std::string> original = OriginalBlockCopy()) {
        return EnvironmentBlock(std::move(*original));
    }
#endif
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
    std::size_t count = 0;
    ForEachString(bytes_, [&](std::string_view) { ++count; });
    std::vector<std::string_view> strings;
    strings.reserve(count);
    ForEachString(bytes_, [&](std::string_view s) { strings.push_back(s); });
    return strings;
}

EnvironmentSource ProcessEnvironment() {
    return [] { return EnvironmentBlock::FromProcess(); };
}

}  // namespace vcl
