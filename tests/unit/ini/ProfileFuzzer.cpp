// libFuzzer target for the profile text reader and writer and the integer reader. Besides the
// sanitizers' checks it asserts what a write promises: the value reads back, no other key changes,
// writing again changes nothing, and a write is refused exactly when it could not read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcl/ProfileText.h"
#include "vcl/SysUtils.h"

namespace {

// The reader's rules, written out again as the oracle.
bool IsSpace(char c) {
    return std::string_view(" \t\n\v\f\r\x1A").find(c) != std::string_view::npos;
}

std::string_view AsCString(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

std::string_view LeftTrimmed(std::string_view s) {
    s = AsCString(s);
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view Trimmed(std::string_view s) {
    s = LeftTrimmed(s);
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    a = Trimmed(a);
    b = Trimmed(b);
    return std::ranges::equal(a, b, {}, lower, lower);
}

bool Storable(std::string_view text, std::string_view section, std::string_view key,
              std::string_view value) {
    const auto hasLineEnd = [](std::string_view s) {
        return s.find_first_of("\r\n") != std::string_view::npos;
    };
    // Names are stored trimmed, values only without their leading white space.
    const std::string_view name = Trimmed(key);
    return !text.starts_with("\xFF\xFE") && !text.starts_with("\xFE\xFF") &&
           !hasLineEnd(Trimmed(section)) && !hasLineEnd(name) && !hasLineEnd(LeftTrimmed(value)) &&
           name.find('=') == std::string_view::npos && !name.starts_with('[');
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string otherSection = input.ConsumeRandomLengthString(64);
    const std::string otherKey = input.ConsumeRandomLengthString(64);

    const int a = vcl::StrToIntDef(value, 0);
    const int b = vcl::StrToIntDef(value, 1);
    Check(a == b || (a == 0 && b == 1), "StrToIntDef gives a number or the default");

    const auto otherBefore = vcl::FindProfileValue(text, otherSection, otherKey);
    const auto written = vcl::SetProfileValue(text, section, key, value);
    Check(written.has_value() == Storable(text, section, key, value),
          "refused exactly when unstorable");
    if (!written) {
        return 0;
    }
    Check(vcl::FindProfileValue(*written, section, key) == Trimmed(value), "the value reads back");
    if (!(SameName(section, otherSection) && SameName(key, otherKey))) {
        Check(vcl::FindProfileValue(*written, otherSection, otherKey) == otherBefore,
              "other keys keep their values");
    }
    Check(vcl::SetProfileValue(*written, section, key, value) == written,
          "writing the same value again changes nothing");
    return 0;
}
