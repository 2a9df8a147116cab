/*
 * Joins the parsing of profile text to the locked file access. Reading is split into loading the
 * whole file and looking a value up in that text, so one load can serve many lookups. Writing does
 * its lookup and edit inside the update, on the bytes read under its lock.
 */
#include "vcl/PrivateProfile.h"

#include <algorithm>
#include <optional>

#include "FileContents.h"
#include "vcl/ProfileText.h"

namespace vcl {
namespace {

// Takes off one pair of matching quotes; a lone quote or an unmatched pair stays.
std::string_view Unquoted(std::string_view s) {
    const bool quoted =
        s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
    return quoted ? s.substr(1, s.size() - 2) : s;
}

std::string_view DefaultValue(std::string_view def) {
    def = def.substr(0, def.find('\0'));
    const std::size_t last = def.find_last_not_of(' ');
    return def.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace

std::string ReadProfileFile(const std::string& fileName) {
    detail::LockedFile::Wait wait = kProfileReadWait;
    detail::FileBytes file = detail::ReadFileBytes(fileName, wait);
    // A missing, busy or unreadable file reads as empty, so lookups then give their defaults.
    return file.status == detail::FileBytes::Status::Read ? std::move(file.bytes) : std::string();
}

std::size_t GetProfileStringFrom(std::string_view text, std::string_view section,
                                 std::string_view key, std::string_view def,
                                 std::span<char> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    const std::optional<std::string_view> value = FindProfileValue(text, section, key);
    // One byte is kept for the NUL: a buffer of 4 turns "abcdef" into "abc" and returns 3. Quotes
    // go before the cut, so they take up no room.
    const std::string_view entry =
        Unquoted(value ? *value : DefaultValue(def)).substr(0, buffer.size() - 1);
    std::ranges::copy(entry, buffer.begin());
    buffer[entry.size()] = '\0';
    return entry.size();
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName,
                               std::chrono::steady_clock::duration& lockWait) {
    return detail::UpdateFileContents(
        fileName, [&](std::string_view text) { return SetProfileValue(text, section, key, value); },
        lockWait);
}

}  // namespace vcl
