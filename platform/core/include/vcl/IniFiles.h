#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// The settings file as the program reads and writes it, through the profile functions
// (PrivateProfile.h) on one file. Its first read reads the whole file, with one short wait for
// another process's lock (see ReadProfileFile), and it keeps those bytes: its reads answer from
// them, however many values they ask for. Each write is one complete write of the file, which
// drops the bytes kept, so that a read after it reads the file anew. Its writes together wait
// no longer than kProfileWriteWait for other processes' locks. Destroying it writes nothing.
class TIniFile {
public:
    // Remembers fileName as it is; opens nothing.
    explicit TIniFile(std::string fileName);

    // The value of ident in section, less matching quotes around it, cut to its first 1023 bytes;
    // def, treated alike and less its trailing spaces, when the file, the section or the key is
    // missing, and when the file could not be read.
    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view def) const;

    // The value as an integer by StrToIntDef, after a leading "0x" or "0X" of a text longer than
    // two characters is replaced by "$"; def when missing or no integer ("0x" alone, "-0x0C").
    int ReadInteger(std::string_view section, std::string_view ident, int def) const;

    // ReadInteger with default 1 for true and 0 for false; true unless the integer is 0 (so "2",
    // "-1" and "0x10" are true, and words such as "yes" give def).
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const;

    // Stores value as it is. Throws vcl::Exception("Unable to write to " + the file name as given)
    // when the profile function refuses the write, also when another process still holds the file's
    // lock once this object's writes have waited kProfileWriteWait in all; the file is then
    // unchanged.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);

    // Stores the decimal text of value ("-" for a negative one, no "+", zeros or hexadecimal).
    // Fails as WriteString.
    void WriteInteger(std::string_view section, std::string_view ident, int value);

    // Stores "1" for true, "0" for false. Fails as WriteString.
    void WriteBool(std::string_view section, std::string_view ident, bool value);

private:
    // The text every read looks in: the file's bytes as the first read since the last write found
    // them.
    const std::string& Text() const;

    std::string fileName_;
    mutable std::optional<std::string> text_;
    std::chrono::steady_clock::duration writeWait_;
};

}  // namespace vcl
