/*
 * Finds and edits values in the text of a profile file, working on bytes and touching no file.
 * LineCursor cuts the text into lines, ParseLine sorts each into blank, section or key, and Locate
 * walks them to the key or to the place where it would go. A lookup returns what Locate found,
 * while an edit splices the new bytes in at the offsets it recorded, so the rest of the text,
 * comments and odd spacing included, is carried over unchanged. Names and values are views into
 * the text passed in, which must outlive them.
 */
#include "vcl/ProfileText.h"

#include <algorithm>
#include <cstddef>

namespace vcl {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnds = "\r\n";

bool IsProfileSpace(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case '\x1A':  // the old end-of-file mark
            return true;
        default:
            return false;
    }
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsProfileSpace(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsProfileSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view Trim(std::string_view s) {
    return TrimRight(TrimLeft(s));
}

std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// A name as the caller gives it: a C string, surrounding white space ignored.
std::string_view ArgumentName(std::string_view s) {
    return Trim(UpToNul(s));
}

// Folds ASCII letters only, so names match whatever the locale, but accented letters in UTF-8
// differ by case.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

// The mark is skipped so that a header on the first line still begins with "[".
std::size_t BodyStart(std::string_view text) {
    return text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

// One line: its bytes are [begin, end), its line end [end, next).
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text), pos_(BodyStart(text)) {}

    std::optional<Line> Next() {
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        // Starts as a last line without a line end, where next is the text's size. In "a\r\nb" the
        // first line is {0, 1, 3} and the second {3, 4, 4}. A line end that closes the text adds
        // no empty line after it.
        Line line{pos_, text_.find_first_of(kLineEnds, pos_), text_.size()};
        if (line.end == std::string_view::npos) {
            line.end = text_.size();
        } else {
            line.next = line.end + (text_.substr(line.end, 2) == kLineEnds ? 2 : 1);
        }
        pos_ = line.next;
        return line;
    }

private:
    std::string_view text_;
    std::size_t pos_;
};

struct ParsedLine {
    enum class Kind { Blank, Section, Key };
    Kind kind = Kind::Blank;
    std::string_view name;
    std::optional<std::string_view> value;  // key lines with "=" only
    std::size_t equalsEnd = 0;              // just after the "="
    std::size_t valueBegin = 0;             // where the value (after its white space) starts
    std::size_t contentEnd = 0;             // after the line's last non-space byte
    Line line{};
};

// Sorts one line and records where its parts lie in text. For " key =  v " the name is "key",
// equalsEnd is 6, valueBegin 8 and contentEnd 9, while the line itself ends at 10.
ParsedLine ParseLine(std::string_view text, const Line& line) {
    const std::string_view content = Trim(text.substr(line.begin, line.end - line.begin));
    // Works only for views that point into text, which trimming and cutting keep true even when
    // they leave an empty view.
    const auto offset = [&](std::string_view part) {
        return static_cast<std::size_t>(part.data() - text.data());
    };
    ParsedLine parsed;
    parsed.line = line;
    if (content.empty()) {
        return parsed;
    }
    parsed.contentEnd = offset(content) + content.size();
    // The last "]" closes the name, so "[a]b]" names the section "a]b", and whatever follows that
    // bracket is ignored. A line with "[" but no "]" is taken as a key line.
    const std::size_t close = content.rfind(']');
    if (content.front() == '[' && close != std::string_view::npos && close > 0) {
        parsed.kind = ParsedLine::Kind::Section;
        parsed.name = UpToNul(Trim(content.substr(1, close - 1)));
        return parsed;
    }
    parsed.kind = ParsedLine::Kind::Key;
    const std::size_t equals = content.find('=');
    // Without "=", the whole line is the name and value stays unset, which a lookup reports just
    // like a missing key.
    parsed.name = UpToNul(TrimRight(content.substr(0, equals)));
    if (equals != std::string_view::npos) {
        const std::string_view value = TrimLeft(content.substr(equals + 1));
        parsed.value = UpToNul(value);
        parsed.equalsEnd = offset(content) + equals + 1;
        parsed.valueBegin = offset(value);
    }
    return parsed;
}

// Where key of section is, or where it would go.
struct KeyLocation {
    bool sectionFound = false;
    std::optional<ParsedLine> key;
    std::size_t endOfSection = 0;  // after the line end of the section's last non-blank line
};

// Only the first section named section counts, so the search ends with it. section and key are
// argument names (see ArgumentName).
KeyLocation Locate(std::string_view text, std::string_view section, std::string_view key) {
    KeyLocation where;
    // The lines before the first header form the section with the empty name.
    bool inSection = section.empty();
    where.sectionFound = inSection;
    where.endOfSection = BodyStart(text);
    LineCursor cursor(text);
    while (const std::optional<Line> line = cursor.Next()) {
        const ParsedLine parsed = ParseLine(text, *line);
        if (parsed.kind == ParsedLine::Kind::Section) {
            // The next header ends the section, so a later section of the same name is never
            // searched.
            if (inSection) {
                return where;
            }
            inSection = SameName(parsed.name, section);
            where.sectionFound = inSection;
        }
        // Blank lines do not move the insertion point. In "[a]\nx=1\n\n[b]\n" it is 8 for section
        // a, so a new key goes right after x=1 and the blank line still parts the sections.
        if (inSection && parsed.kind != ParsedLine::Kind::Blank) {
            where.endOfSection = line->next;
        }
        if (inSection && parsed.kind == ParsedLine::Kind::Key && SameName(parsed.name, key)) {
            where.key = parsed;
            // The first of several equal keys wins, for lookups and edits alike.
            return where;
        }
    }
    return where;
}

// Added lines take the style of the text's first line end, be it "\r\n", "\n" or "\r"; a text
// without one gets "\r\n".
std::string_view LineEndOf(std::string_view text) {
    const std::size_t end = text.find_first_of(kLineEnds);
    if (end == std::string_view::npos || text.substr(end, 2) == kLineEnds) {
        return kLineEnds;
    }
    return text.substr(end, 1);
}

bool StartsWithUtf16Mark(std::string_view s) {
    return s.starts_with("\xFF\xFE") || s.starts_with("\xFE\xFF");
}

bool HoldsLineEnd(std::string_view s) {
    return s.find_first_of(kLineEnds) != std::string_view::npos;
}

// Refuses what would not read back as written: a line end would split the entry, "=" would cut the
// key short, and a leading "[" could turn it into a header. Text with a UTF-16 mark is refused
// because inserting single bytes would spoil it.
bool Storable(std::string_view text, std::string_view section, std::string_view key,
              std::string_view value) {
    return !StartsWithUtf16Mark(text) && !HoldsLineEnd(section) && !HoldsLineEnd(key) &&
           !HoldsLineEnd(value) && key.find('=') == std::string_view::npos && !key.starts_with('[');
}

// Replaces the bytes [from, to) of text with insert; equal offsets insert without removing
// anything. Needs from <= to <= text.size().
std::string Splice(std::string_view text, std::size_t from, std::size_t to,
                   std::string_view insert) {
    std::string result;
    result.reserve(text.size() - (to - from) + insert.size());
    result.append(text.substr(0, from)).append(insert).append(text.substr(to));
    return result;
}

std::string ReplaceValue(std::string_view text, const ParsedLine& key, std::string_view value) {
    if (key.value) {
        // The space after "=" stays before a value, but would trail an empty one.
        return Splice(text, value.empty() ? key.equalsEnd : key.valueBegin, key.line.end, value);
    }
    // A key line without "=" gains one right after its last non-space byte, so "name  " becomes
    // "name=v".
    return Splice(text, key.contentEnd, key.line.end, std::string("=").append(value));
}

std::string AddKey(std::string_view text, const KeyLocation& where, std::string_view section,
                   std::string_view key, std::string_view value) {
    const std::string_view eol = LineEndOf(text);
    const std::size_t at = where.sectionFound ? where.endOfSection : text.size();
    // A last line without a line end must be closed first, or the new key would run on from it:
    // adding b=2 to "[s]\na=1" inserts "\nb=2\n". The BodyStart test keeps back() off an empty
    // text and adds no line end after a lone byte-order mark.
    const bool lastLineOpen = at == text.size() && at > BodyStart(text) &&
                              kLineEnds.find(text.back()) == std::string_view::npos;
    // A key that began the file could make its first bytes read as a byte-order mark.
    const bool markAhead = at == 0 && (key.starts_with(kUtf8Bom) || StartsWithUtf16Mark(key));
    std::string lines(lastLineOpen || markAhead ? eol : std::string_view());
    if (!where.sectionFound) {
        lines.append("[").append(section).append("]").append(eol);
    }
    lines.append(key).append("=").append(value).append(eol);
    return Splice(text, at, at, lines);
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    const KeyLocation where = Locate(text, ArgumentName(section), ArgumentName(key));
    return where.key ? where.key->value : std::nullopt;
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value) {
    const std::string_view sectionName = ArgumentName(section);
    const std::string_view keyName = ArgumentName(key);
    // Only leading space is dropped, as a lookup would skip it anyway; a value such as "v\n"
    // therefore keeps its line end and is refused below.
    const std::string_view stored = TrimLeft(UpToNul(value));
    if (!Storable(text, sectionName, keyName, stored)) {
        return std::nullopt;
    }
    // The names are cleaned before both the check and the search, so what is tested, found and
    // written is the same.
    const KeyLocation where = Locate(text, sectionName, keyName);
    if (where.key) {
        return ReplaceValue(text, *where.key, stored);
    }
    return AddKey(text, where, sectionName, keyName, stored);
}

}  // namespace vcl
