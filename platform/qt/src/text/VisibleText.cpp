/*
 * Decodes bytes in the user's codeset and gives characters that would be invisible or confusing a
 * form that can be seen or read aloud. A character is looked up first as a control or separator,
 * then as a format character, then as a noncharacter. SymbolLabel returns the name found that way,
 * while AccessibleText rewrites a whole string with control pictures and bracketed labels.
 */
#include "vcl/VisibleText.h"

#include "CodePoints.h"
#include "vcl/TextDecoder.h"

#include <array>
#include <utility>

namespace vcl {
namespace {

// Indexed by the character's own code, so the order must hold: entry 9 is "TAB".
constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The format characters that draw nothing or reorder their neighbours, by their Unicode
// abbreviations.
constexpr std::array<std::pair<char32_t, const char*>, 17> kFormatNames = {{
    {0x061C, "ALM"},
    {0x200B, "ZWSP"},
    {0x200C, "ZWNJ"},
    {0x200D, "ZWJ"},
    {0x200E, "LRM"},
    {0x200F, "RLM"},
    {0x202A, "LRE"},
    {0x202B, "RLE"},
    {0x202C, "PDF"},
    {0x202D, "LRO"},
    {0x202E, "RLO"},
    {0x2060, "WJ"},
    {0x2066, "LRI"},
    {0x2067, "RLI"},
    {0x2068, "FSI"},
    {0x2069, "PDI"},
    {0xFEFF, "BOM"},
}};

constexpr char16_t kPictureForNull = 0x2400;
constexpr char16_t kPictureForDelete = 0x2421;
constexpr char16_t kPictureForOtherControl = 0x2426;

bool isNoncharacter(char32_t c) {
    // Besides U+FDD0 to U+FDEF, these are the last two code points of each plane: masking either
    // 0x1FFFE or 0x1FFFF gives 0xFFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c <= 0x10FFFF && (c & 0xFFFE) == 0xFFFE);
}

// The controls and separators, which have control pictures; null for any other character.
const char* controlName(char32_t c) {
    if (c < kControlNames.size()) {
        return kControlNames[c];
    }
    if (c == 0x7F) {
        return "DEL";
    }
    if (c >= 0x80 && c <= 0x9F) {
        return "CTL";
    }
    if (c == 0x2028) {
        return "LSEP";
    }
    return c == 0x2029 ? "PSEP" : nullptr;
}

const char* formatName(char32_t c) {
    for (const auto& [character, name] : kFormatNames) {
        if (character == c) {
            return name;
        }
    }
    return nullptr;
}

// Expects a character that controlName knows. Line feed, 0x0A, becomes U+240A; the C1 controls and
// the two separators share U+2426.
char16_t pictureFor(char32_t c) {
    if (c < 0x20) {
        return char16_t(kPictureForNull + c);
    }
    return c == 0x7F ? kPictureForDelete : kPictureForOtherControl;
}

}  // namespace

// Copied as it is: QString::fromStdU16String would take a leading U+FEFF or U+FFFE for a
// byte-order mark, drop it and, for U+FFFE, swap the bytes of all that follows.
QString FromAnsi(std::string_view bytes) {
    // toString copies within the same statement, so the view does not outlive the decoded text.
    return QStringView(TextDecoder::UserDefault().Decode(bytes)).toString();
}

bool IsShownAsSymbol(char32_t c) {
    const bool printableAscii = c >= 0x20 && c < 0x7F;
    return !printableAscii && (controlName(c) || formatName(c) || isNoncharacter(c));
}

QString SymbolLabel(char32_t c) {
    if (const char* name = controlName(c)) {
        return QString::fromLatin1(name);
    }
    if (const char* name = formatName(c)) {
        return QString::fromLatin1(name);
    }
    // A noncharacter is labelled with its hexadecimal code, such as "FDD0"; a character that needs
    // no symbol gets a null string.
    return isNoncharacter(c) ? QString::number(uint(c), 16).toUpper() : QString();
}

QString AccessibleText(std::string_view bytes) {
    const QString text = FromAnsi(bytes);
    QString read;
    read.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = CodePointAt(text, i);
        // Controls must be tested first, because IsShownAsSymbol is true for them too and a tab
        // would read as "[TAB]" instead of U+2409. A left-to-right mark becomes "[LRM]".
        if (controlName(c)) {
            read += QChar(pictureFor(c));
        } else if (IsShownAsSymbol(c)) {
            read += u'[' + SymbolLabel(c) + u']';
        } else {
            read += QStringView(text).mid(i, Utf16Length(c));
        }
        // Steps over both halves of a surrogate pair, but over a lone surrogate as one unit.
        i += Utf16Length(c);
    }
    return read;
}

}  // namespace vcl
