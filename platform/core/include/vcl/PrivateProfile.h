#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Reading and writing one value of a profile (INI) file, in the format ProfileText.h describes.
// Each call is one whole operation on the file: it reads the file (and, for a write, writes it
// back); nothing stays open and nothing is remembered between calls. Processes that use the
// file at the same time do not get in each other's way: each call holds a lock on the file
// (flock(2), which other programs may take too) while it works on it, a shared one for a read
// and an exclusive one across a write's read and write. Names and values are C strings: each
// argument ends at its first NUL.
namespace vcl {

// Copies into buffer, NUL-terminated, the value of key in section of the file fileName, and
// returns its length (the NUL not counted). A value in matching single or double quotes loses
// them. When the file, the section or the key is missing, the key has no "=", or the file cannot
// be read (a directory, say), copies def instead, less its trailing spaces and matching quotes.
// A write under way in another process is waited for, up to a second of the file not changing;
// after that the file is read as it is.
// What does not fit is cut: at most buffer.size() - 1 bytes are copied. An empty buffer gets
// nothing and 0 is returned.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, std::span<char> buffer,
                                    const std::string& fileName);

// Stores value for key in section of the file fileName, creating the file, the section and the
// key when missing and replacing the value in place otherwise (see SetProfileValue); what other
// processes write to the file meanwhile is kept. The file keeps its permissions, and a symbolic
// link stays one. Where the folder takes new files, the file is replaced atomically, so that a
// crash or a kill leaves the old file or the new one, whole, and nothing beside it that the next
// write does not remove; where only the file itself may be written, it is rewritten in place.
// Returns false, with the file unchanged, when the write cannot be done: a file that cannot be
// read or may not be written, a missing file in a folder that takes no new file, a directory in
// the file's place, a full disk, another process that holds the file's lock for ten seconds
// without changing the file (a hung one), or names and a value that the format cannot hold (see
// SetProfileValue).
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName);

}  // namespace vcl
