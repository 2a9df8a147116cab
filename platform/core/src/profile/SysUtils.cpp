#include "vcl/SysUtils.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace vcl {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// All of digits as an unsigned number in base; none for an empty text, a stray character or an
// overflow. from_chars takes no sign or prefix for an unsigned type.
template <class Unsigned>
std::optional<Unsigned> Digits(std::string_view digits, int base) {
    Unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> Hexadecimal(std::string_view digits) {
    const std::optional<std::uint32_t> bits = Digits<std::uint32_t>(digits, 16);
    if (!bits) {
        return std::nullopt;
    }
    return static_cast<int>(*bits);  // modular: the two's-complement reading
}

std::optional<int> Decimal(std::string_view s) {
    const bool negative = s.starts_with('-');
    if (negative || s.starts_with('+')) {
        s.remove_prefix(1);
    }
    if (s.empty() || !IsDigit(s.front())) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> magnitude = Digits<std::uint64_t>(s, 10);
    const std::uint64_t limit = std::uint64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    if (!magnitude || *magnitude > limit) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

int StrToIntDef(std::string_view s, int def) {
    const std::size_t start = s.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return def;
    }
    s.remove_prefix(start);
    const std::optional<int> value = s.front() == '$' ? Hexadecimal(s.substr(1)) : Decimal(s);
    return value.value_or(def);
}

}  // namespace vcl
