#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// The text of a profile (INI) file, on bytes in any 8-bit encoding, read and edited by the INI
// format's rules as its long-established readers apply them, so that a file they wrote reads
// alike here and back:
// - A line ends at CR, LF or CR LF. Space, tab, CR, LF, VT, FF and Ctrl-Z around names and values
//   are ignored; blank lines are skipped. A UTF-8 byte-order mark at the start is skipped.
// - A line that starts with "[" and holds a "]" opens a section named by what lies between the
//   "[" and the last "]"; anything after that "]" is ignored. Lines before the first section
//   belong to a section with the empty name.
// - Every other line is a key: its name is the text before the first "=", its value the text
//   after it; a line without "=" is a key without value. There are no comment lines as such: a
//   line such as "; note" is a key nobody asks for, and is kept as it is.
// - Names match without regard to ASCII letter case. Of sections with the same name only the
//   first counts, and within it the first key with the name.
// - A NUL byte ends the name or value it is in, as it ends a C string.

// The value of key in section of text, its surrounding white space removed (quotes kept);
// nullopt when the section or the key is missing, or the key has no "=". section and key match
// with their own surrounding white space removed, and end at a NUL.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// text with value stored for key in section: an existing key's line keeps everything up to its
// value, which is replaced; a new key goes on a line of its own after the last non-blank line of
// its section, a new section (its header, then the key) at the end of the file. New lines end as
// the file's first line does (CR LF when it has none); a last line without a line end gets one
// first. Leading white space of value is not stored, nor are names' surrounding white space, and
// each argument ends at a NUL. Every line not changed keeps its bytes.
// nullopt when the result could not read back as written: a CR or LF inside a name or anywhere
// in the stored value, a key holding "=" or starting with "[", or text
// beginning with a UTF-16 byte-order mark (a file in a 16-bit encoding, which this byte editor
// would corrupt).
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value);

}  // namespace vcl
