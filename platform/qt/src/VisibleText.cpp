/*
 * Decodes bytes with the user's default decoder and, for screen readers, swaps control characters
 * and line or paragraph separators for visible symbols.
 */
#include "vcl/VisibleText.h"

#include "vcl/TextDecoder.h"

namespace vcl {
namespace {

constexpr char16_t kPictureForNull = 0x2400;
constexpr char16_t kPictureForDelete = 0x2421;
constexpr char16_t kPictureForOtherControl = 0x2426;

// Expects a character that IsShownAsSymbol accepts. Tab, 0x09, becomes 0x2409; 0x85 and 0x2028
// both become the general symbol 0x2426.
char16_t pictureFor(char16_t c) {
    if (c < 0x20) {
        return char16_t(kPictureForNull + c);
    }
    return c == 0x7F ? kPictureForDelete : kPictureForOtherControl;
}

}  // namespace

QString FromAnsi(std::string_view bytes) {
    return QString::fromStdU16String(TextDecoder::UserDefault().Decode(bytes));
}

bool IsShownAsSymbol(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

QString AccessibleText(std::string_view bytes) {
    QString text = FromAnsi(bytes);
    for (QChar& c : text) {
        if (IsShownAsSymbol(c.unicode())) {
            c = QChar(pictureFor(c.unicode()));
        }
    }
    return text;
}

}  // namespace vcl
