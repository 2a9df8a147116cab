/*
 * Gives typed access to one profile file: reads look values up in a copy of the file kept in
 * memory, while writes go to the file itself. The integer and boolean calls build on ReadString
 * and WriteString, and WriteString drops the copy so that the next read loads the file again. The
 * writes all pass the same writeWait_, by reference, as their allowance for lock waits.
 */
#include "vcl/IniFiles.h"

#include <array>

#include "vcl/Exception.h"
#include "vcl/PrivateProfile.h"
#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// Every value is read through a buffer of this size, so a longer one arrives cut to 1023 bytes.
constexpr std::size_t kValueBufferSize = 1024;

}  // namespace

TIniFile::TIniFile(std::string fileName)
    : fileName_(std::move(fileName)), writeWait_(kProfileWriteWait) {}

const std::string& TIniFile::Text() const {
    if (!text_) {
        text_ = ReadProfileFile(fileName_);
    }
    return *text_;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view def) const {
    std::array<char, kValueBufferSize> buffer{};
    const std::size_t length = GetProfileStringFrom(Text(), section, ident, def, buffer);
    return std::string(buffer.data(), length);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident, int def) const {
    std::string text = ReadString(section, ident, "");
    // StrToIntDef knows hexadecimal by a "$", so "0x1F" becomes "$1F" and gives 31; a bare "0x"
    // stays as it is and gives def.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    return StrToIntDef(text, def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
    // Dropped before the write, so that a write that throws leaves no stale copy either.
    text_.reset();
    if (!WritePrivateProfileString(section, ident, value, fileName_, writeWait_)) {
        throw Exception("Unable to write to " + fileName_);
    }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

}  // namespace vcl
