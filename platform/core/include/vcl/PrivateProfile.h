#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A profile (INI) file, in the format ProfileText.h describes: read whole, its values found in
// those bytes, and written one value at a time. Each read or write is one whole operation on the
// file; nothing stays open between calls. Processes that use the file at the same time do not
// get in each other's way: each holds a lock on the file (flock(2), which other programs may
// take too) while it works on it, a shared one for a read and an exclusive one across a write's
// read and write. A lock that another process holds is waited for a short while only, however
// that process works on the file meanwhile. Names and values are C strings: each argument ends
// at its first NUL.
namespace vcl {

// How long a read waits for another process's lock on the file before it gives up.
inline constexpr std::chrono::milliseconds kProfileReadWait{1000};
// How long the writes of one save wait for another process's lock, in all.
inline constexpr std::chrono::milliseconds kProfileWriteWait{2000};

// The bytes of the file fileName, read whole, for GetProfileStringFrom. A write under way in
// another process is waited for, kProfileReadWait at most. Empty, so that every key reads its
// default, when the file is missing or cannot be read (a directory, say), or when another
// process still holds its exclusive lock after that wait.
std::string ReadProfileFile(const std::string& fileName);

// Copies into buffer, NUL-terminated, the value of key in section of text, the bytes of a
// profile file, and returns its length (the NUL not counted). A value in matching single or
// double quotes loses them. When the section or the key is missing or the key has no "=", copies
// def instead, less its trailing spaces and matching quotes. What does not fit is cut: at most
// buffer.size() - 1 bytes are copied. An empty buffer gets nothing and 0 is returned.
std::size_t GetProfileStringFrom(std::string_view text, std::string_view section,
                                 std::string_view key, std::string_view def,
                                 std::span<char> buffer);

// Stores value for key in section of the file fileName, creating the file, the section and the
// key when missing and replacing the value in place otherwise (see SetProfileValue); what other
// processes write to the file meanwhile is kept. The file stays the same file to its users: its
// owner, group, permissions and hard links stay, and a symbolic link stays one. Where a new file
// can take its place with all of those, it is replaced atomically, so that a crash or a kill
// leaves the old file or the new one, whole, and nothing beside it that the next write does not
// remove; anywhere else (a folder that takes no new file, a file whose owner or group the
// writer cannot give a new one, a file with several links) it is rewritten in place, which a
// crash in the middle may leave torn.
// Another process's lock on the file is waited for as long as lockWait allows; the time waited
// is taken off lockWait, so that writes sharing one wait no longer, together, than it allowed.
// Returns false, with the file unchanged, when the write cannot be done: a file that cannot be
// read or may not be written, a missing file in a folder that takes no new file, a directory in
// the file's place, a full disk, another process that still holds the file's lock when lockWait
// is used up, or names and a value that the format cannot hold (see SetProfileValue).
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName,
                               std::chrono::steady_clock::duration& lockWait);

}  // namespace vcl
