#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The Windows profile functions on a profile (INI) file, in the format ProfileText.h describes.
// Each call is one whole operation on the file: it reads the file (and, for a write, replaces
// it); nothing stays open and nothing is remembered between calls. Names and values are C
// strings: each argument ends at its first NUL.
namespace vcl {

// Copies into buffer, NUL-terminated, the value of key in section of the file fileName, and
// returns its length (the NUL not counted). A value in matching single or double quotes loses
// them. When the file, the section or the key is missing, the key has no "=", or the file cannot
// be read (a directory, say), copies def instead, less its trailing spaces and matching quotes.
// What does not fit is cut: at most buffer.size() - 1 bytes are copied. An empty buffer gets
// nothing and 0 is returned.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, std::span<char> buffer,
                                    const std::string& fileName);

// Stores value for key in section of the file fileName, creating the file, the section and the
// key when missing and replacing the value in place otherwise (see SetProfileValue). The file is
// replaced atomically, keeping its permissions; a symbolic link stays one.
// Returns false, with the file unchanged, when the write cannot be done: a file that cannot be
// read or may not be written, a folder that takes no new file, a directory in the file's place,
// a full disk, or names and a value that the format cannot hold (see SetProfileValue).
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName);

}  // namespace vcl
